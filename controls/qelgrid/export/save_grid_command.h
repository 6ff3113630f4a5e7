// The Save Grid command: the click of an item of the viewer's "Save Grid" submenu. It
// turns the item into an output format, checks that the format suits what is shown and
// that the writer will take the grid, collects the datum, projection or EPSG code the
// format needs, asks for the file and about replacing what is there, and hands the work
// to the grid writer or the raster export. Every check comes before the question, and
// no file is replaced before the new one is complete.
#pragma once

#include "qelgrid/export/grid_row_sampler.h"
#include "qelgrid/export/grid_writer.h"
#include "qelgrid/export/output_grid.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qelgrid::viewer {
struct GridViewerState;
}

namespace qelgrid::gridexport {

// What the command asks of the viewer's panels, the projection dialogs and the
// histogram file. An empty member takes its default, noted with it.
struct SaveGridServices {
  // The viewer: the projection dialogs are shown over it, and its details panel's
  // Text_EPSG_code box shows the code chosen. The viewer sets it for each command.
  QWidget* viewer_window = nullptr;
  // The details panel's datum and projection boxes; default: the viewer-wide ER Mapper
  // datum and projection, which the boxes are filled from.
  std::function<std::string()> datum_text;
  std::function<std::string()> projection_text;
  // Shows the chosen code in the details panel's EPSG code box; default: the viewer's
  // Text_EPSG_code box, when its panel has one.
  std::function<void(const std::string& code_text)> show_epsg_code;
  // The EPSG codes dialog, shown modally; it leaves its code in the viewer-wide
  // current EPSG code. False when the user cancelled. Default: the "EPSG Codes" dialog.
  std::function<bool()> choose_epsg_code;
  // The MapInfo projection dialog, shown modally; it leaves the coordinate system in
  // projection_dialog_state().mapinfo. False when the user cancelled. Default: the
  // "Projection Definitions" dialog.
  std::function<bool()> choose_mapinfo_coordsys;
  // Writes the viewer's histogram file; 0, or -1 after its own message. The viewer sets
  // it, where the host has not, to its 16402-byte file of the kept range and cumulative
  // table.
  std::function<int32_t(const std::string& path)> write_histogram_file;
  // Default: GRDVALD through the bound library.
  GridRowSampler sample_row;
};

// The command's own values: overwritten by every command, read by the writers it calls.
struct SaveGridState {
  std::string output_path;  // the proposal, then the name chosen
  int32_t output_format = 0;
  int32_t output_epsg_code = 0;
  OutputGrid output_grid;
  // One export at a time: the writers let window messages run while they write.
  bool export_running = false;
};

// The message of a refusal for a raster picture.
inline constexpr std::string_view kRasterFormatRefused =
    "You cannot write out a raster file using the specified format";

// A raster picture (not a grid of values) is on display: a PCI, BIL or BIP file, a
// raster image of integer samples, or an ER Mapper file of three or more bands whose
// elements are not 4-byte reals.
bool shows_raster_picture(const viewer::GridIntegerHeader& ihdr);

// The files the format writes under the chosen name (the grid, the ER Mapper header,
// the histogram beside a grid; the image and its side files for the raster export).
std::vector<std::filesystem::path> save_grid_targets(const std::string& output_path,
                                                     int32_t format_code);

// Runs the command from its check of what the viewer holds to the end of the writer,
// and makes the folder current on entry current again on every way out. The caller has
// hidden the panels, and shows the status bar and hides the progress bar afterwards.
// An error shows "An error occurred while writing the grid file: " with the reason.
void run_save_grid(int16_t menu_index, const viewer::GridViewerState& viewer, SaveGridState& state,
                   const SaveGridServices& services, const GridWriteProgress& progress);

}  // namespace qelgrid::gridexport
