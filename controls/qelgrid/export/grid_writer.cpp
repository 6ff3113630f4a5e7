#include "qelgrid/export/grid_writer.h"

#include "qelgrid/export/grid_output_formats.h"

#include "base/numbers.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qelgrid::gridexport {

namespace {

constexpr std::string_view kHeaderError = "An error occurred while writing the grid header: ";

const GridFormatWriter* writer_of(int32_t code) {
  const GridOutputFormatRecord* f = find_grid_output_format(code);
  return f != nullptr ? f->grid_writer : nullptr;
}

std::string folder_and_base(const std::string& path) {
  return kestrine::paths::folder_of_path(path) + kestrine::paths::file_base_name(path);
}

}  // namespace

std::string written_grid_path(const std::string& output_path, int32_t format_code) {
  std::string path = folder_and_base(output_path);
  // A header of its own takes the data file's name and its extension; the data file
  // keeps the bare name.
  if (const GridFormatWriter* w = writer_of(format_code); w && !w->header_extension.empty())
    return path;
  std::string extension, filter;
  get_output_file_filter(path, format_code, extension, filter);
  return path;
}

std::vector<std::filesystem::path> written_grid_files(const std::string& output_path,
                                                      int32_t format_code) {
  const GridFormatWriter* w = writer_of(format_code);
  if (w == nullptr) return {};
  const std::string data = written_grid_path(output_path, format_code);
  std::vector<std::filesystem::path> files{data};
  if (!w->header_extension.empty()) files.emplace_back(data + std::string(w->header_extension));
  return files;
}

GridHeaderContext grid_header_context(const GridWriteRequest& request) {
  GridHeaderContext c;
  c.file_base_name =
      kestrine::paths::file_base_name(written_grid_path(request.output_path, request.format_code));
  c.ermapper_datum = request.ermapper_datum;
  c.ermapper_projection = request.ermapper_projection;
  c.epsg_code = request.epsg_code;
  return c;
}

int32_t write_output_grid(const GridWriteRequest& request) {
  const GridFormatWriter* w = writer_of(request.format_code);
  if (w == nullptr || request.grid == nullptr || request.ihdr == nullptr ||
      request.dhdr == nullptr || !request.sample_row)
    return -1;
  OutputGrid& grid = *request.grid;
  const GridHeaderContext context = grid_header_context(request);
  // The command refuses these before it asks for a file; a writer called otherwise does
  // the same and writes nothing.
  if (w->refusal) {
    if (const std::optional<std::string> refused = w->refusal(grid, context)) {
      kestrine::prompt::message_box(*refused);
      return -1;
    }
  }
  if (w->prepare) w->prepare(grid);

  const std::string data_path = written_grid_path(request.output_path, request.format_code);
  std::unique_ptr<GridOutputFile> header_file;
  std::unique_ptr<GridOutputFile> data_file;
  try {
    if (!w->header_extension.empty()) {
      header_file = std::make_unique<GridOutputFile>(data_path + std::string(w->header_extension));
      w->write_header(*header_file, grid, context);
      data_file = std::make_unique<GridOutputFile>(data_path);
    } else {
      data_file = std::make_unique<GridOutputFile>(data_path);
      w->write_header(*data_file, grid, context);
    }
  } catch (const ReportedWriterFailure&) {
    return -1;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kHeaderError) + e.what());
    return -1;
  }

  if (request.progress.start) request.progress.start();
  const int32_t nx = grid.nx, ny = grid.ny;
  std::vector<double> xs(static_cast<size_t>(std::max(nx, 0)));
  for (int32_t i = 0; i < nx; ++i) xs[static_cast<size_t>(i)] = grid.xmin + i * grid.dx;
  std::vector<double> ys(xs.size());
  std::vector<float> values(xs.size());
  int32_t shown = -1;
  for (int32_t r = 1; r <= ny; ++r) {
    const double y = w->row_order == RowOrder::NorthToSouth ? grid.ymax - (r - 1) * grid.dy
                                                            : grid.ymin + (r - 1) * grid.dy;
    std::fill(ys.begin(), ys.end(), y);
    const int32_t status =
        request.sample_row(request.work_grid_file, *request.ihdr, *request.dhdr, xs, ys, values);
    if (status < 0)
      throw std::runtime_error("the values of row " + std::to_string(r) +
                               " could not be read from the work grid (status " +
                               std::to_string(status) + ")");
    w->write_row(*data_file, grid, GridRow{r, y, xs, values});
    const int32_t percent = kestrine::base::round_half_even_to_int32(r * 100.0 / ny);
    if (percent != shown) {
      shown = percent;
      if (request.progress.advance) request.progress.advance(percent);
    }
  }
  // The data first: a header never names data that is not there.
  data_file->commit();
  if (header_file) header_file->commit();
  return 0;
}

}  // namespace qelgrid::gridexport
