// The measure and profile line: two clicks draw it, the status bar showing its length and
// azimuth between them; with a profile shown, the mouse over the line shows where it is on
// the profile, and a press on an end or the middle drags that end or the whole line, after
// which the profile is drawn again. A zoom or pan that keeps the profile draws the line at
// its new place when the button goes up.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/pattern_format.h"
#include "qelgrid/viewer/cursor/cursor_pointers.h"
#include "qelgrid/viewer/display/view_buffers.h"
#include "qelgrid/viewer/profile/profile_views.h"
#include "qelplot/grapher.h"

#include <QPainter>

#include <cmath>

namespace qelgrid::viewer {

namespace {

using kestrine::base::format_pattern;

// The position line on the profile graph: pure blue (red in the low byte), two wide.
constexpr qint32 kPositionLineColour = 0xFF0000;
constexpr qint32 kPositionLineWidth = 2;

void draw_marker_square(QImage& strip, const std::array<float, 2>& centre) {
  if (strip.isNull()) return;
  const double half = profile_marker_size / 2;
  draw_cursor_shape(strip, [&](QPainter& p) {
    p.setPen(QPen(Qt::black, profile_strip_pen_width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(
        QRectF(centre[0] - half, centre[1] - half, profile_marker_size, profile_marker_size));
  });
}

}  // namespace

void GridViewer::start_line(int32_t x, int32_t y) {
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  cursor_.drag_box_px = {fx, fx, fy, fy};
  cursor_from_pixel(x, y);
  const double cx = cursor_.position[0], cy = cursor_.position[1];
  cursor_.drag_box_grid = {cx, cx, cy, cy};
  cursor_.line_in_progress = true;
  cursor_.drawn_line = {};
  set_status_panel(4, format_pattern(cx, "0.0"));
  set_status_panel(5, format_pattern(cy, "0.0"));
  set_status_panel(6, "0");
  set_status_panel(7, "0");
}

void GridViewer::draw_profile_line_mark() {
  draw_rubber_band(1, profile_.line_px, 0);
  cursor_.profile_line_drawn_at = display_.buffers.picture_generation();
}

void GridViewer::erase_profile_line_mark() {
  if (cursor_.profile_line_drawn_at == display_.buffers.picture_generation()) {
    erase_rubber_band(1, profile_.line_px, 0);
  } else {
    // The picture was drawn again since: drawing the line now would put it back.
    cursor_.rubber_band_kind = 1;
    cursor_.unset_rubber_band();
  }
  cursor_.profile_line_drawn_at = -1;
}

void GridViewer::line_mouse_down(int32_t x, int32_t y) {
  GridViewerState& s = state_;
  // The second click ends the line.
  if (cursor_.line_in_progress) {
    finish_line_drag(cursor_.mode, x, y);
    profile_.line_px = cursor_.rubber_band;
    cursor_.profile_line_drawn_at = display_.buffers.picture_generation();
    cursor_.rubber_band_kind = 0;
    cursor_.rubber_band[0] = x;
    cursor_.rubber_band[1] = y;
    return;
  }
  if (profile_.shown && cursor_.mode == CursorModeProfile) {
    const ProfileLineHit hit = hit_test_profile_line(profile_.line, cursor_.position[0],
                                                     cursor_.position[1], s.units_per_pixel);
    profile_.drag_end = hit.hit;
    if (hit.hit > 0) {
      cursor_.drag_last_px = {x, y};
      erase_rubber_band(0, cursor_.rubber_band, 0);
      profile_line_to_pixels();
    }
  }
  // The crosses at the ends of the last line.
  erase_rubber_band(0, profile_.line_px, 0);
  erase_rubber_band(0, profile_.line_px, 2);
  if (profile_.shown && profile_.drag_end > 0) {
    cursor_.line_in_progress = true;
    const ProfileLine& l = profile_.line;
    cursor_.drag_box_grid = {l.vertex_x[0], l.vertex_x[1], l.vertex_y[0], l.vertex_y[1]};
    cursor_.rubber_band_kind = 1;
    cursor_.rubber_band = profile_.line_px;
    return;
  }
  // A new line; a profile on view stays until it is finished.
  erase_profile_line_mark();
  start_line(x, y);
  cursor_.rubber_band = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(x),
                         static_cast<double>(y)};
}

void GridViewer::line_mouse_move(int32_t button, int32_t x, int32_t y) {
  GridViewerState& s = state_;
  if (cursor_.line_in_progress && profile_.drag_end > 0) {
    const int32_t dx = x - cursor_.drag_last_px[0], dy = y - cursor_.drag_last_px[1];
    if (dx == 0 && dy == 0) return;
    erase_profile_line_mark();
    cursor_.drag_last_px = {x, y};
    const double gx = dx * s.units_per_pixel, gy = -dy * s.units_per_pixel;
    std::array<double, 4>& px = profile_.line_px;
    LineEnds& g = cursor_.drag_box_grid;
    if (profile_.drag_end != 2) {
      px[0] += dx;
      px[1] += dy;
      g[0] += gx;
      g[2] += gy;
    }
    if (profile_.drag_end != 1) {
      px[2] += dx;
      px[3] += dy;
      g[1] += gx;
      g[3] += gy;
    }
    draw_profile_line_mark();
    return;
  }
  if (cursor_.line_in_progress) {
    cursor_.drag_box_px[1] = static_cast<float>(x);
    cursor_.drag_box_px[3] = static_cast<float>(y);
    LineEnds& g = cursor_.drag_box_grid;
    g[1] = cursor_.position[0];
    g[3] = cursor_.position[1];
    cursor_.drawn_line = line_geometry(g[0], g[2], g[1], g[3]);
    set_status_panel(6, format_pattern(cursor_.drawn_line.length, "0.0"));
    set_status_panel(7, format_pattern(cursor_.drawn_line.azimuth, "0.0"));
  }
  if (cursor_.mode == CursorModeProfile && profile_.shown && !cursor_.line_in_progress) {
    const ProfileLineHit hit = hit_test_profile_line(profile_.line, cursor_.position[0],
                                                     cursor_.position[1], s.units_per_pixel);
    switch (hit.hit) {
      case ProfileHitFirstEnd:
      case ProfileHitSecondEnd:
        Picture_grid->setCursor(Qt::SizeHorCursor);
        break;
      case ProfileHitMiddle:
        Picture_grid->setCursor(Qt::SizeAllCursor);
        break;
      default:
        Picture_grid->setCursor(named_pointer(pointer_name_for_mode(CursorModeProfile)));
        break;
    }
    show_profile_position(hit);
  }
  // With no button held the dispatch moves the rubber band itself.
  if (button != 0) move_rubber_band(x, y);
}

void GridViewer::show_profile_position(const ProfileLineHit& hit) {
  GridViewerState& s = state_;
  const ProfileLine& line = profile_.line;
  if (line.vertex_count != 2 || !(line.length > 0)) return;
  const bool over_span = hit.along > 0 && hit.along < line.length;
  if (s.is_picture) {
    if (profile_.marker_shown) {
      draw_marker_square(profile_.picture, cursor_.profile_marker_px);
      profile_.marker_shown = false;
    }
    const double w = Picture_profile->width(), h = Picture_profile->height();
    cursor_.profile_marker_px = profile_marker_centre(hit.along, hit.across, line.length, w, h);
    const float my = cursor_.profile_marker_px[1];
    if (over_span && my > 0 && my < h) {
      draw_marker_square(profile_.picture, cursor_.profile_marker_px);
      profile_.marker_shown = true;
    }
    Picture_profile->update();
  } else if (over_span && std::fabs(hit.across) < profile_hit_band_pixels * s.units_per_pixel) {
    Graph_profile->ClearSavedGraphics();
    Graph_profile->DrawLine(hit.along, Graph_profile->YAxisMin(), hit.along,
                            Graph_profile->YAxisMax(), kPositionLineColour, kPositionLineWidth);
    Graph_profile->RefreshGraph(0);
  }
}

void GridViewer::profile_mouse_up(int32_t x, int32_t y) {
  if (cursor_.mode != CursorModeProfile) {
    // A zoom, pan or click that kept the profile: the line at its pixels in the window now.
    erase_profile_line_mark();
    profile_line_to_pixels();
    draw_profile_line_mark();
    cursor_.rubber_band_kind = 0;
    return;
  }
  if (!cursor_.line_in_progress || profile_.drag_end <= 0) return;
  // The end of a drag of the line: the profile along it where it now lies.
  cursor_.line_in_progress = false;
  cursor_.rubber_band_kind = 0;
  setup_profile_line();
  if (profile_.line.vertex_count <= 0) return;
  draw_profile();
  profile_line_to_pixels();
  profile_.drag_end = 0;
  draw_rubber_band(0, profile_.line_px, 0);
  draw_rubber_band(0, profile_.line_px, 2);
  cursor_.rubber_band[0] = x;
  cursor_.rubber_band[1] = y;
  draw_rubber_band(0, cursor_.rubber_band, 0);
}

}  // namespace qelgrid::viewer
