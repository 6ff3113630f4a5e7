// The two Geosoft grid formats no menu item offers. $$GRID$$: a character-coded text
// grid, each value the three-character base-64 code of its place in 250000 steps of
// the value range, its rows from south to north as the format's readers take them.
// $$BINARY$$: records in the framing of sequential unformatted files, rows from north
// to south. Each reads back through the numerical library's own readers.
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/viewer/base64_triplet.h"
#include "qelgrid/viewer/number_field.h"

#include "base/byte_order.h"
#include "base/numbers.h"
#include "text/text_basics.h"

#include <algorithm>

namespace qelgrid::gridexport {

namespace {

using kestrine::text::pad_left;

constexpr float kCodeSteps = 250000.0f;
constexpr size_t kCodesPerLine = 41;
constexpr std::string_view kNullCode = "zzz";
// Readers of the format take a row's codes from columns 1 to 124 of its lines; the row
// number goes behind them, where it cannot be taken for codes.
constexpr size_t kCodeColumns = 124;

// Both header writers set the step of the codes. A grid of one value has no range to
// divide: it takes a step of 1, so that every value is code 0.
void set_code_step(OutputGrid& g) {
  g.code_step = (g.zmax - g.zmin) / kCodeSteps;
  if (!(g.code_step > 0)) g.code_step = 1;
}

// The range as the header's fixed fields state it, which is the range a reader decodes
// the codes with.
std::string range_field(float v) { return format_value_field(v, 10, 3); }
double stated(float v) {
  return kestrine::base::parse_header_real(range_field(v)).value_or(static_cast<double>(v));
}

// The code of a value: its offset from the stated minimum in 250000 steps of the stated
// range, rounded halves to even, held to the codes of that range.
int32_t value_code(float v, double zmin, double zmax) {
  const double range = zmax - zmin;
  if (!(range > 0)) return 0;
  const double steps = (static_cast<double>(v) - zmin) * kCodeSteps / range;
  return std::clamp(kestrine::base::round_half_even_to_int32(steps), 0,
                    static_cast<int32_t>(kCodeSteps));
}

std::string padded_general(double v) { return pad_left(general_double_text(v), 10); }

void write_dollar_grid_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  set_code_step(g);
  file.write_line("$$GRID$$" + pad_left(integer_text(g.nx), 4) + pad_left(integer_text(g.ny), 4) +
                  "   0   1   1   3");
  file.write_line("##GN1     VN1    3   2   X   Y MAG      " + padded_general(g.xmin) +
                  padded_general(g.ymax) + "      0.00" + padded_general(g.xmax) +
                  padded_general(g.ymin) + "      0.00");
  file.write_line(" ");
  file.write_line(" ");
  file.write_line(format_value_field(g.dx, 10, 3) + format_value_field(g.dy, 10, 3) +
                  "     0.000  0.0    M" + range_field(g.zmin) + range_field(g.zmax) +
                  "    -1.000");
}

void write_dollar_grid_row(GridOutputFile& file, const OutputGrid& g, const GridRow& row) {
  const std::string number = viewer::format_number_field(static_cast<float>(row.index), 4, 0);
  const double zmin = stated(g.zmin), zmax = stated(g.zmax);
  std::string lines;
  for (size_t first = 0; first < row.values.size(); first += kCodesPerLine) {
    std::string line;
    const size_t last = std::min(row.values.size(), first + kCodesPerLine);
    for (size_t i = first; i < last; ++i) {
      const float v = row.values[i];
      line += v == g.znull || is_dummy_value(v)
                  ? std::string(kNullCode)
                  : viewer::encode_base64_triplet(value_code(v, zmin, zmax));
    }
    line.resize(kCodeColumns, ' ');
    lines += line + number + "\r\n";
  }
  file.write(lines);
}

void write_dollar_binary_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  set_code_step(g);
  kestrine::base::LittleEndianBytes b;
  b.i32(72);
  b.text("$$BINARY");
  for (const int32_t v : {g.nx, g.ny, 0, 1, 1, 3}) b.i32(v);
  b.text(std::string(12, ' '));
  for (int i = 0; i < 7; ++i) b.i32(0);
  b.i32(72);

  b.i32(44);
  b.text("????    Z   ");
  b.i32(2);
  b.i32(0);
  for (const double v : {g.xmin, g.ymax, 0.0, g.xmax, g.ymin, 0.0}) b.f32(static_cast<float>(v));
  b.i32(44);

  b.i32(80);
  b.text(std::string(80, ' '));
  b.i32(80);

  b.i32(52);
  for (const double v : {g.dx, g.dy, 0.0, 0.0}) b.f32(static_cast<float>(v));
  b.text("M   ");
  b.f32(g.zmin);
  b.f32(g.zmax);
  b.text("?                   ");
  b.f32(g.znull);
  b.i32(52);
  file.write(b.view());
}

}  // namespace

const GridFormatWriter dollar_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_dollar_grid_header,
    .write_row = write_dollar_grid_row,
};

const GridFormatWriter dollar_binary_writer{
    .row_order = RowOrder::NorthToSouth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_dollar_binary_header,
    .write_row = write_framed_singles,
};

extern const GridOutputFormatRecord dollar_grid_output_format{
    .code = kDollarGridFormat,
    .extension = "grd",
    .filter = "$$grid$$ files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &dollar_grid_writer,
};

extern const GridOutputFormatRecord dollar_binary_output_format{
    .code = kDollarBinaryFormat,
    .extension = "gdd",
    .filter = "$$binary$$ files (*.gdd)|*.gdd|All files (*.*)|*.*",
    .grid_writer = &dollar_binary_writer,
};

}  // namespace qelgrid::gridexport
