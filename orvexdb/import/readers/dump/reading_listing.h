// The fixed-column listing of decoded readings that the dump readers write into the
// import window's text pane, and the notices they write between its lines.
#pragma once

#include "db/readings/reading_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::import {

// The column titles, 129 characters, followed by CR LF.
extern const std::string_view kListingHeading;

// Lines, stations, voltage, current, resistivity and Mx of the reading in the widths of
// the heading, followed by CR LF. The dump and database listings write Mx 9 wide under
// its 9-character title; the column file listing 10 wide.
std::string listing_line(const db::ReadingRecord& reading, int32_t mx_width = 9);

// Whether the reading just decoded is listed. While the window shows a chosen file
// (shown_listing_characters set) the readings that fill that much of the pane are, then
// a line saying where the listing stops; the readings after it are read and counted but
// not listed. Every other listing holds every reading.
bool lists_reading();

// Adds text to the pending listing and writes it to the text pane once it has grown
// beyond 4096 characters.
void add_to_listing(std::string_view text);
// Adds text to the text pane; once the pane holds more than 256000 characters the text
// replaces it instead.
void append_to_pane(std::string_view text);
// Writes whatever listing is pending to the text pane (replacing a full pane); a final
// flush appends whatever the pane holds.
enum class PaneFlush { ReplaceWhenFull, Append };
void flush_listing(PaneFlush mode = PaneFlush::ReplaceWhenFull);
// The pending listing, then the line, go to the text pane at once.
void write_status_line(std::string_view text);

// The running reading count in the import window.
void show_reading_count(int32_t count);

// A number as messages write it: a blank in place of a plus sign (" 5", "-2", " 2.5").
std::string message_number(double value);

}  // namespace orvex::import
