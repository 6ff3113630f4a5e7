// What a reader shows while it reads: its text in the import window's text pane, the
// running count in the count box, the pane shown in place of the database grid, and the
// "Skip = 1" box a file's units header ticks. The readers write these through here, and
// never read the window's state: what they use of the window is their call's choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvex::import {

// How many characters the text pane holds.
std::size_t reader_pane_size();
// Adds the text at the end of the text pane.
void append_to_reader_pane(std::string_view text);
// The text pane holds the text alone.
void replace_reader_pane(std::string_view text);

// The count box shows the number.
void show_reader_count(int64_t count);

// The text pane is shown, not the database grid.
void show_reader_pane();

// The window's "Skip = 1" box is ticked.
void tick_skip_value_is_one();

}  // namespace orvex::import
