// The grid writer: the viewer's work grid written as a grid file of one of the grid
// formats. It names the file, writes the format's header, samples the work grid one row
// at a time at its own cell centres and writes each row, showing its progress. Nothing
// takes the target's name before the last row is written, so a refusal or a failure
// leaves an older file of that name as it was.
#pragma once

#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_row_sampler.h"
#include "qelgrid/export/output_grid.h"
#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qelgrid::gridexport {

// The viewer's progress bar while the rows are written.
struct GridWriteProgress {
  // The bar at 0 and shown, the status bar hidden.
  std::function<void()> start;
  // The bar at the percentage, pending window messages handled.
  std::function<void(int32_t percent)> advance;
};

struct GridWriteRequest {
  std::string output_path;  // the name chosen in the file dialog
  int32_t format_code = 0;
  OutputGrid* grid = nullptr;
  std::string work_grid_file;
  const viewer::GridIntegerHeader* ihdr = nullptr;
  const viewer::GridRealHeader* dhdr = nullptr;
  std::string ermapper_datum;
  std::string ermapper_projection;
  int32_t epsg_code = 0;
  GridRowSampler sample_row;
  GridWriteProgress progress;
};

// The file the rows go to: the folder and base name of the chosen name with the
// format's default extension, or for ER Mapper without one (its header adds ".ers").
std::string written_grid_path(const std::string& output_path, int32_t format_code);

// Every file the export of this format under this name writes (for ER Mapper the data
// file and its header); empty for a format the grid writer does not write.
std::vector<std::filesystem::path> written_grid_files(const std::string& output_path,
                                                      int32_t format_code);

// The header context of a request (the base name of the file, the ER Mapper texts, the code).
GridHeaderContext grid_header_context(const GridWriteRequest& request);

// Writes the grid; status 0, or -1 when the header failed ("An error occurred while
// writing the grid header: " with the reason shown, or the writer's own message) or the
// format is refused. An error while the rows are written is thrown to the caller; no
// file is left by it.
int32_t write_output_grid(const GridWriteRequest& request);

}  // namespace qelgrid::gridexport
