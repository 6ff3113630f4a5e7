#include "eminv/run_folder/run_line_label.h"

#include "base/paths.h"
#include "base/text.h"

#include <algorithm>

namespace orvex::eminv {

std::string line_label_from_title(std::string_view title) {
  std::string_view label = kestrine::base::trim_white(title);
  if (const std::size_t dot = label.rfind('.'); dot != std::string_view::npos)
    label = label.substr(0, dot);
  if (const std::size_t mark = label.rfind('_'); mark != std::string_view::npos)
    label = label.substr(mark + 1);
  return std::string(label);
}

std::optional<std::string> line_label_refusal(std::string_view label) {
  const bool control = std::any_of(label.begin(), label.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  if (!control && kestrine::base::file_name_component(label)) return std::nullopt;
  return "The line label is not valid: " + std::string(label);
}

}  // namespace orvex::eminv
