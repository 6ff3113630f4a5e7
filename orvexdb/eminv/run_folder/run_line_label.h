// The line label of an EMLayer run: taken from the control file's title when the caller
// gives none, and checked before the new database's path is built from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::eminv {

// The title without its outer blanks, cut before its last "." (kept whole without
// one), and of that the text after its last "_" (all of it without one).
std::string line_label_from_title(std::string_view title);

// The characters a line of the survey may have: the readings' line columns and
// [Station Inversions].Line are Text(32).
inline constexpr std::size_t kSurveyLineCharacters = 32;

// The line the survey tree files a run under: the label from its first digit on, with
// "N" appended (L1200 gives 1200N); none for a label without a digit.
std::optional<std::string> tree_line_label(std::string_view run_label);

// "The line label is not valid: " + label when the label cannot stand as one file name
// in the run's parent folder (empty, "." or "..", holding "/", "\" or NUL) or holds a
// control character; "The line label is too long: ..." when its line has more than
// kSurveyLineCharacters; none for a good label.
std::optional<std::string> line_label_refusal(std::string_view label);

}  // namespace orvex::eminv
