// The condition of the display query: the display selection as an SQL condition over the
// columns that [CurReading] shares with [Readings Data Table].
#pragma once

#include <string>

namespace orvex::display {

// Replaces chSQLQ by the condition. It always starts with the data-type comparison, so
// callers append it after WHERE or after a test of their own and AND. Numbers are
// written with a point; line names as SQL text literals with apostrophes doubled.
void build_display_data_query(std::string& chSQLQ);

// The shortest text that reads back to the same single-precision value.
std::string shortest_single_text(float value);

// A single-precision column value as a condition writes it: the pattern's text when
// that text reads back to the same single, otherwise the shortest text that does.
std::string single_condition_text(double value, const char* pattern);

}  // namespace orvex::display
