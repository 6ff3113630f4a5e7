#include "import/readers/scintrex_line_labels.h"

#include "import/import_options.h"
#include "import/import_values.h"

namespace orvex::import {

void take_file_line(std::string label, std::string& line, double& number) {
  ImportOptions& o = import_options();
  int32_t axis = o.import_line_direction;
  decode_line_label(0, 0, axis, label, number);
  if (o.import_line_direction_given == 0) o.import_line_direction = axis;
  format_line_label(label, number);
  line = label;
}

}  // namespace orvex::import
