// Surfer 6 and Surfer 7 binary grids, as Golden Software publishes them: a 56-byte
// header and rows of Singles (Surfer 6), or tagged sections and rows of Doubles
// (Surfer 7); rows from south to north, a cell without a value written as Surfer's
// blank 1.70141E38.
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"

#include <limits>

namespace qelgrid::gridexport {

namespace {

constexpr double kSurferBlank = 1.70141E38;
constexpr int32_t kSurfer6Largest = 32767;
constexpr std::string_view kHeaderError = "An error occurred while writing the grid header: ";

std::optional<std::string> surfer6_problem(const OutputGrid& g) {
  if (g.nx > kSurfer6Largest || g.ny > kSurfer6Largest)
    return "a Surfer 6 grid holds at most 32767 columns and 32767 rows, not " +
           std::to_string(g.nx) + " x " + std::to_string(g.ny);
  return std::nullopt;
}

std::optional<std::string> surfer7_problem(const OutputGrid& g) {
  if (int64_t{g.nx} * g.ny * 8 > std::numeric_limits<int32_t>::max())
    return "the " + std::to_string(g.nx) + " x " + std::to_string(g.ny) +
           " values are too many for the data section of a Surfer 7 grid";
  return std::nullopt;
}

std::optional<std::string> surfer6_refusal(const OutputGrid& g, const GridHeaderContext&) {
  if (const auto problem = surfer6_problem(g)) return std::string(kHeaderError) + *problem;
  return std::nullopt;
}

std::optional<std::string> surfer7_refusal(const OutputGrid& g, const GridHeaderContext&) {
  if (const auto problem = surfer7_problem(g)) return std::string(kHeaderError) + *problem;
  return std::nullopt;
}

void write_surfer6_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  if (const auto problem = surfer6_problem(g)) throw std::runtime_error(*problem);
  kestrine::base::LittleEndianBytes b;
  b.text("DSBB");
  b.i16(static_cast<int16_t>(g.nx));
  b.i16(static_cast<int16_t>(g.ny));
  for (const double v :
       {g.xmin, g.xmax, g.ymin, g.ymax, static_cast<double>(g.zmin), static_cast<double>(g.zmax)})
    put_double(b, v);
  file.write(b.view());
}

void write_surfer6_row(GridOutputFile& file, const OutputGrid&, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  for (const float v : row.values) b.f32(is_dummy_value(v) ? static_cast<float>(kSurferBlank) : v);
  file.write(b.view());
}

void write_surfer7_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  if (const auto problem = surfer7_problem(g)) throw std::runtime_error(*problem);
  kestrine::base::LittleEndianBytes b;
  b.text("DSRB");
  b.i32(4);  // section size
  b.i32(1);  // version
  b.text("GRID");
  b.i32(72);  // section size
  b.i32(g.ny);
  b.i32(g.nx);
  for (const double v : {g.xmin, g.ymin, g.dx, g.dy, static_cast<double>(g.zmin),
                         static_cast<double>(g.zmax), 0.0, kSurferBlank})
    put_double(b, v);
  b.text("DATA");
  b.i32(static_cast<int32_t>(int64_t{g.nx} * g.ny * 8));
  file.write(b.view());
}

void write_surfer7_row(GridOutputFile& file, const OutputGrid&, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  for (const float v : row.values)
    put_double(b, is_dummy_value(v) ? kSurferBlank : static_cast<double>(v));
  file.write(b.view());
}

}  // namespace

const GridFormatWriter surfer6_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = surfer6_refusal,
    .prepare = nullptr,
    .write_header = write_surfer6_header,
    .write_row = write_surfer6_row,
};

const GridFormatWriter surfer7_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = surfer7_refusal,
    .prepare = nullptr,
    .write_header = write_surfer7_header,
    .write_row = write_surfer7_row,
};

extern const GridOutputFormatRecord surfer6_output_format{
    .code = kSurferV6Format,
    .menu_index = 9,
    .menu_caption = "Surfer V6",
    .extension = "grd",
    .filter = "Surfer V6 files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &surfer6_grid_writer,
};

extern const GridOutputFormatRecord surfer7_output_format{
    .code = kSurferV7Format,
    .menu_index = 10,
    .menu_caption = "Surfer V7",
    .extension = "grd",
    .filter = "Surfer V7 files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &surfer7_grid_writer,
};

}  // namespace qelgrid::gridexport
