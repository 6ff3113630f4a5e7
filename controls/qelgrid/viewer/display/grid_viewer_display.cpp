// The viewer's display: drawing the view through the off-screen buffers, the two timers,
// the double click's return to the full view and the layout of the panels.
#include "qelgrid/viewer/grid_viewer.h"

#include "debuglog/ignore_failure.h"
#include "desktop/desktop.h"
#include "qelgrid/viewer/display/view_geometry.h"
#include "qelgrid/viewer/panels/panel_layout.h"
#include "qelplot/grapher.h"

#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <system_error>

namespace qelgrid::viewer {

namespace {

double twips_per_pixel() {
  return kestrine::desktop::twips_per_pixel(kestrine::desktop::current_screen().info().dpi_x);
}

int32_t to_twips(int pixels) {
  return static_cast<int32_t>(std::lround(pixels * twips_per_pixel()));
}
int to_pixels(int32_t twips) { return static_cast<int>(std::lround(twips / twips_per_pixel())); }

TwipRect twip_rect(const QWidget* w) {
  return {to_twips(w->x()), to_twips(w->y()), to_twips(w->width()), to_twips(w->height())};
}

void place(QWidget* w, const TwipRect& r) {
  w->setGeometry(to_pixels(r.left), to_pixels(r.top), to_pixels(r.width), to_pixels(r.height));
}

bool file_exists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

}  // namespace

// ---- Timers ----

void GridViewer::set_timer_clock(std::function<int64_t()> clock) {
  display_.timer_clock = std::move(clock);
}

void GridViewer::start_timer(OneShotDelay& delay, QTimer* timer) {
  delay.start(display_.now_ms());
  timer->start();
}

void GridViewer::stop_timer(OneShotDelay& delay, QTimer* timer) {
  delay.stop();
  timer->stop();
}

void GridViewer::run_due_timers() {
  const int64_t now = display_.now_ms();
  if (display_.resize_delay.tick(now)) {
    Timer_resize->stop();
    layout_viewer();
  }
  if (display_.repaint_delay.tick(now)) {
    Timer_repaint->stop();
    display_.buffers.copy_overlay_to_picture();
    Picture_grid->update();
  }
  // A Qt timer that woke before its delay was due waits out the rest.
  if (display_.resize_delay.active() && !Timer_resize->isActive()) Timer_resize->start(1);
  if (display_.repaint_delay.active() && !Timer_repaint->isActive()) Timer_repaint->start(1);
}

void GridViewer::control_paint_requested() {
  const QSize twips = size_in_twips();
  if (twips.width() == display_.recorded_width && twips.height() == display_.recorded_height)
    repaint_picture();
  else
    start_timer(display_.resize_delay, Timer_resize);
}

void GridViewer::picture_paint_requested() { start_timer(display_.repaint_delay, Timer_repaint); }

// ---- Drawing ----

void GridViewer::draw_view_image() {
  QCoreApplication::processEvents();
  if (!profile_.shown) {
    cursor_.rubber_band_kind = 0;
    cursor_.unset_rubber_band();
    profile_.unset_line_px();
  }
  if (!state_.DoUpdates) return;
  kestrine::debuglog::ignore_failure("a view that cannot be drawn keeps the last one", [&] {
    if (!file_exists(state_.bitmap_file) || display_.image.isNull()) return;
    const std::optional<ViewDrawPlan> plan = plan_view_image(state_);
    if (!plan) return;
    display_.buffers.draw_view(display_.image, state_.IHDR[8], *plan, state_.picture_width_px,
                               state_.picture_height_px);
    Picture_grid->update();
    reset_overlay_buffer();
  });
}

void GridViewer::reset_overlay_buffer() {
  stop_timer(display_.repaint_delay, Timer_repaint);
  display_.buffers.reset_overlay(state_.picture_width_px, state_.picture_height_px);
}

void GridViewer::repaint_picture() {
  const QSize twips = size_in_twips();
  if (twips.width() == display_.recorded_width && twips.height() == display_.recorded_height) {
    draw_view_image();
    redraw_overlay_graphics();
  } else {
    layout_viewer();
  }
}

void GridViewer::release_display_buffers() { display_.buffers.release(); }

// ---- Window and scale ----

void GridViewer::set_picture_layout_using_grid_limits(std::vector<double>& newGridLimits) {
  layout_full_view(state_, newGridLimits, Picture_grid->width(), Picture_grid->height());
}

void GridViewer::fit_window_to_picture_aspect() { viewer::fit_window_to_picture_aspect(state_); }

void GridViewer::zoom_to_full_view() {
  if (!state_.grid_loaded || state_.action_in_progress) return;
  state_.action_in_progress = true;
  kestrine::debuglog::ignore_failure("the double click's view is left as it got", [&] {
    std::vector<double> limits(state_.full_view_window.begin(), state_.full_view_window.end());
    state_.zoom_scale = 0;
    set_picture_layout_using_grid_limits(limits);
    const DisplayLimits& w = state_.display_window;
    state_.view_centre_x = (w[0] + w[1]) / 2;
    state_.view_centre_y = (w[2] + w[3]) / 2;
    repaint_picture();
  });
  cursor_.mode = CursorModeSelect;
  cursor_.select_drag = false;
  state_.action_in_progress = false;
}

void GridViewer::picture_double_click() {
  if (handler_busy_ || TimerMouseUp->isActive()) return;
  handler_busy_ = true;
  if (state_.grid_loaded && cursor_.mode == CursorModeSelect) {
    zoom_to_full_view();
    const DisplayLimits& w = state_.display_window;
    emit ViewerEventActionD(MouseDblClick, 0, state_.zoom_scale, state_.view_centre_x,
                            state_.view_centre_y, 0.0f, w[0], w[1], w[2], w[3]);
  }
  state_.action_in_progress = false;
  handler_busy_ = false;
}

// ---- Layout ----

void GridViewer::layout_viewer() {
  const QSize twips = size_in_twips();
  if (twips.width() == display_.recorded_width && twips.height() == display_.recorded_height)
    return;

  // The tool bar keeps to the left edge and the status bar to the bottom edge.
  const int status_px = StatusBar_coords->sizeHint().height();
  const int toolbar_px = Toolbar_Fennick->isVisible() ? Toolbar_Fennick->sizeHint().width() : 0;
  Toolbar_Fennick->setGeometry(0, 0, toolbar_px, height() - status_px);
  StatusBar_coords->setGeometry(0, height() - status_px, width(), status_px);

  PanelLayoutInput in;
  in.control_width = twips.width();
  in.control_height = twips.height();
  in.toolbar_width = to_twips(Toolbar_Fennick->width());
  in.toolbar_height = to_twips(Toolbar_Fennick->height());
  in.status_bar_height = to_twips(status_px);
  in.progress_bar_height = to_twips(ProgressBar->height());
  in.details_form_width = to_twips(Frame_details_resize->width());
  in.details_form_height = to_twips(Frame_details_resize->height());
  in.colour_table_height = to_twips(Frame_colour_table->height());
  in.profile_graph_height = to_twips(Graph_profile->height());
  in.histogram_width = to_twips(Frame_histogram->width());
  in.histogram_height = to_twips(Frame_histogram->height());
  in.picture = twip_rect(Picture_grid);
  const PanelLayout out = layout_viewer_panels(in);

  if (out.picture) {
    place(Picture_grid, *out.picture);
    if (state_.units_per_pixel > 0)
      follow_picture_resize(state_, out.picture->width / twips_per_pixel(),
                            out.picture->height / twips_per_pixel());
  }
  place(ProgressBar, out.progress_bar);
  place(Frame_details, out.details);
  place(Frame_details_resize, out.details_form);
  place(Frame_colour_table, out.colour_table);
  if (auto* done = Frame_colour_table->findChild<QWidget*>(QStringLiteral("Command_colour_table")))
    done->move(to_pixels(out.colour_table_done_left), done->y());
  place(Graph_profile, out.profile);
  place(Picture_profile, out.profile);
  if (profile_.shown && !state_.is_picture) {
    Graph_profile->DisplayChart();
    Graph_profile->RefreshGraph(0);
  }
  place(Frame_histogram, out.histogram);
  if (out.histogram_graph) {
    place(qzgraph_histogram, *out.histogram_graph);
    if (auto* row = Frame_histogram->findChild<QWidget*>(QStringLiteral("Frame_histo_left")))
      row->move(row->x(), to_pixels(*out.histogram_controls_top));
  }
  display_.recorded_width = twips.width();
  display_.recorded_height = twips.height();

  if (state_.grid_loaded) {
    // The full view comes from the grid itself each time, so that a margin added for an
    // earlier picture shape never stays behind.
    std::vector<double> extent = grid_cell_edge_extent(state_);
    set_picture_layout_using_grid_limits(extent);
    fit_window_to_picture_aspect();
    release_display_buffers();
    stop_timer(display_.repaint_delay, Timer_repaint);
    display_.buffers.clear_picture(state_.picture_width_px, state_.picture_height_px);
    Picture_grid->update();
    if (!state_.bitmap_file.empty()) {
      repaint_picture();
    } else {
      bool reload = false;
      LoadGrid(reload);
    }
  }
  QCoreApplication::processEvents();
}

}  // namespace qelgrid::viewer
