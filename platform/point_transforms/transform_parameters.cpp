#include "point_transforms/transform_parameters.h"

#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "text/text_line_reader.h"
#include "text/text_tokens.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace kestrine::transforms {

namespace {

void write_line(std::ostream& out, std::initializer_list<double> values) {
  for (double v : values) out << kestrine::base::print_number_field(v);
  out << "\r\n";
}

bool only_blanks(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The leading number of the next value; 0 when it has none or it is not finite.
double next_value(std::string& line) {
  const double v = kestrine::base::leading_number(kestrine::text::next_token(line));
  return std::isfinite(v) ? v : 0.0;
}

// The first value into `first`, then further values into `rest` while the line holds
void read_values(std::string line, double& first, std::initializer_list<double*> rest) {
  if (only_blanks(line)) return;
  first = next_value(line);
  for (double* field : rest) {
    if (only_blanks(line)) return;
    *field = next_value(line);
  }
}

}  // namespace

void write_transform_parameters(std::ostream& out, const PointTransform& t) {
  write_line(out, {t.rotation, t.elevation_shift, t.elevation_scale});
  write_line(out, {t.origin_x, t.x_scale, t.new_origin_x, t.second_x, t.second_new_x});
  write_line(out, {t.origin_y, t.y_scale, t.new_origin_y, t.second_y, t.second_new_y});
}

void read_transform_parameters(std::istream& in, int32_t& line_counter, PointTransform& t) {
  const std::string first = kestrine::text::read_text_line(in);
  const std::string second = kestrine::text::read_text_line(in);
  const std::string third = kestrine::text::read_text_line(in);
  read_values(first, t.rotation, {&t.elevation_shift, &t.elevation_scale});
  read_values(second, t.origin_x, {&t.x_scale, &t.new_origin_x, &t.second_x, &t.second_new_x});
  // A lone value on the third line is taken as origin y, as it is on the second line
  // for origin x.
  read_values(third, t.origin_y, {&t.y_scale, &t.new_origin_y, &t.second_y, &t.second_new_y});
  line_counter += 3;
  initialise_point_transform(t);
}

}  // namespace kestrine::transforms
