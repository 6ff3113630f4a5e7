// The listing of an inversion-result import reaches the import window's text pane in
// blocks: every update re-assigns the pane's whole text, so lines are collected first.
#pragma once

#include <string>

namespace orvex::import {

// Adds the line and a line end to the buffer; appends the buffer to the pane once it
// holds more than 4096 characters.
void append_to_pane_buffer(const std::string& line);

// Appends what the buffer holds to the pane and empties it.
void flush_pane_buffer();

}  // namespace orvex::import
