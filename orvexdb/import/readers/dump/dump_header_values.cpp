#include "import/readers/dump/dump_header_values.h"

#include "import/import_options.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "util/dates/date_text.h"

#include <stdexcept>

namespace orvex::import {

void take_file_line(std::string label, std::string& line, double& number) {
  ImportOptions& o = import_options();
  int32_t axis = o.import_line_direction;
  decode_line_label(0, 0, axis, label, number);
  if (o.import_line_direction_given == 0) o.import_line_direction = axis;
  format_line_label(label, number);
  line = label;
}

double year_first_date(const std::string& item) {
  if (item.size() < 8) throw std::out_of_range("The date item is too short");
  const std::string ddmmyy = item.substr(6, 2) + item.substr(3, 2) + item.substr(0, 2);
  int32_t status = -1;
  double date = 0;
  util::parse_ddmmyy_date(ddmmyy, date, status);
  if (status != 0) throw ReaderStop("Survey Date is invalid " + ddmmyy);
  return date;
}

}  // namespace orvex::import
