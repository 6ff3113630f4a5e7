// The zoom box and click, the pan and the overview pan: the steps the cursor modes hand a
// press, move and release on to in zoom in, zoom out and pan mode, in the select mode's
// drags (left zooms in, right pans) and with the middle button on a zoomed view.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/cursor/cursor_pointers.h"
#include "qelgrid/viewer/cursor/zoom_pan_steps.h"
#include "qelgrid/viewer/display/view_buffers.h"

#include <QCursor>
#include <QPainter>

#include <cmath>
#include <optional>

namespace qelgrid::viewer {

namespace {

// The width of the pen of the zoom box's first move and of the overview rectangle.
constexpr int32_t kDragPenWidth = 2;

bool zoom_mode(int32_t mode) { return mode == CursorModeZoomin || mode == CursorModeZoomout; }

}  // namespace

// ---- Zoom box and pan ----

void GridViewer::start_drag(int32_t mode, int32_t button, int32_t x, int32_t y) {
  GridViewerState& s = state_;
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  cursor_.drag_box_px = {fx, fx, fy, fy};
  const bool select = mode == CursorModeSelect;
  if (select && (button == 1 || button == 2)) {
    cursor_.select_drag = true;
    cursor_.select_drag_button = button;
  }
  cursor_.drag_moved = false;
  cursor_.pan_view_stale = false;
  const DisplayLimits& w = s.display_window;
  if ((select && button == 1) || zoom_mode(mode)) {
    const double gx = x * s.units_per_pixel + w[0], gy = w[3] - y * s.units_per_pixel;
    cursor_.drag_box_grid = {gx, gx, gy, gy};
  } else if (mode == CursorModepan || (select && button == 2)) {
    // A pan keeps the window it started from.
    cursor_.drag_box_grid = w;
  }
  if (zoom_mode(mode)) {
    cursor_.rubber_band_kind = 2;
    cursor_.rubber_band[2] = x;
    cursor_.rubber_band[3] = y;
  } else if (mode == CursorModepan) {
    cursor_.rubber_band_kind = 0;
    cursor_.rubber_band[0] = x;
    cursor_.rubber_band[1] = y;
    Picture_grid->setCursor(named_pointer(pointer_name_for_mode(CursorModepan)));
  }
}

void GridViewer::drag_move(int32_t /*button*/, int32_t x, int32_t y) {
  GridViewerState& s = state_;
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (fx == cursor_.drag_box_px[1] && fy == cursor_.drag_box_px[3]) return;
  // The first move of a select-mode drag decides what it is.
  if (cursor_.select_drag && !cursor_.drag_moved) {
    if (cursor_.select_drag_button == 1) {
      cursor_.mode = CursorModeZoomin;
      cursor_.rubber_band_kind = 2;
      cursor_.rubber_band[2] = cursor_.rubber_band[0];
      cursor_.rubber_band[3] = cursor_.rubber_band[1];
    } else if (cursor_.select_drag_button == 2) {
      cursor_.mode = CursorModepan;
      cursor_.rubber_band_kind = 0;
    }
  }
  const enmCursorMode mode = cursor_.mode;
  if (zoom_mode(mode)) {
    if (!cursor_.drag_moved) {
      cursor_.picture_pen_width = kDragPenWidth;
      Picture_grid->setCursor(named_pointer(pointer_name_for_mode(mode)));
      cursor_.drag_moved = true;
    }
    cursor_.drag_box_px[1] = fx;
    cursor_.drag_box_px[3] = fy;
  } else if (mode == CursorModepan) {
    cursor_.drag_box_px[1] = fx;
    cursor_.drag_box_px[3] = fy;
    s.display_window =
        panned_window(cursor_.drag_box_grid, cursor_.drag_box_px[1] - cursor_.drag_box_px[0],
                      cursor_.drag_box_px[3] - cursor_.drag_box_px[2], s.units_per_pixel);
    // The image follows the mouse from the second move on; the overlay waits for the end.
    if (cursor_.drag_moved) {
      fit_window_to_picture_aspect();
      draw_view_image();
      cursor_.pan_view_stale = false;
    } else {
      Picture_grid->setCursor(named_pointer(pointer_name_for_mode(CursorModepan)));
      cursor_.drag_moved = true;
      cursor_.pan_view_stale = true;
    }
  }
  move_rubber_band(x, y);
}

void GridViewer::zoom_end(int32_t x, int32_t y) {
  GridViewerState& s = state_;
  const float w = cursor_.drag_box_px[1] - cursor_.drag_box_px[0];
  const float h = cursor_.drag_box_px[3] - cursor_.drag_box_px[2];
  // The box as the last move drew it goes: drawn once more, it disappears.
  if (cursor_.drag_moved && cursor_.rubber_band_kind == 2) {
    erase_rubber_band(2, cursor_.rubber_band, 0);
    cursor_.rubber_band_kind = 0;
  }
  cursor_.drag_box_px[1] = static_cast<float>(x);
  cursor_.drag_box_px[3] = static_cast<float>(y);
  LineEnds& g = cursor_.drag_box_grid;
  g[1] = cursor_.position[0];
  g[3] = cursor_.position[1];
  ZoomEnd end;
  end.zoom_in = cursor_.mode == CursorModeZoomin;
  end.select_drag = cursor_.select_drag;
  end.zoom = s.zoom_scale;
  end.box_width_px = w;
  end.box_height_px = h;
  end.box_width = std::fabs(g[1] - g[0]);
  end.box_height = std::fabs(g[3] - g[2]);
  end.window_width = s.display_window[1] - s.display_window[0];
  end.window_height = s.display_window[3] - s.display_window[2];
  std::optional<double> zoom = zoom_end_scale(end);
  if (!zoom) return;
  set_zoom_window(*zoom, (g[0] + g[1]) / 2, (g[2] + g[3]) / 2);
}

void GridViewer::pan_end(int32_t /*x*/, int32_t /*y*/) {
  // The cross goes before the overlay is copied over it.
  if (!profile_.shown) erase_rubber_band(cursor_.rubber_band_kind, cursor_.rubber_band, 0);
  // A pan of one move shifted the window without drawing it.
  if (cursor_.pan_view_stale) {
    fit_window_to_picture_aspect();
    draw_view_image();
    cursor_.pan_view_stale = false;
  }
  redraw_overlay_graphics();
}

// ---- Overview pan ----

void GridViewer::move_system_pointer(int32_t dx, int32_t dy) {
  QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
}

void GridViewer::overview_pan_start(bool from_mouse, int32_t /*button*/, int32_t x, int32_t y) {
  GridViewerState& s = state_;
  const DisplayLimits former = s.display_window;
  const DisplayLimits& full = s.full_view_window;
  s.view_centre_x = (former[0] + former[1]) / 2;
  s.view_centre_y = (former[2] + former[3]) / 2;
  const OverviewStart start = overview_start(former, full, s.picture_width_px, s.picture_height_px);
  // Only the user's own press moves the pointer; a replay leaves it where it is.
  if (from_mouse) move_system_pointer(start.px - x, start.py - y);
  cursor_.overview_saved_zoom = s.zoom_scale;
  cursor_.overview_saved_scale = s.units_per_pixel;
  cursor_.overview_last_px = {start.px, start.py};
  cursor_.overview_rect_size = start.rect_size;
  s.zoom_scale = 1;
  s.display_window = full;
  fit_window_to_picture_aspect();
  repaint_picture();
  cursor_.drag_box_px = overview_rectangle(former, full, s.units_per_pixel, start.rect_size);
  cursor_.mode = CursorOverViewPan;
  cursor_.drag_moved = false;
  cursor_.picture_pen_width = kDragPenWidth;
  Picture_grid->setCursor(named_pointer(pointer_name_for_mode(CursorModepan)));
  paint_overview_rectangle();
}

void GridViewer::paint_overview_rectangle() {
  const std::array<float, 4> b = cursor_.drag_box_px;
  QImage& picture = display_.buffers.picture();
  if (picture.isNull()) return;
  draw_cursor_shape(picture, [&](QPainter& p) {
    p.setPen(QPen(Qt::black, kDragPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(b[0], b[2]), QPointF(b[1], b[3])).normalized());
  });
  Picture_grid->update();
}

void GridViewer::overview_rectangle_move(int32_t x, int32_t y) {
  CursorState& c = cursor_;
  const int32_t dx = x - c.overview_last_px[0], dy = y - c.overview_last_px[1];
  if (dx == 0 && dy == 0) return;
  paint_overview_rectangle();
  std::array<float, 4>& b = cursor_.drag_box_px;
  b[0] += static_cast<float>(dx);
  b[1] += static_cast<float>(dx);
  b[2] += static_cast<float>(dy);
  b[3] += static_cast<float>(dy);
  paint_overview_rectangle();
  c.overview_last_px = {x, y};
  cursor_.drag_moved = true;
}

void GridViewer::overview_pan_end(int32_t /*x*/, int32_t /*y*/) {
  GridViewerState& s = state_;
  const std::array<double, 2> centre =
      overview_end_centre(cursor_.drag_box_px, s.full_view_window, s.units_per_pixel);
  // The former scale first: the zoom window is measured in it.
  s.units_per_pixel = cursor_.overview_saved_scale;
  double zoom = cursor_.overview_saved_zoom;
  set_zoom_window(zoom, centre[0], centre[1]);
}

}  // namespace qelgrid::viewer
