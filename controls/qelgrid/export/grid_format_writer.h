// The record of one grid format the grid writer writes: the order of its rows, whether
// its header is a file of its own, the check that refuses a grid before anything is
// asked or written, and its header and row writers. Each format defines it in its own
// file, beside the format's record (grid_output_formats.h).
#pragma once

#include "qelgrid/export/grid_output_file.h"
#include "qelgrid/export/output_grid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qelgrid::gridexport {

// What a header writer reads besides the grid.
struct GridHeaderContext {
  std::string file_base_name;  // the name of the file written, without folder or extension
  std::string ermapper_datum;
  std::string ermapper_projection;
  int32_t epsg_code = 0;  // the GeoTIFF keys' projected system; below 1 none
};

// One sampled row, in writing order.
struct GridRow {
  int32_t index = 0;  // from 1
  double y = 0;
  std::span<const double> x;
  std::span<const float> values;  // -1.0E32 where the work grid has no value
};

enum class RowOrder { NorthToSouth, SouthToNorth };

// Thrown by a writer that has shown its own message: the export ends without another.
class ReportedWriterFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GridFormatWriter {
  RowOrder row_order = RowOrder::SouthToNorth;
  // The header's own file beside the data, named data file + this (".ers"); empty when
  // header and rows share one file.
  std::string_view header_extension;
  // The message that refuses this grid, checked before the file is asked for; none
  // when the grid can be written.
  std::optional<std::string> (*refusal)(const OutputGrid& grid,
                                        const GridHeaderContext& context) = nullptr;
  // Questions and fields set before the header is written; may be none.
  void (*prepare)(OutputGrid& grid) = nullptr;
  // Throws on failure; the engine reports it as a header error.
  void (*write_header)(GridOutputFile& file, OutputGrid& grid,
                       const GridHeaderContext& context) = nullptr;
  // Throws on failure; the Save Grid command reports it.
  void (*write_row)(GridOutputFile& file, const OutputGrid& grid, const GridRow& row) = nullptr;
};

}  // namespace qelgrid::gridexport
