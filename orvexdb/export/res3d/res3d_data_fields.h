// The pieces both Res3dinv writers build their data sections from: the data lines of
// fixed-width fields, the electrode part of a line for each electrode layout, and the
// header blocks (measurement type, point electrodes, IP window, error estimate).
#pragma once

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/res3d/res3d_electrode_nodes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The chargeability written for a reading without a usable one, and the value a
// reading without a usable factor gets.
inline constexpr double res3d_null_ip = 999;
inline constexpr double res3d_null_value = -9999;
inline constexpr double res3d_null_vector_value = 9999;

// A data section's coordinate fields, each made once: its lines share a few thousand
// electrode positions. Those that follow the prefix's blank apart from those that follow
// another field.
struct Res3dCoordinateFields {
  NumberTexts after_blank, after_field;
};

// One data line: the electrode-count prefix ("4 ", "3 ", "2 ") and fields of 12 that
// follow each other without separators. A field is never cut or joined: a text longer
// than 12, or of 12 where no blank precedes it, throws OutputError naming the value.
// With `coordinates`, the coordinate fields are taken from there.
class Res3dDataLine {
 public:
  explicit Res3dDataLine(std::string_view prefix, Res3dCoordinateFields* coordinates = nullptr)
      : text_(prefix), coordinates_(coordinates) {}
  // A coordinate in "0.00".
  void coordinate(double value);
  // An electrode as x then y, or y then x.
  void point(const ElectrodePoint& p, bool y_first);
  // An electrode as x, y and elevation.
  void point_with_elevation(const ElectrodePoint& p);
  // A value, error or chargeability in "0.0000E+".
  void value(double value);
  // The error field of a reading without an error estimate.
  void missing_error() { text_ += "       -9999"; }
  const std::string& text() const { return text_; }

 private:
  void field(double value, std::string_view pattern);
  bool after_field() const { return !text_.empty() && text_.back() != ' '; }
  std::string text_;
  Res3dCoordinateFields* coordinates_ = nullptr;
};

// Two electrodes are apart when |dx| + |dy| is above 0.1.
bool electrodes_apart(const ElectrodePoint& a, const ElectrodePoint& b);

// The electrode part of a surface reading (C1, C2, P1, P2): "4 " with C1, C2, P1, P2 for
// a dipole-dipole, "3 " with C1, P1, P2 for a pole-dipole, "2 " with C1, P1 for a
// pole-pole. A dipole-pole reading is written in its reciprocal form, "3 " with P1 as
// the pole and C1, C2 as the dipole, since "4 " with three electrodes would shift every
// later field; the value is the same by reciprocity.
Res3dDataLine surface_electrode_line(const ElectrodePoints& e, bool y_first,
                                     Res3dCoordinateFields* coordinates = nullptr);

// "4 " with the X, Y and elevation of C1, C2, P1 and P2.
Res3dDataLine drillhole_electrode_line(const ElectrodePoints& e,
                                       Res3dCoordinateFields* coordinates = nullptr);

// "11", "0" or "16" with vector data, the data-type line and "0" or "1" with resistances.
void write_res3d_measurement_lines(OutputFile& out, const OutputOptions& o);

// "IP present", "Chargeability", "mV/V" and the window in seconds ("0.120, 0.880").
void write_res3d_ip_block(OutputFile& out, float mx_start, float mx_end);

// "Error estimate for data present", its type and "0".
void write_res3d_error_block(OutputFile& out);

// One listed point electrode: its two written coordinates (in file order) and elevation.
struct PointElectrodeLine {
  double a = 0, b = 0, elevation = 0;
};

// The point-electrode block: its header (with "Subsurface point electrodes present" in
// drillhole mode) and a line per electrode, numbered from 1.
void write_res3d_point_electrodes(OutputFile& out, const std::vector<PointElectrodeLine>& points,
                                  bool drillholes, const OutputOptions& o);

}  // namespace orvex::output
