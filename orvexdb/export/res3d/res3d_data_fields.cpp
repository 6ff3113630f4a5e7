#include "export/res3d/res3d_data_fields.h"

#include "export/output_numbers.h"
#include "export/output_options.h"
#include "util/numbers/number_format.h"

#include <cmath>

namespace orvex::output {

namespace {
constexpr int32_t kDataField = 12;
constexpr std::string_view kCoordinatePattern = "0.00";
}  // namespace

void Res3dDataLine::field(double value, std::string_view pattern) {
  // The prefix ends in a blank, so only the first field may fill its width.
  text_ += fitted_number_cell(value, pattern, kDataField, after_field());
}

void Res3dDataLine::coordinate(double value) {
  if (coordinates_ == nullptr) return field(value, kCoordinatePattern);
  const bool follows = after_field();
  NumberTexts& fields = follows ? coordinates_->after_field : coordinates_->after_blank;
  text_ += fields.text(value, [follows](double v) {
    return fitted_number_cell(v, kCoordinatePattern, kDataField, follows);
  });
}

void Res3dDataLine::point(const ElectrodePoint& p, bool y_first) {
  coordinate(y_first ? p.y : p.x);
  coordinate(y_first ? p.x : p.y);
}

void Res3dDataLine::point_with_elevation(const ElectrodePoint& p) {
  coordinate(p.x);
  coordinate(p.y);
  coordinate(p.z);
}

void Res3dDataLine::value(double value) { field(value, "0.0000E+"); }

bool electrodes_apart(const ElectrodePoint& a, const ElectrodePoint& b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) > 0.1;
}

Res3dDataLine surface_electrode_line(const ElectrodePoints& e, bool y_first,
                                     Res3dCoordinateFields* coordinates) {
  const ElectrodePoint &c1 = e[0], &c2 = e[1], &p1 = e[2], &p2 = e[3];
  const bool current_dipole = electrodes_apart(c1, c2);
  const bool potential_dipole = electrodes_apart(p1, p2);
  if (current_dipole && !potential_dipole) {
    Res3dDataLine line("3 ", coordinates);
    line.point(p1, y_first);
    line.point(c1, y_first);
    line.point(c2, y_first);
    return line;
  }
  Res3dDataLine line(current_dipole ? "4 " : potential_dipole ? "3 " : "2 ", coordinates);
  line.point(c1, y_first);
  if (current_dipole) line.point(c2, y_first);
  line.point(p1, y_first);
  if (potential_dipole) line.point(p2, y_first);
  return line;
}

Res3dDataLine drillhole_electrode_line(const ElectrodePoints& e,
                                       Res3dCoordinateFields* coordinates) {
  Res3dDataLine line("4 ", coordinates);
  for (const ElectrodePoint& p : e) line.point_with_elevation(p);
  return line;
}

void write_res3d_measurement_lines(OutputFile& out, const OutputOptions& o) {
  const bool vector = o.res3d_vector_data != 0;
  out.write_line("11");
  out.write_line(vector ? "16" : "0");
  out.write_line(vector ? "Type of measurements (Two component values=0, Apparent resistivity "
                          "amplitude and resistance ratio =1)"
                        : "Type of data (0=apparent resistivity,1=resistance)");
  out.write_line(o.output_secondary != 0 ? "1" : "0");
}

void write_res3d_ip_block(OutputFile& out, float mx_start, float mx_end) {
  out.write_line("IP present");
  out.write_line("Chargeability");
  out.write_line("mV/V");
  // Seconds, in single precision as the window is held.
  const float start = mx_start / 1000.0f;
  const float length = (mx_end - mx_start) / 1000.0f;
  out.write_line(number_text(start, "0.000") + ", " + number_text(length, "0.000"));
}

void write_res3d_error_block(OutputFile& out) {
  out.write_line("Error estimate for data present");
  out.write_line("Type of error estimate (0=same unit as data)");
  out.write_line("0");
}

void write_res3d_point_electrodes(OutputFile& out, const std::vector<PointElectrodeLine>& points,
                                  bool drillholes, const OutputOptions& o) {
  out.write_line(o.res3d_exclude_c2 != 0 ? "Point Electrodes outside grid present"
                                         : "Point Electrodes Present");
  out.write_line("Number of point electrodes");
  out.write_line(number_text(static_cast<double>(points.size()), "0"));
  if (drillholes) out.write_line("Subsurface point electrodes present");
  out.write_line("Compressed format used for point electrodes coordinates");
  int64_t n = 0;
  for (const PointElectrodeLine& p : points) {
    // Every field has a blank or ", " before it, so it may fill its width.
    out.write_line(fitted_number_cell(static_cast<double>(++n), "0", 5, false) + " " +
                   fitted_number_cell(p.a, "0.00", kDataField, false) + ", " +
                   fitted_number_cell(p.b, "0.00", kDataField, false) + ", " +
                   fitted_number_cell(p.elevation, "0.0", 10, false));
  }
}

}  // namespace orvex::output
