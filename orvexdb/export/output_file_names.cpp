#include "export/output_file_names.h"

#include <cctype>

namespace orvex::output {

std::string output_file_name(std::string_view stem, std::string_view extension, bool em_corrected) {
  std::string name(stem);
  if (em_corrected) name += "_emc";
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

std::string line_file_form(std::string_view label) {
  if (label.find('.') == std::string_view::npos) return std::string(label);
  // The direction letter is set aside; a label that ends in anything else has none, and
  // setting its last digit aside would turn 100.00 into 1000.
  std::string letter;
  if (std::isalpha(static_cast<unsigned char>(label.back()))) {
    letter = label.back();
    label.remove_suffix(1);
  }
  std::string number(label);
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  return number + letter;
}

}  // namespace orvex::output
