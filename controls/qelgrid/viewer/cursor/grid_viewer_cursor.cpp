// The cursor modes behind the tool bar and the picture's mouse: the mode change, the three
// dispatch operations with their guards, the not-XOR rubber band, the status bar's
// read-outs and the sun direction picked by a shifted click.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/numbers.h"
#include "base/pattern_format.h"
#include "base/scoped_flag.h"
#include "debuglog/ignore_failure.h"
#include "qelgrid/viewer/cursor/cursor_pointers.h"
#include "qelgrid/viewer/cursor/sun_direction.h"
#include "qelgrid/viewer/cursor/toolbar_keys.h"
#include "qelplot/grapher.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolBar>

namespace qelgrid::viewer {

namespace {

using kestrine::base::round_half_even_to_int32;

// The rubber band is drawn three pixels wide; its cross has arms of ten pixels.
constexpr int32_t kRubberBandPenWidth = 3;
constexpr double kCrossArm = 10;

using kestrine::base::format_pattern;

bool line_mode(enmCursorMode mode) {
  return mode == CursorModeMeasure || mode == CursorModeProfile;
}

}  // namespace

// ---- The picture's handlers ----

void GridViewer::picture_mouse_down(qint16 button, qint16 shift, float x, float y) {
  if (handler_busy_ || TimerMouseUp->isActive()) return;
  const kestrine::base::ScopedFlag guard(handler_busy_);
  // Shift alone on a shaded data grid makes the press a pick of the sun direction.
  if (shift == 1 && SunIlluminated() && !state_.is_picture)
    button = static_cast<qint16>(button + 10);
  cursor_mouse_down(true, button, round_half_even_to_int32(x), round_half_even_to_int32(y));
  const DisplayLimits& w = state_.display_window;
  emit ViewerEventActionD(MouseDown, button, state_.zoom_scale, cursor_.position[0],
                          cursor_.position[1], cursor_.value, w[0], w[1], w[2], w[3]);
}

void GridViewer::picture_mouse_move(qint16 button, qint16 /*shift*/, float x, float y) {
  if (handler_busy_ || TimerMouseUp->isActive()) return;
  const kestrine::base::ScopedFlag guard(handler_busy_);
  cursor_mouse_move(true, button, round_half_even_to_int32(x), round_half_even_to_int32(y));
  const DisplayLimits& w = state_.display_window;
  emit ViewerEventActionD(MouseMove, button, state_.zoom_scale, cursor_.position[0],
                          cursor_.position[1], 0.0f, w[0], w[1], w[2], w[3]);
}

void GridViewer::picture_mouse_up(qint16 button, qint16 /*shift*/, float x, float y) {
  if (handler_busy_ || TimerMouseUp->isActive()) return;
  const kestrine::base::ScopedFlag guard(handler_busy_);
  cursor_mouse_up(true, button, round_half_even_to_int32(x), round_half_even_to_int32(y));
  const DisplayLimits& w = state_.display_window;
  emit ViewerEventActionD(MouseUp, button, state_.zoom_scale, cursor_.position[0],
                          cursor_.position[1], 0.0f, w[0], w[1], w[2], w[3]);
  // A select-mode drag or an overview pan ends with this release, a profile shown or not.
  if (cursor_.select_drag || cursor_.mode == CursorOverViewPan) {
    cursor_.mode = CursorModeSelect;
    cursor_.select_drag = false;
    Picture_grid->setCursor(Qt::CrossCursor);
  }
  cursor_.drag_moved = false;
  if (!cursor_.line_in_progress) cursor_.picture_pen_width = 1;
}

// ---- Mode change ----

void GridViewer::set_cursor_mode(bool from_user, int32_t code) {
  const bool done =
      kestrine::debuglog::ignore_failure("a mode change that fails stops where it got", [&] {
        int32_t b = code;
        // Zooming, panning and a new profile keep a profile on view.
        const bool keeps_profile = profile_.shown && (b == 4 || b == 5 || b == 6 || b == 8);
        if (!keeps_profile) {
          if (b == 7 || b == 8) erase_rubber_band(cursor_.rubber_band_kind, cursor_.rubber_band, 0);
          if (b == 8 && cursor_.mode == CursorModeMeasure) {
            erase_rubber_band(0, profile_.line_px, 0);
            erase_rubber_band(0, profile_.line_px, 2);
            erase_rubber_band(1, profile_.line_px, 0);
          }
          // A line still being drawn is dropped, not finished: its rubber band goes and
          // no profile is made of it.
          if (cursor_.line_in_progress) {
            erase_rubber_band(1, cursor_.rubber_band, 0);
            cursor_.line_in_progress = false;
          }
          cursor_.mode = CursorModeSelect;
          cursor_.drag_moved = false;
          cursor_.select_drag = false;
          profile_.shown = false;
          profile_.drag_end = 0;
          Graph_profile->hide();
          Picture_profile->hide();
          profile_.unset_line_px();
        }
        cursor_.select_drag = false;
        cursor_.drag_moved = false;
        switch (b) {
          case 1:
            if (from_user) {
              QAction* menu = Toolbar_Fennick->findChild<QAction*>(QStringLiteral("menu"));
              Toolbar_Fennick->setEnabled(false);
              if (menu && menu->isChecked()) show_popup_menu();
              if (menu) menu->setChecked(false);
              Toolbar_Fennick->setEnabled(true);
            }
            b = 3;
            break;
          case 3:
            cursor_.mode = CursorModeSelect;
            break;
          case 4:
            cursor_.mode = CursorModeZoomin;
            break;
          case 5:
            cursor_.mode = CursorModeZoomout;
            break;
          case 6:
            cursor_.mode = CursorModepan;
            break;
          case 7:
            cursor_.mode = CursorModeMeasure;
            break;
          case 8:
            cursor_.mode = CursorModeProfile;
            break;
          case 9:
            cursor_.mode = CursorModeDigitise;
            break;
          default:
            break;
        }
        apply_mode_pointer();
        show_toolbar_button(b);
      });
  if (!done) state_.action_in_progress = false;
}

void GridViewer::apply_mode_pointer() {
  if (cursor_.mode == CursorOverViewPan) return;
  const std::string_view name = pointer_name_for_mode(cursor_.mode);
  Picture_grid->setCursor(name.empty() ? QCursor(Qt::CrossCursor) : named_pointer(name));
}

void GridViewer::show_toolbar_button(int32_t code) {
  for (const ToolbarButton& t : toolbar_buttons) {
    QAction* a = Toolbar_Fennick->findChild<QAction*>(QString::fromLatin1(t.key));
    if (!a) continue;
    if (t.code == 1)
      a->setChecked(false);
    else if (t.code >= 3 && t.code <= 8)
      a->setChecked(t.code == code);
  }
  Toolbar_Fennick->update();
}

// ---- Dispatch ----

void GridViewer::run_cursor_operation(const std::function<void()>& operation) {
  state_.action_in_progress = true;
  kestrine::debuglog::ignore_failure("a cursor operation that fails ends where it stopped",
                                     operation);
  state_.action_in_progress = false;
}

void GridViewer::cursor_from_pixel(int32_t x, int32_t y) {
  const double upp = state_.units_per_pixel;
  cursor_.position = {x * upp + state_.display_window[0], state_.display_window[3] - y * upp};
}

void GridViewer::cursor_mouse_down(bool from_mouse, int32_t button, int32_t x, int32_t y) {
  if (!state_.grid_loaded || state_.action_in_progress) return;
  run_cursor_operation([&] {
    cursor_from_pixel(x, y);
    show_value_under_cursor();
    const enmCursorMode mode = cursor_.mode;
    // Only the user's own clicks pick overlay points; a replay never does.
    if (from_mouse && mode == CursorModeSelect && (button == 1 || button == 2) &&
        overlay_.list.overlay_item_count() > 0 && select_nearest_overlay_point(button, x, y))
      return;
    if (line_mode(mode)) {
      if (button == 1) line_mouse_down(x, y);
    } else if (mode == CursorModeZoomin || mode == CursorModeZoomout || mode == CursorModepan ||
               (mode == CursorModeSelect && (button == 1 || button == 2))) {
      start_drag(mode, button, x, y);
    } else if (state_.zoom_scale > 1 && button == 4) {
      overview_pan_start(from_mouse, button, x, y);
    } else if (button == 11 && SunIlluminated() && !state_.is_picture) {
      set_sun_from_click(x, y);
    }
  });
}

void GridViewer::cursor_mouse_move(bool /*from_mouse*/, int32_t button, int32_t x, int32_t y) {
  if (!state_.grid_loaded || state_.action_in_progress) return;
  run_cursor_operation([&] {
    GridViewerState& s = state_;
    cursor_from_pixel(x, y);
    if (s.coord_display_transform.active) {
      double mx = cursor_.position[0], my = cursor_.position[1];
      int32_t direction = 1;
      TransformCoordPointD(direction, mx, my);
      set_status_panel(4, format_pattern(mx, "0.0"));
      set_status_panel(5, format_pattern(my, "0.0"));
    }
    const enmCursorMode mode = cursor_.mode;
    // While the profile line is dragged the cross does not follow the mouse.
    const bool profile_drag = line_mode(mode) && cursor_.line_in_progress && profile_.drag_end > 0;
    if (line_mode(mode)) {
      line_mouse_move(button, x, y);
    } else if (mode == CursorOverViewPan) {
      overview_rectangle_move(x, y);
    } else if (cursor_.select_drag ||
               ((button == 1 || button == 2) &&
                (mode == CursorModeZoomin || mode == CursorModeZoomout || mode == CursorModepan))) {
      drag_move(button, x, y);
    }
    if (!profile_drag && button == 0 && x >= 0 && x <= Picture_grid->width() && y >= 0 &&
        y <= Picture_grid->height())
      move_rubber_band(x, y);
    if (!line_mode(cursor_.mode)) {
      set_status_panel(6, "");
      set_status_panel(7, "");
    }
    const int first = cursor_.line_in_progress ? 4 : 1;
    set_status_panel(first, format_pattern(cursor_.position[0], "0.0"));
    set_status_panel(first + 1, format_pattern(cursor_.position[1], "0.0"));
  });
}

void GridViewer::cursor_mouse_up(bool /*from_mouse*/, int32_t button, int32_t x, int32_t y) {
  if (!state_.grid_loaded || state_.action_in_progress) return;
  run_cursor_operation([&] {
    const enmCursorMode mode = cursor_.mode;
    const bool left_start = x != cursor_.drag_box_px[0] || y != cursor_.drag_box_px[2];
    // A pan that moved away and came back has drawn the view without its overlay.
    if ((left_start || cursor_.drag_moved) &&
        ((mode == CursorModeSelect && button == 2) || mode == CursorModepan))
      pan_end(x, y);
    else if (mode == CursorOverViewPan)
      overview_pan_end(x, y);
    else if (mode == CursorModeZoomin || mode == CursorModeZoomout)
      zoom_end(x, y);
    cursor_.drag_moved = false;
    if (profile_.shown)
      profile_mouse_up(x, y);
    else if (!line_mode(cursor_.mode))
      cursor_.rubber_band[2] = cursor_.rubber_band[3] = unset_pixel;
    if (!profile_.shown && (cursor_.select_drag || cursor_.mode == CursorOverViewPan)) {
      cursor_.mode = CursorModeSelect;
      cursor_.select_drag = false;
      Picture_grid->setCursor(Qt::CrossCursor);
    }
  });
}

// ---- Rubber band ----

void GridViewer::paint_rubber_band() {
  const std::array<double, 4>& r = cursor_.rubber_band;
  const int32_t kind = cursor_.rubber_band_kind;
  QImage& picture = display_.buffers.picture();
  if (picture.isNull() || r[0] == unset_pixel) return;
  if ((kind == 1 || kind == 2) && r[2] == unset_pixel) return;
  const int width = cursor_.picture_pen_width;
  draw_cursor_shape(picture, [&](QPainter& p) {
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF moving(r[0], r[1]);
    switch (kind) {
      case 0:
        p.drawLine(moving - QPointF(kCrossArm, 0), moving + QPointF(kCrossArm, 0));
        p.drawLine(moving - QPointF(0, kCrossArm), moving + QPointF(0, kCrossArm));
        break;
      case 1:
        p.drawLine(moving, QPointF(r[2], r[3]));
        break;
      case 2:
        p.drawRect(QRectF(moving, QPointF(r[2], r[3])).normalized());
        break;
      default:
        break;
    }
  });
  Picture_grid->update();
}

void GridViewer::draw_rubber_band(int32_t kind, std::array<double, 4> source, int index) {
  std::array<double, 4>& r = cursor_.rubber_band;
  cursor_.rubber_band_kind = kind;
  r[0] = source[static_cast<size_t>(index)];
  r[1] = source[static_cast<size_t>(index + 1)];
  if (kind == 1 || kind == 2) {
    r[2] = source[2];
    r[3] = source[3];
  }
  cursor_.picture_pen_width = kRubberBandPenWidth;
  paint_rubber_band();
}

void GridViewer::erase_rubber_band(int32_t kind, std::array<double, 4> source, int index) {
  // Drawn over its own drawing, the shape disappears.
  draw_rubber_band(kind, source, index);
  cursor_.unset_rubber_band();
}

void GridViewer::move_rubber_band(int32_t x, int32_t y) {
  cursor_.picture_pen_width = kRubberBandPenWidth;
  if (cursor_.rubber_band[0] != unset_pixel) paint_rubber_band();
  cursor_.rubber_band[0] = x;
  cursor_.rubber_band[1] = y;
  paint_rubber_band();
}

// ---- Sun direction ----

void GridViewer::set_sun_from_click(int32_t x, int32_t y) {
  const auto width = static_cast<float>(state_.picture_width_px);
  const auto height = static_cast<float>(state_.picture_height_px);
  if (!(width > 0) || !(height > 0)) return;
  float dx = static_cast<float>(x) - width / 2;
  float dy = height / 2 - static_cast<float>(y);
  // A quarter of the smaller side becomes 1.
  const float scale = height < width ? 4 / height : 4 / width;
  dx *= scale;
  dy *= scale;
  sun_direction_from_point(dx, dy, display_.sun_azimuth, display_.sun_inclination);
  set_status_panel(4, format_pattern(display_.sun_azimuth, "0.0"));
  set_status_panel(5, format_pattern(display_.sun_inclination, "0.0"));
  set_status_panel(6, "");
  set_status_panel(7, "");
  bool reload = false;
  LoadGrid(reload);
}

}  // namespace qelgrid::viewer
