// Turning a file name into a picture: the gridfile property identifies the file, LoadGrid
// reads it into the work grid, computes its statistics and histogram, prepares the
// colours and renders the bitmap through the numerical library.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/paths.h"
#include "base/temp_names.h"
#include "base/text.h"
#include "paths/temp_files.h"
#include "prompt/prompt.h"
#include "qelgrid/viewer/display/grid_file_kind.h"
#include "qelgrid/viewer/display/view_geometry.h"
#include "qelgrid/viewer/display/work_files.h"
#include "qelgrid/viewer/histogram/colour_tables.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "qelplot/grapher.h"

#include <QCoreApplication>
#include <QFrame>

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kNoFile = -1;
// Per cent of the counted cells clipped at each end of the display range.
constexpr float kHistogramClip = 1.0f;

int64_t modification_ticks(const std::string& path) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

// A range with nothing between its ends cannot be spread over the colours: a flat grid is
// shown in one colour, the middle of a range widened around its value.
void widen_empty_display_range(GridRealHeader& dhdr, double v) {
  const double half = std::max(0.5, std::fabs(v) * 1e-6);
  dhdr[13] = v - half;
  dhdr[14] = v + half;
}

}  // namespace

// ---- The gridfile property ----

QString GridViewer::gridfile() const { return QString::fromStdString(state_.gridfile); }

void GridViewer::setGridfile(const QString& value) {
  const std::string f = value.toStdString();
  try {
    ClearGrid();
    state_.IHDR[0] = 0;
    state_.DHDR[9] = 1000000;
    state_.DHDR[10] = -1000000;
    std::error_code ec;
    if (f.empty() || !std::filesystem::is_regular_file(f, ec)) return;

    if (treated_as_grid(f)) {
      state_.header_status = grid_calls_.read_header(f, state_.IHDR, state_.DHDR);
      if (!grid_header_accepted(state_.header_status, state_.IHDR)) {
        ClearGrid();
        return;
      }
    } else if (!identify_raster_image(f)) {
      ClearGrid();
      return;
    }
    state_.is_picture = shown_as_picture(state_.IHDR);
    if (state_.is_picture) {
      state_.DHDR[13] = 0;
      state_.DHDR[14] = 255;
    }
    state_.gridfile = f;
    state_.read_increment = compute_read_increment(MaxCells(), state_.IHDR, state_.DHDR);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while loading the grid properties: ") + e.what());
    ClearGrid();
  }
}

// ---- Rendering ----

qint32 GridViewer::LoadGraphicDC(QString& sFileName) {
  QImage image;
  if (!image.load(sFileName)) return 0;
  display_.image = std::move(image);
  return 1;
}

qint32 GridViewer::LoadGrid(bool& doReload) {
  // Loading lets pending events run; a load they start meanwhile is dropped.
  if (display_.loading_grid) return kNoFile;
  display_.loading_grid = true;
  const bool show_colour_table_again = Frame_colour_table->isVisible() && !doReload;
  Frame_colour_table->hide();
  close_profile_view();
  cursor_.rubber_band_kind = 0;
  cursor_.unset_rubber_band();
  profile_.unset_line_px();
  state_.action_in_progress = true;
  Picture_grid->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();

  int32_t status = kNoFile;
  try {
    status = render_loaded_grid(doReload, show_colour_table_again);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while loading the grid: ") +
                                  e.what());
    status = kNoFile;
  }

  Picture_grid->setCursor(Qt::CrossCursor);
  state_.action_in_progress = false;
  QCoreApplication::processEvents();
  display_.loading_grid = false;
  return status;
}

int32_t GridViewer::render_loaded_grid(bool reload, bool show_colour_table_again) {
  if (reload && !state_.grid_loaded) {
    clear_grid_picture();
    reset_viewer_panels();
    delete_work_file(state_.work_grid_file);
    Picture_grid->setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  release_display_buffers();
  stop_timer(display_.repaint_delay, Timer_repaint);
  display_.image = QImage();
  delete_work_file(state_.bitmap_file);

  if (!state_.grid_loaded) {
    if (state_.IHDR[0] < 1) return kNoFile;
    fill_grid_details(display_.details, state_.gridfile, state_.IHDR, state_.DHDR,
                      state_.read_increment);
  }
  const bool picture_image = state_.IHDR[0] == 15 && state_.IHDR[6] != 2;
  if (state_.work_grid_file.empty() && !picture_image) {
    if (const int32_t s = make_work_grid(); s != 0) return s;
  }

  const auto bitmap =
      kestrine::base::make_unique_file(kestrine::base::temp_folder(), "QelDbmp", ".bmp");
  if (!bitmap) throw std::runtime_error("no temporary file for the grid image could be made");
  state_.bitmap_file = bitmap->string();

  if (picture_image) {
    if (const int32_t s = load_raster_picture_into_bitmap(); s != 0) {
      delete_work_file(state_.bitmap_file);
      return s;
    }
  } else if (const int32_t s = render_work_grid(); s < 0) {
    // A failed render leaves no picture to show: neither a stale one nor a half-written one.
    delete_work_file(state_.bitmap_file);
    kestrine::prompt::message_box("An error occurred while drawing the grid image");
    return s;
  }

  QString bitmap_name = QString::fromStdString(state_.bitmap_file);
  LoadGraphicDC(bitmap_name);
  const GridRealHeader& d = state_.DHDR;
  if (d[1] > d[0] && d[3] > d[2] && !state_.grid_loaded) {
    state_.zoom_scale = 0;
    std::vector<double> extent = grid_cell_edge_extent(state_);
    set_picture_layout_using_grid_limits(extent);
    cursor_.mode = CursorModeSelect;
    state_.grid_loaded = true;
  }
  repaint_picture();
  if (show_colour_table_again) Frame_colour_table->show();
  return 0;
}

int32_t GridViewer::make_work_grid() {
  state_.work_grid_file =
      kestrine::paths::make_temp_file_name(kestrine::paths::temp_folder(), "~QelDgrd");
  if (state_.work_grid_file.empty())
    throw std::runtime_error("no temporary file for the work grid could be made");
  GridIntegerHeader& ih = state_.IHDR;
  GridRealHeader& dh = state_.DHDR;
  int32_t status = 0;
  if (ih[0] == 15) {
    // A GeoTIFF of data samples, at the read increment.
    status = convert_raster_into_work_grid();
  } else {
    status = grid_calls_.read_window(state_.gridfile, state_.work_grid_file, ih, dh, dh[0], dh[1],
                                     dh[2], dh[3], state_.read_increment);
  }
  if (status < 0) {
    delete_work_file(state_.work_grid_file);
    kestrine::prompt::message_box("An error occurred while reading the grid file");
    return status;
  }
  const std::string& work = state_.work_grid_file;
  status = grid_calls_.read_header(work, ih, dh);
  if (status >= 0) status = grid_calls_.statistics(work, ih, dh);
  if (status >= 0 && !(dh[13] < dh[14]) && dh[9] == dh[10]) widen_empty_display_range(dh, dh[9]);
  if (status >= 0)
    status = grid_calls_.cumulative_histogram(work, ih, dh, kHistogramClip, histogram_.counts,
                                              histogram_.cumulative);
  if (status >= 0 && !(dh[14] - dh[13] > 0)) {
    widen_empty_display_range(dh, dh[13]);
    status = grid_calls_.cumulative_histogram(work, ih, dh, kHistogramClip, histogram_.counts,
                                              histogram_.cumulative);
  }
  if (status < 0 || !(dh[14] - dh[13] > 0)) {
    delete_work_file(state_.work_grid_file);
    kestrine::prompt::message_box("An error occurred while calculating the histogram");
    return status < 0 ? status : kNoFile;
  }
  histogram_.bin_width = histogram_bin_width_for(dh[13], dh[14]);
  if (dh[9] < dh[10]) fill_grid_statistics(display_.details, dh);
  return 0;
}

bool GridViewer::prepare_shading_file() {
  const ShadingKey key{state_.gridfile, modification_ticks(state_.gridfile), state_.read_increment,
                       state_.IHDR[7], state_.IHDR[8]};
  std::error_code ec;
  if (!display_.shading_file.empty() && display_.shading_key == key &&
      std::filesystem::is_regular_file(display_.shading_file, ec))
    return true;
  delete_work_file(display_.shading_file);
  const auto file =
      kestrine::base::make_unique_file(kestrine::base::temp_folder(), "QelDsun", ".sun");
  if (!file) return false;
  display_.shading_file = file->string();
  if (grid_calls_.shading_derivative(state_.work_grid_file, state_.IHDR, state_.DHDR,
                                     display_.shading_file) != 0) {
    delete_work_file(display_.shading_file);
    return false;
  }
  display_.shading_key = key;
  return true;
}

int32_t GridViewer::render_work_grid() {
  prepare_colour_sources(ColourMap(), histogram_.user_colour_table, histogram_.colours);
  GridRenderInput in;
  in.invert_code = InvertColour() ? 2 : 1;
  in.equalise_code = HistogramEqualise() ? 2 : 1;
  in.low = static_cast<float>(state_.DHDR[13]);
  in.high = static_cast<float>(state_.DHDR[14]);
  in.cumulative_histogram = &histogram_.cumulative;
  in.palette = &histogram_.colours.palette;
  in.palette_count = histogram_.colours.palette_count;
  in.colour_table = &histogram_.colours.colour_table;

  if (SunIlluminated() && prepare_shading_file()) {
    const kestrine::qelmath::SunVector sun = kestrine::qelmath::sun_vector(
        display_.sun_azimuth, display_.sun_inclination, display_.sun_contrast);
    const std::vector<float> sines(display_.shading.sine_table.begin(),
                                   display_.shading.sine_table.end());
    return grid_calls_.render_sun(state_.work_grid_file, display_.shading_file, state_.bitmap_file,
                                  in, sun, sines);
  }
  if (renders_through_colour_table(ColourMap(), histogram_.colours))
    return grid_calls_.render_colour_table(state_.work_grid_file, state_.bitmap_file, in);
  return grid_calls_.render_palette(state_.work_grid_file, state_.bitmap_file, in);
}

// ---- Dropped files ----

void GridViewer::drop_files(const QStringList& files) {
  try {
    for (const QString& file : files) {
      if (!dropped_file_taken(file.toStdString())) continue;
      setGridfile(file);
      QString name = gridfile();
      if (!name.isEmpty()) {
        emit GridFileChanged(name);
        bool reload = true;
        LoadGrid(reload);
      }
      return;
    }
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while loading the grid file: ") +
                                  e.what());
  }
}

}  // namespace qelgrid::viewer
