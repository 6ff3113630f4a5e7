#include "eminv/run_folder/run_line_label.h"

#include "base/paths.h"
#include "base/text.h"

#include <algorithm>
#include <string>

namespace orvex::eminv {

std::string line_label_from_title(std::string_view title) {
  std::string_view label = kestrine::base::trim_white(title);
  if (const std::size_t dot = label.rfind('.'); dot != std::string_view::npos)
    label = label.substr(0, dot);
  if (const std::size_t mark = label.rfind('_'); mark != std::string_view::npos)
    label = label.substr(mark + 1);
  return std::string(label);
}

std::optional<std::string> tree_line_label(std::string_view run_label) {
  const auto digit =
      std::find_if(run_label.begin(), run_label.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digit == run_label.end()) return std::nullopt;
  return std::string(digit, run_label.end()) + "N";
}

std::optional<std::string> line_label_refusal(std::string_view label) {
  const bool control = std::any_of(label.begin(), label.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  if (control || !kestrine::base::file_name_component(label))
    return "The line label is not valid: " + std::string(label);
  // Refused before anything is made: the readings and result rows could not hold it.
  if (const auto line = tree_line_label(label); line && line->size() > kSurveyLineCharacters)
    return "The line label is too long: " + std::string(label) + " (its line " + *line +
           " has more than " + std::to_string(kSurveyLineCharacters) + " characters)";
  return std::nullopt;
}

}  // namespace orvex::eminv
