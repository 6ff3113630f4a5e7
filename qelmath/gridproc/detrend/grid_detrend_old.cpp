// The older detrending routine, which reads the Geosoft header fields itself.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridproc/detrend/grid_detrend.h"
#include "gridproc/detrend/grid_detrend_names.h"
#include "gridproc/detrend/grid_detrend_rows.h"

namespace qel {

namespace {

// Uncompressed 4-byte reals stored by rows; anything else would be read as garbage.
bool is_real_row_header(const geosoft::Header& h) {
  return h.es == 4 && h.sf == 2 && (h.kx == 1 || h.kx == -2) && h.ne >= 1 && h.nv >= 1;
}

// The input's header, turned into one stored from the south when the input is stored
// from the north (its rows are then written mirrored).
bool write_copied_header(ByteFile& file, const geosoft::HeaderBytes& head, bool mirrored) {
  if (!file.write_at(0, head.data(), head.size())) return false;
  const int32_t from_south = 1;
  return !mirrored || file.write_at(16, &from_south, sizeof from_south);
}

}  // namespace

int32_t detrend_grid_old(std::string_view grid, std::string_view output, DetrendResult& result) {
  const std::filesystem::path in_path = to_path(std::string(grid));
  ByteFile in;
  if (!in.open(in_path, ByteFile::Mode::Read)) return DETREND_INPUT_FAILED;
  geosoft::HeaderBytes head{};
  if (!in.read_at(0, head.data(), head.size())) return DETREND_INPUT_FAILED;
  const geosoft::Header h = geosoft::decode_header(head);
  if (!is_real_row_header(h)) return DETREND_NOT_REAL_GRID;
  if (!geosoft::data_area_fits(in, h)) return DETREND_INPUT_FAILED;

  std::vector<float> row(static_cast<size_t>(h.ne));
  const size_t row_bytes = row.size() * sizeof(float);
  auto row_at = [&](int32_t r) { return geosoft::file_row_offset(h, r - 1); };
  auto y_of = [&](int32_t r) { return plane_y(h.kx, h.nv, r, h.dv); };

  // Rows in stored order.
  ValidSpans spans(h.ne, h.nv);
  for (int32_t r = 1; r <= h.nv; ++r) {
    if (!in.read_at(row_at(r), row.data(), row_bytes)) return DETREND_INPUT_FAILED;
    spans.add_row(r - 1, row);
  }
  if (spans.count() == 0) {
    result.mean = 0.0f;
    return DETREND_NO_VALID_CELL;
  }

  // The outline: each row's end cells and, between them, every cell that ends its
  // column; a cell enters once per row.
  PlaneSums sums(h.de, h.dv, 0.5 * (h.ne - 1) * h.de, y_of((h.nv + 1) / 2));
  for (int32_t r = 1; r <= h.nv; ++r) {
    const int32_t first = spans.row_first[static_cast<size_t>(r - 1)].at;
    const int32_t last = spans.row_last[static_cast<size_t>(r - 1)].at;
    if (first < 0 || first >= last) continue;
    if (!in.read_at(row_at(r), row.data(), row_bytes)) return DETREND_INPUT_FAILED;
    for (int32_t k = first; k <= last; ++k) {
      const auto ki = static_cast<size_t>(k);
      const bool ends_column =
          spans.column_first[ki].at == r - 1 || spans.column_last[ki].at == r - 1;
      if (k == first || k == last || ends_column) sums.add(k * h.de, y_of(r), row[ki]);
    }
  }
  const float mean = static_cast<float>(spans.mean());
  const Plane plane = sums.solve(mean);

  const std::filesystem::path out_path = to_path(std::string(output));
  const std::filesystem::path side_path = to_path(detrend_side_name(output, "_detrend.grd"));
  NewGridFile out, side;
  if (output.empty() || same_file(in_path, out_path) || !out.create(out_path))
    return DETREND_OUTPUT_FAILED;
  if (same_file(in_path, side_path) || !side.create(side_path)) return DETREND_TREND_FAILED;
  const bool mirrored = h.kx == -2;
  if (!write_copied_header(out.file(), head, mirrored)) return DETREND_OUTPUT_FAILED;
  if (!write_copied_header(side.file(), head, mirrored)) return DETREND_TREND_FAILED;

  for (int32_t r = 1; r <= h.nv; ++r) {
    if (!in.read_at(row_at(r), row.data(), row_bytes)) return DETREND_INPUT_FAILED;
    const int32_t first = spans.row_first[static_cast<size_t>(r - 1)].at;
    const int32_t last = spans.row_last[static_cast<size_t>(r - 1)].at;
    remove_plane_from_span(row, first, last, plane, h.de, y_of(r));
    const int64_t at = row_at(mirrored ? h.nv - r + 1 : r);
    if (!out.file().write_at(at, row.data(), row_bytes)) return DETREND_OUTPUT_FAILED;
    for (int32_t k = std::max(first, 0); k <= last; ++k) {
      float& v = row[static_cast<size_t>(k)];
      if (v > DUMMY_R4) v = plane_value(plane, h.de, k, y_of(r));
    }
    if (!side.file().write_at(at, row.data(), row_bytes)) return DETREND_TREND_FAILED;
  }
  out.keep();
  side.keep();
  result.mean = mean;
  result.plane = plane;
  return 0;
}

}  // namespace qel
