#include "export/ubc3d/dcip3d/dcip3d_free_items.h"

#include "base/plain_numbers.h"

namespace orvex::output {

namespace {

// The general form with a leading zero put back (".01" is "0.01", "-.5" is "-0.5").
std::string field(double value, int digits) {
  std::string text = kestrine::base::general_number_text(value, digits);
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return (text.front() == '-' ? "" : " ") + text + " ";
}

}  // namespace

std::string free_item(int32_t value) { return field(value, 15); }
std::string free_item(float value) { return field(value, 7); }
std::string free_item(double value) { return field(value, 15); }

}  // namespace orvex::output
