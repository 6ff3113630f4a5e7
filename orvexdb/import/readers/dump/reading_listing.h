// The fixed-column listing of decoded readings that the dump readers write into the
// import window's text pane, and the notices they write between its lines.
#pragma once

#include "db/readings/reading_record.h"
#include "import/driver/reader_choices.h"
#include "util/numbers/number_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// The column titles, 129 characters, followed by CR LF.
extern const std::string_view kListingHeading;

// Lines, stations, voltage, current, resistivity and Mx of the reading in the widths of
// the heading, followed by CR LF. The dump and database listings write Mx 9 wide under
// its 9-character title; the column file listing 10 wide.
std::string listing_line(const db::ReadingWithTexts& reading, int32_t mx_width = 9);

// What a listing line shows of a reading.
struct ListedReading {
  std::array<std::string, 4> lines;  // Tx, Tx2, Rx and Rx2
  std::array<double, 4> stations;    // C1, C2, P1 and P2
  double primary_voltage = 0;
  double current = 0;
  double resistivity = 0;
  double mx = 0;
};
ListedReading listed_reading(const db::ReadingWithTexts& reading);
std::string listing_line(const ListedReading& reading, int32_t mx_width);
// The size of that line, found without writing the numbers whose columns they fit.
std::size_t listing_line_size(const ListedReading& reading, int32_t mx_width,
                              const util::DisplaySeparators& separators);

// The listing lines of many readings added as add_to_listing adds them, each written only
// once it is known to stay: the readings are held with the sizes of their lines, from
// which the flushes and the pane's starting afresh are worked out as they would happen.
// After sync() the pane and the pending listing hold what adding every line would have
// left. The pane and the pending listing may be read or written otherwise only after a
// sync(): while readings are held the pending listing stands in the held part.
class HeldListing {
 public:
  explicit HeldListing(int32_t mx_width);
  void add(const db::ReadingWithTexts& reading);
  void sync();

 private:
  struct Entry {
    bool is_reading = false;
    std::string text;  // a text taken over from the pending listing
    ListedReading reading;
  };
  static std::string written(const std::vector<Entry>& entries, int32_t mx_width);
  void flush();

  int32_t mx_width_;
  util::DisplaySeparators separators_;
  bool holding_ = false;
  // What the pane gains once it is written, and whether its text before goes.
  bool pane_starts_afresh_ = false;
  std::vector<Entry> pane_entries_;
  std::size_t pane_size_ = 0;
  std::vector<Entry> pending_entries_;
  std::size_t pending_size_ = 0;
};

// Whether the reading just decoded is listed. While the window shows a chosen file (the
// run's choices give shown_listing_characters) the readings that fill that much of the
// pane are, then a line saying where the listing stops; the readings after it are read
// and counted but not listed. Every other listing holds every reading.
bool lists_reading(const ReaderChoices& choices);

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

// A number as messages write it: a blank in place of a plus sign (" 5", "-2", " 2.5").
std::string message_number(double value);

}  // namespace orvex::import
