#include "import/driver/geosoft_line_names.h"

#include "text/null_text.h"

namespace orvex::import {

std::string shown_line_name(std::string_view list_item) {
  std::string name = kestrine::text::text_before_null(list_item);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (!name.empty() && !(name[0] >= '0' && name[0] <= '9')) name.erase(0, 1);
  return name;
}

}  // namespace orvex::import
