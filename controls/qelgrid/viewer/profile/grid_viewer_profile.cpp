// The profile along a line drawn over the picture: the end of the line's drawing, the
// graph of the work grid's values sampled along it, or for a colour image a strip of the
// image turned so that the line runs across its middle from left to right.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/axis_steps.h"
#include "base/pattern_format.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"
#include "qelgrid/viewer/display/view_buffers.h"
#include "qelgrid/viewer/profile/profile_views.h"
#include "qelplot/grapher.h"
#include "raster/raster_picture.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>
#include <exception>

namespace qelgrid::viewer {

namespace {

constexpr int kStatusPanels = 7;
constexpr int32_t kMostAxisSteps = 8;

std::string four_decimals(double v) { return kestrine::base::format_pattern(v, "0.0000"); }

}  // namespace

void GridViewer::set_status_panel(int panel, const std::string& text) {
  if (panel < 1 || panel > kStatusPanels) return;
  state_.status_panels[static_cast<size_t>(panel - 1)] = text;
  if (auto* label =
          StatusBar_coords->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel)))
    label->setText(QString::fromStdString(text));
}

void GridViewer::finish_line_drag(enmCursorMode& mode, int32_t x, int32_t y) {
  if (!cursor_.line_in_progress) {
    mode = CursorModeSelect;
    cursor_.select_drag = false;
    cursor_.drag_moved = false;
    return;
  }
  cursor_.line_in_progress = false;
  cursor_.drag_box_px[1] = static_cast<float>(x);
  cursor_.drag_box_px[3] = static_cast<float>(y);
  const DisplayLimits& w = state_.display_window;
  cursor_.position[0] = x * state_.units_per_pixel + w[0];
  cursor_.position[1] = w[3] - y * state_.units_per_pixel;
  cursor_.drag_box_grid[1] = cursor_.position[0];
  cursor_.drag_box_grid[3] = cursor_.position[1];
  if (mode == CursorModeDigitise) {
    // The not-XOR pen: a segment drawn there before disappears.
    const std::array<float, 4> b = cursor_.drag_box_px;
    const int pen = cursor_.picture_pen_width;
    draw_cursor_shape(display_.buffers.picture(), [&](QPainter& p) {
      p.setPen(QPen(Qt::black, pen));
      p.drawLine(QPointF(b[0], b[2]), QPointF(b[1], b[3]));
    });
    Picture_grid->update();
    return;
  }
  cursor_.picture_pen_width = DrawWidth();
  if (mode != CursorModeProfile) return;

  // The panel covers the bottom of the grid picture.
  const QRect panel(Picture_grid->x(), Picture_grid->height() - Graph_profile->height(),
                    width() - Toolbar_Fennick->width(), Graph_profile->height());
  Graph_profile->setGeometry(panel);
  Picture_profile->setGeometry(panel);
  setup_profile_line();
  if (profile_.line.vertex_count >= 1) {
    draw_profile();
    profile_line_to_pixels();
    profile_.shown = true;
    profile_.drag_end = 0;
  }
}

void GridViewer::setup_profile_line() {
  try {
    viewer::setup_profile_line(profile_.line, cursor_.drag_box_grid, profile_.drag_end);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while displaying the grid profile: ") + e.what());
    profile_.line.vertex_count = 0;
  }
}

void GridViewer::draw_profile() {
  for (int panel = 1; panel <= kStatusPanels; ++panel) set_status_panel(panel, "");
  if (profile_.line.vertex_count <= 0) return;
  // Drawing the profile ends quietly at any failure; what was drawn before stays.
  kestrine::debuglog::ignore_failure(
      "a profile that cannot be drawn leaves the panel as it was",
      [&] { state_.is_picture ? draw_image_strip() : draw_grid_profile(); });
}

void GridViewer::close_profile_view() {
  profile_.shown = false;
  profile_.drag_end = 0;
  Graph_profile->hide();
  Picture_profile->hide();
}

void GridViewer::draw_grid_profile() {
  const double dx = state_.DHDR[4];
  auto samples = profile_sample_positions(profile_.line, dx, state_.IHDR[7]);
  if (!samples) {
    // Too long to sample: no graph of an earlier line may stay as if it were this one's.
    Graph_profile->hide();
    return;
  }
  grid_calls_.cell_values(state_.work_grid_file, state_.IHDR, state_.DHDR, samples->x, samples->y,
                          samples->value);
  profile_.samples = std::move(*samples);
  const std::vector<float>& values = profile_.samples.value;
  const ProfileStatistics stats = profile_statistics(values);
  if (stats.count > 0) {
    set_status_panel(1, four_decimals(stats.mean()));
    set_status_panel(2, four_decimals(stats.minimum));
    set_status_panel(3, four_decimals(stats.maximum));
  }

  Graph_profile->setTitle(QString());
  Graph_profile->setDataNull(-1.0e32);
  Graph_profile->setXAxisType(qel::chart::linear);
  Graph_profile->setYAxisType(qel::chart::linear);
  Graph_profile->setPlotPoints(false);
  Graph_profile->RegisterData(profile_graph_data(values, dx));
  float step = 1, low = 0, high = 0;
  kestrine::base::nice_tick_step(0, static_cast<float>(values.size() * dx), kMostAxisSteps, step,
                                 low, high);
  Graph_profile->setXAxisMin(low);
  Graph_profile->setXAxisMax(high);
  Graph_profile->setXTickInterval(step);
  // Without a value the y axis keeps the x axis's limits: nothing is plotted then.
  if (const auto range = profile_value_range(stats))
    kestrine::base::nice_tick_step((*range)[0], (*range)[1], kMostAxisSteps, step, low, high);
  Graph_profile->setYAxisMin(low);
  Graph_profile->setYAxisMax(high);
  Graph_profile->setYTickInterval(step);
  Picture_profile->hide();
  Graph_profile->DisplayChart();
  Graph_profile->RefreshGraph(0);
  Graph_profile->show();
  Graph_profile->raise();
}

void GridViewer::draw_image_strip() {
  const int w = Picture_profile->width(), h = Picture_profile->height();
  profile_.picture = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  profile_.picture.fill(Qt::white);
  Graph_profile->hide();
  Picture_profile->show();
  Picture_profile->raise();
  Picture_profile->update();

  const double rotation = strip_rotation(profile_.line);
  profile_.line.azimuth = rotation + 90;
  const kestrine::raster::TurnedPicture turned =
      kestrine::raster::load_turned_picture_file(state_.bitmap_file, rotation);
  const StripGrid grid{state_.DHDR[0], state_.DHDR[2], state_.DHDR[4], state_.DHDR[5],
                       state_.IHDR[8]};
  const std::array<double, 4> source =
      strip_source_rectangle(profile_.line, w, h, turned.width, turned.height, rotation, grid);
  {
    QPainter p(&profile_.picture);
    p.drawImage(QRectF(0, 0, w, h), turned.picture,
                QRectF(source[0], source[1], source[2] - source[0], source[3] - source[1]));
  }
  // The line itself across the middle, visible over any picture.
  draw_cursor_shape(profile_.picture, [&](QPainter& p) {
    p.setPen(QPen(Qt::black, profile_strip_pen_width, Qt::SolidLine));
    p.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));
  });
  Picture_profile->update();
  profile_.marker_shown = false;
}

ProfilePoint GridViewer::profile_pixel_to_grid(double px, double py) const {
  return viewer::profile_pixel_to_grid(profile_.line, px, py, Picture_profile->width(),
                                       Picture_profile->height());
}

void GridViewer::profile_line_to_pixels() {
  const std::array<double, 4> px = viewer::profile_line_to_pixels(
      profile_.line, state_.display_window, state_.units_per_pixel, state_.picture_height_px);
  cursor_.rubber_band = px;
  profile_.line_px = px;
}

}  // namespace qelgrid::viewer
