#include "gridproc/detrend/grid_detrend.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridio/grid_output.h"
#include "gridio/header_reader.h"
#include "gridops/grid_clone.h"
#include "gridproc/detrend/grid_detrend_names.h"
#include "gridproc/detrend/grid_detrend_rows.h"

namespace qel {

namespace {

// Rows are read and written at the byte positions the header gives, so only a grid of
// that exact form can be worked on in place of its clones.
bool is_real_row_grid(const Ihdr& ih) {
  const int32_t sense = ih[ih::SENSE];
  return ih[ih::FORMAT] == GRID_FORMAT_GEOSOFT && ih[ih::DATA_OFFSET] == geosoft::HEADER_BYTES &&
         ih[ih::ELEMENT_SIZE] == 4 && ih[ih::NUMBER_TYPE] == 2 && (sense == 1 || sense == -2) &&
         ih[ih::NX] >= 1 && ih[ih::NY] >= 1;
}

// The two clones, removed again unless the routine completes.
class MadeOutputs {
 public:
  void add(const std::filesystem::path& p) { paths_.push_back(p); }
  void keep() { paths_.clear(); }
  ~MadeOutputs() {
    std::error_code ec;
    for (const auto& p : paths_) std::filesystem::remove(p, ec);
  }

 private:
  std::vector<std::filesystem::path> paths_;
};

struct Geometry {
  int32_t nx, ny, sense;
  double dx, dy;
  int64_t row_offset(int32_t row) const {
    return geosoft::element_position(sense, geosoft::HEADER_BYTES, 4, nx, ny, row, 1) - 1;
  }
  double y(int32_t row) const { return plane_y(sense, ny, row, dy); }
};

}  // namespace

int32_t detrend_grid_plane(int32_t option, std::string_view grid, std::string_view output,
                           DetrendResult& result) {
  gridio::GridHeader header;
  if (gridio::read_grid_header(grid, header) < 0) return DETREND_INPUT_FAILED;
  const Ihdr& ih = header.ihdr;
  if (!is_real_row_grid(ih)) return DETREND_NOT_REAL_GRID;
  const Geometry g{ih[ih::NX], ih[ih::NY], ih[ih::SENSE], header.dhdr[dh::DX], header.dhdr[dh::DY]};

  // The input is only read; opening it first leaves no output behind when it fails.
  ByteFile in;
  if (!in.open(to_path(std::string(grid)), ByteFile::Mode::Read)) return DETREND_INPUT_FAILED;
  if (!geosoft::file_holds(in, geosoft::HEADER_BYTES, int64_t{4} * g.nx, g.ny))
    return DETREND_INPUT_FAILED;

  std::vector<float> row(static_cast<size_t>(g.nx));
  const size_t row_bytes = row.size() * sizeof(float);
  ValidSpans spans(g.nx, g.ny);
  PlaneSums sums(g.dx, g.dy, 0.5 * (g.nx - 1) * g.dx, g.y((g.ny + 1) / 2));
  for (int32_t r = 1; r <= g.ny; ++r) {
    if (!in.read_at(g.row_offset(r), row.data(), row_bytes)) return DETREND_INPUT_FAILED;
    spans.add_row(r - 1, row);
    if (option != FIT_ALL_CELLS) continue;
    for (size_t k = 0; k < row.size(); ++k)
      if (is_fit_value(row[k])) sums.add(static_cast<double>(k) * g.dx, g.y(r), row[k]);
  }
  if (spans.count() == 0) {
    result.mean = 0.0f;
    return DETREND_NO_VALID_CELL;
  }
  if (option == FIT_ROW_COLUMN_ENDS) {
    // A cell that ends both its row and its column enters twice.
    for (int32_t r = 1; r <= g.ny; ++r) {
      const auto& first = spans.row_first[static_cast<size_t>(r - 1)];
      const auto& last = spans.row_last[static_cast<size_t>(r - 1)];
      if (first.at < 0 || first.at >= last.at) continue;
      sums.add(first.at * g.dx, g.y(r), first.z);
      sums.add(last.at * g.dx, g.y(r), last.z);
    }
    for (int32_t k = 0; k < g.nx; ++k) {
      const auto& first = spans.column_first[static_cast<size_t>(k)];
      const auto& last = spans.column_last[static_cast<size_t>(k)];
      if (first.at < 0 || first.at >= last.at) continue;
      sums.add(k * g.dx, g.y(first.at + 1), first.z);
      sums.add(k * g.dx, g.y(last.at + 1), last.z);
    }
  }
  const float mean = static_cast<float>(spans.mean());
  const Plane plane = sums.solve(mean);

  if (!output.empty()) {
    const std::string out_name(output);
    const std::string trend_name = trend_grid_name(output);
    MadeOutputs made;
    if (clone_grid(grid, out_name, CLONE_COPY) < 0) return DETREND_OUTPUT_FAILED;
    made.add(to_path(output_grid_name(out_name)));
    if (clone_grid(grid, trend_name, CLONE_ZEROS) < 0) return DETREND_TREND_FAILED;
    made.add(to_path(output_grid_name(trend_name)));
    ByteFile out, trend;
    if (!out.open(to_path(output_grid_name(out_name)), ByteFile::Mode::Update))
      return DETREND_OUTPUT_FAILED;
    if (!trend.open(to_path(output_grid_name(trend_name)), ByteFile::Mode::Update))
      return DETREND_TREND_FAILED;
    for (int32_t r = 1; r <= g.ny; ++r) {
      const int64_t at = g.row_offset(r);
      if (!in.read_at(at, row.data(), row_bytes)) return DETREND_INPUT_FAILED;
      const size_t i = static_cast<size_t>(r - 1);
      remove_plane_from_span(row, spans.row_first[i].at, spans.row_last[i].at, plane, g.dx, g.y(r));
      if (!out.write_at(at, row.data(), row_bytes)) return DETREND_OUTPUT_FAILED;
      fill_plane_row(row, plane, g.dx, g.y(r));
      if (!trend.write_at(at, row.data(), row_bytes)) return DETREND_TREND_FAILED;
    }
    made.keep();
  }
  result.mean = mean;
  result.plane = plane;
  return 0;
}

}  // namespace qel
