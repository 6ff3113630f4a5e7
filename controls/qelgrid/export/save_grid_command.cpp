#include "qelgrid/export/save_grid_command.h"

#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/raster_export.h"
#include "qelgrid/export/raster_side_files.h"
#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"
#include "qelgrid/projections/epsg_codes/epsg_codes_form.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_form.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/viewer/display/grid_file_kind.h"
#include "qelgrid/viewer/viewer_state.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "base/scoped_flag.h"
#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <system_error>

namespace qelgrid::gridexport {

namespace {

namespace fs = std::filesystem;
using kestrine::prompt::message_box;

constexpr std::string_view kDialogTitle = "Select Output File";
constexpr std::string_view kOverwriteQuestion = "That file already, exists, overwrite?";
constexpr std::string_view kWriteError = "An error occurred while writing the grid file: ";
constexpr int32_t kRasterImageFormat = 15;

std::string folder_and_base(const std::string& path) {
  return kestrine::paths::folder_of_path(path) + kestrine::paths::file_base_name(path);
}

std::string histogram_path(const std::string& output_path) {
  return folder_and_base(output_path) + ".hst";
}

// A text the ER Mapper header carries between double quotes.
bool quotable(std::string_view text) { return text.find_first_of("\"\r\n") == std::string::npos; }

// Step 8 for ER Mapper: both texts given and fit for the header.
bool take_ermapper_texts(const SaveGridServices& services) {
  viewer::ViewerWideSettings& wide = viewer::viewer_wide_settings();
  const std::string datum =
      kestrine::text::trim(services.datum_text ? services.datum_text() : wide.ermapper_datum);
  if (datum.empty()) {
    message_box("You have not specified the Datum to use for this grid");
    return false;
  }
  const std::string projection = kestrine::text::trim(
      services.projection_text ? services.projection_text() : wide.ermapper_projection);
  if (projection.empty()) {
    message_box("You have not specified the projection for this grid");
    return false;
  }
  if (!quotable(datum) || !quotable(projection)) {
    message_box("The datum and projection names cannot hold double quotes or line breaks");
    return false;
  }
  wide.ermapper_datum = datum;
  wide.ermapper_projection = projection;
  return true;
}

// The details panel's EPSG code box, when the viewer's panel has one.
void show_code_in_details_panel(QWidget* viewer_window, const std::string& code_text) {
  if (viewer_window == nullptr) return;
  if (auto* box = viewer_window->findChild<QLineEdit*>(QStringLiteral("Text_EPSG_code")))
    box->setText(QString::fromStdString(code_text));
}

// Step 8 for the GeoTIFF formats: the code of the EPSG codes dialog when definitions
// are there to choose from.
bool take_epsg_code(const SaveGridServices& services, SaveGridState& state) {
  const bool loaded =
      projections::load_epsg_definitions_when_needed(projections::projection_user_data_folder());
  viewer::ViewerWideSettings& wide = viewer::viewer_wide_settings();
  if (loaded) {
    const bool chosen = services.choose_epsg_code
                            ? services.choose_epsg_code()
                            : projections::show_epsg_codes_dialog(services.viewer_window) == 0;
    if (!chosen) return false;
    const std::string code_text = std::to_string(wide.current_epsg_code);
    if (services.show_epsg_code)
      services.show_epsg_code(code_text);
    else
      show_code_in_details_panel(services.viewer_window, code_text);
  }
  state.output_epsg_code = wide.current_epsg_code;
  return true;
}

// Step 8 for the MapInfo raster: the coordinate system of the MapInfo projection dialog.
bool take_mapinfo_coordsys(const SaveGridServices& services) {
  if (projections::mapinfo_projection_list().mapinfo_group_count < 1)
    projections::initialise_coordinate_systems();
  if (projections::mapinfo_projection_list().mapinfo_group_count < 1) return true;
  if (services.choose_mapinfo_coordsys) return services.choose_mapinfo_coordsys();
  return projections::show_mapinfo_projection_dialog(services.viewer_window) == 0;
}

// Step 10: nothing named like a file the export writes may be a folder, and replacing
// any of them is asked once. Nothing is deleted: the writers replace each file only when
// its new contents are complete. None of them (the histogram and world files beside the
// chosen one too) may be an open survey or one of its files.
bool may_write(const std::vector<fs::path>& targets) {
  bool any_exists = false;
  for (const fs::path& t : targets) {
    if (kestrine::desktop::refused_open_database_file(t.string())) return false;
    std::error_code ec;
    const fs::file_status s = fs::status(t, ec);
    if (fs::is_directory(s)) {
      message_box("The file " + t.string() + " cannot be written: a folder has that name");
      return false;
    }
    any_exists = any_exists || fs::exists(s);
  }
  if (!any_exists) return true;
  return message_box(kOverwriteQuestion, {}, kestrine::prompt::Buttons::YesNo) ==
         kestrine::prompt::Answer::Yes;
}

int32_t write_grid(const GridOutputFormatRecord& format, const viewer::GridViewerState& v,
                   SaveGridState& state, const SaveGridServices& services,
                   const GridWriteProgress& progress) {
  GridWriteRequest request;
  request.output_path = state.output_path;
  request.format_code = format.code;
  request.grid = &state.output_grid;
  request.work_grid_file = v.work_grid_file;
  request.ihdr = &v.IHDR;
  request.dhdr = &v.DHDR;
  request.ermapper_datum = viewer::viewer_wide_settings().ermapper_datum;
  request.ermapper_projection = viewer::viewer_wide_settings().ermapper_projection;
  request.epsg_code = state.output_epsg_code;
  request.sample_row = services.sample_row ? services.sample_row : library_row_sampler();
  request.progress = progress;
  const int32_t status = write_output_grid(request);
  if (status != 0) return status;
  const std::string hst = histogram_path(state.output_path);
  // The histogram writer says its own failure; the export is not then reported complete.
  if (services.write_histogram_file) return services.write_histogram_file(hst);
  return 0;
}

int32_t export_raster(const GridOutputFormatRecord& format, const viewer::GridViewerState& v,
                      SaveGridState& state) {
  RasterExportRequest request;
  request.bitmap_path = v.bitmap_file;
  request.output_path = state.output_path;
  request.format_code = format.code;
  request.grid = &state.output_grid;
  request.epsg_code = state.output_epsg_code;
  request.mapinfo = projections::projection_dialog_state().mapinfo;
  return format.raster_export(request);
}

// Step 8: what the format needs besides the grid; false when the user gave it not.
bool take_what_the_format_asks(FormatAsks asks, const SaveGridServices& services,
                               SaveGridState& state) {
  switch (asks) {
    case FormatAsks::Nothing:
      return true;
    case FormatAsks::ErMapperTexts:
      return take_ermapper_texts(services);
    case FormatAsks::EpsgCode:
      return take_epsg_code(services, state);
    case FormatAsks::MapInfoCoordsys:
      return take_mapinfo_coordsys(services);
  }
  return true;
}

void save_grid_steps(int16_t menu_index, const viewer::GridViewerState& v, SaveGridState& state,
                     const SaveGridServices& services, const GridWriteProgress& progress) {
  state.output_path = folder_and_base(v.output_grid_name.empty() ? v.gridfile : v.output_grid_name);
  state.output_format = output_format_for_menu_index(menu_index);
  const GridOutputFormatRecord* format = find_grid_output_format(state.output_format);
  if (format == nullptr) return;
  if (shows_raster_picture(v.IHDR) && !format->raster()) {
    message_box(kRasterFormatRefused);
    return;
  }
  std::string extension, filter;
  get_output_file_filter(state.output_path, format->code, extension, filter);

  state.output_grid = output_grid_from_header(v.IHDR, v.DHDR);
  // Where the MapInfo dialog's two-point transform starts from.
  const OutputGrid& g = state.output_grid;
  projections::projection_dialog_state().output_grid_extents = {g.xmin, g.xmax, g.ymin, g.ymax};
  if (!take_what_the_format_asks(format->asks, services, state)) return;
  // A grid the writer would refuse is refused now, before a file is asked for.
  if (format->raster()) {
    if (const auto refused =
            raster_grid_refusal(format->code, state.output_grid, state.output_epsg_code)) {
      message_box(*refused);
      return;
    }
  } else if (format->grid_writer->refusal) {
    GridWriteRequest probe;
    probe.output_path = state.output_path;
    probe.format_code = format->code;
    probe.epsg_code = state.output_epsg_code;
    if (const auto refused =
            format->grid_writer->refusal(state.output_grid, grid_header_context(probe))) {
      message_box(*refused);
      return;
    }
  }

  int32_t status = 1;
  kestrine::desktop::show_save_file_dialog(state.output_path, extension, filter, kDialogTitle,
                                           status);
  if (status != 0) return;
  if (format->raster()) {
    if (const auto refused = raster_name_refusal(state.output_path, format->code)) {
      message_box(*refused);
      return;
    }
  }
  if (!may_write(save_grid_targets(state.output_path, format->code))) return;

  status = format->raster() ? export_raster(*format, v, state)
                            : write_grid(*format, v, state, services, progress);
  if (status == 0) message_box("Output complete");
}

}  // namespace

bool shows_raster_picture(const viewer::GridIntegerHeader& ihdr) {
  return (ihdr[0] >= 4 && ihdr[0] <= 6) || viewer::shown_as_picture(ihdr);
}

std::vector<fs::path> save_grid_targets(const std::string& output_path, int32_t format_code) {
  const GridOutputFormatRecord* format = find_grid_output_format(format_code);
  if (format == nullptr) return {};
  if (format->raster()) {
    const std::optional<RasterOutputFiles> files = raster_output_files(output_path, format_code);
    return files ? files->all() : std::vector<fs::path>{fs::path(output_path)};
  }
  std::vector<fs::path> files = written_grid_files(output_path, format_code);
  files.emplace_back(histogram_path(output_path));
  return files;
}

void run_save_grid(int16_t menu_index, const viewer::GridViewerState& v, SaveGridState& state,
                   const SaveGridServices& services, const GridWriteProgress& progress) {
  if (state.export_running) return;
  if ((v.work_grid_file.empty() && v.IHDR[0] != kRasterImageFormat) || v.bitmap_file.empty())
    return;
  const kestrine::base::ScopedFlag running(state.export_running);
  const kestrine::paths::KeptFolder kept_folder;
  try {
    save_grid_steps(menu_index, v, state, services, progress);
  } catch (const std::exception& e) {
    message_box(std::string(kWriteError) + e.what());
  }
}

}  // namespace qelgrid::gridexport
