// The overlay display list on the control: the Draw members register an item and paint it
// at once, moves and deletions change the list and draw it again over a clean copy of the
// view, and the selected point of an item is marked with a box.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/scoped_flag.h"
#include "qelgrid/viewer/overlay/overlay_drawing.h"

#include <QTimer>

namespace qelgrid::viewer {

namespace {

// The selection box is 16 pixels across.
constexpr int32_t kSelectionBoxHalfWidth = 8;

std::vector<double> widened(const HostSingleArray& a, int32_t np) {
  std::vector<double> v(static_cast<size_t>(np));
  for (int32_t i = 1; i <= np; ++i) v[static_cast<size_t>(i - 1)] = a(i);
  return v;
}

std::vector<double> copied(const HostDoubleArray& a, int32_t np) {
  std::vector<double> v(static_cast<size_t>(np));
  for (int32_t i = 1; i <= np; ++i) v[static_cast<size_t>(i - 1)] = a(i);
  return v;
}

// The host's arrays hold the points 1..np.
template <class A>
bool holds_points(const A& xs, const A& ys, int32_t np) {
  return xs.holds(1, np) && ys.holds(1, np);
}

}  // namespace

// ---- Drawing state ----

OverlayDrawContext GridViewer::overlay_draw_context() {
  OverlayDrawContext c;
  c.surface = &display_.buffers.drawing_surface();
  c.window = state_.display_window;
  c.units_per_pixel = state_.units_per_pixel;
  c.picture_height = state_.picture_height_px;
  c.marker_size = MarkerSize();
  c.draw_width = DrawWidth();
  c.font_face = properties_.stored_font().family();
  c.dpi_y = logicalDpiY();
  return c;
}

void GridViewer::overlay_painted(bool painted) {
  if (!painted) return;
  if (display_.buffers.drawing_on_picture()) Picture_grid->update();
  if (!display_.buffers.repaint_suppressed) start_timer(display_.repaint_delay, Timer_repaint);
}

// ---- Draw members ----

qint32 GridViewer::DrawLineD(double& x1, double& y1, double& x2, double& y2, int32_t& lineColour,
                             int32_t& lineWidth, int32_t& canSelect) {
  qint32 item = 0;
  OverlayDisplayList& list = overlay_.list;
  if (list.record_new_items) {
    const auto r = list.register_overlay_item(OverlayLine, canSelect);
    list.lines.at(r.record) = {r.item, x1, y1, x2, y2, lineColour, lineWidth, 0};
    item = r.item;
  }
  overlay_painted(
      draw_overlay_segment(overlay_draw_context(), x1, y1, x2, y2, lineColour, lineWidth));
  return item;
}

qint32 GridViewer::DrawMarkerD(double& X, double& Y, int32_t& marker_ind, int32_t& lineColour,
                               int32_t& canSelect) {
  qint32 item = 0;
  OverlayDisplayList& list = overlay_.list;
  if (list.record_new_items) {
    const auto r = list.register_overlay_item(OverlayMarker, canSelect);
    list.markers.at(r.record) = {r.item, X, Y, lineColour, marker_ind};
    item = r.item;
  }
  overlay_painted(draw_marker_symbol(overlay_draw_context(), X, Y, marker_ind, lineColour));
  return item;
}

qint32 GridViewer::DrawRectangleD(double& xdp1, double& ydp1, double& xdp2, double& ydp2,
                                  int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                                  int32_t& canSelect) {
  qint32 item = 0;
  OverlayDisplayList& list = overlay_.list;
  if (list.record_new_items) {
    const auto r = list.register_overlay_item(OverlayRectangle, canSelect);
    list.rectangles.at(r.record) = {r.item, xdp1,         ydp1,       xdp2,
                                    ydp2,   borderColour, fillColour, lineWidth};
    item = r.item;
  }
  overlay_painted(draw_overlay_rectangle(overlay_draw_context(), xdp1, ydp1, xdp2, ydp2,
                                         borderColour, fillColour, lineWidth));
  return item;
}

qint32 GridViewer::DrawTextD(double& X, double& Y, float& text_angle, float& text_size,
                             int32_t& text_colour, QString& chstr, int32_t& canSelect) {
  qint32 item = 0;
  OverlayDisplayList& list = overlay_.list;
  if (list.record_new_items) {
    const auto r = list.register_overlay_item(OverlayText, canSelect);
    list.texts.at(r.record) = {r.item, X, Y, text_angle, text_size, text_colour, chstr};
    item = r.item;
  }
  // Texts are painted in their own colour on what lies beneath.
  overlay_painted(
      draw_overlay_text(overlay_draw_context(), X, Y, text_angle, text_size, chstr, text_colour));
  return item;
}

qint32 GridViewer::draw_poly_item(int32_t kind, const std::vector<double>& xs,
                                  const std::vector<double>& ys, int32_t lcol, int32_t fcol,
                                  int32_t lwid, int32_t mInd, int32_t canSelect) {
  qint32 item = 0;
  OverlayDisplayList& list = overlay_.list;
  if (list.record_new_items) {
    const auto r = list.register_overlay_item(kind, canSelect);
    list.polys.at(r.record) = {r.item, kind, static_cast<int32_t>(xs.size()), xs, ys, lcol, fcol,
                               lwid,   mInd};
    item = r.item;
  }
  const OverlayDrawContext c = overlay_draw_context();
  bool painted = false;
  switch (kind) {
    case OverlayPolyLine:
      painted = draw_overlay_polyline(c, xs, ys, lcol, lwid);
      break;
    case OverlayPolyMarker:
      painted = draw_poly_markers(c, xs, ys, mInd, lcol);
      break;
    default:
      painted = draw_overlay_polygon(c, xs, ys, lcol, fcol, lwid);
      break;
  }
  overlay_painted(painted);
  return item;
}

qint32 GridViewer::DrawPolyLineD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                                 int32_t& lineColour, int32_t& lineWidth, int32_t& canSelect) {
  if (np < 2 || !holds_points(xdpl, ydpl, np)) return 0;
  return draw_poly_item(OverlayPolyLine, copied(xdpl, np), copied(ydpl, np), lineColour, -1,
                        lineWidth, 0, canSelect);
}

qint32 GridViewer::DrawPolyMarkerD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                                   int32_t& lineColour, int32_t& marker_ind, int32_t& canSelect) {
  if (np <= 0 || !holds_points(xdpl, ydpl, np)) return 0;
  return draw_poly_item(OverlayPolyMarker, copied(xdpl, np), copied(ydpl, np), lineColour, -1, -1,
                        marker_ind, canSelect);
}

qint32 GridViewer::DrawPolygonD(int32_t& np, HostDoubleArray& xdpl, HostDoubleArray& ydpl,
                                int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                                int32_t& canSelect) {
  if (np < 2 || !holds_points(xdpl, ydpl, np)) return 0;
  return draw_poly_item(OverlayPolygon, copied(xdpl, np), copied(ydpl, np), borderColour,
                        fillColour, lineWidth, 0, canSelect);
}

// ---- The Single twins: coordinates widened exactly, then as the Double members ----

qint32 GridViewer::DrawLine(float& x1s, float& y1s, float& x2s, float& y2s, int32_t& lineColour,
                            int32_t& lineWidth, int32_t& canSelect) {
  double x1 = x1s, y1 = y1s, x2 = x2s, y2 = y2s;
  return DrawLineD(x1, y1, x2, y2, lineColour, lineWidth, canSelect);
}

qint32 GridViewer::DrawMarker(float& xs, float& ys, int32_t& marker_ind, int32_t& lineColour,
                              int32_t& canSelect) {
  double x = xs, y = ys;
  return DrawMarkerD(x, y, marker_ind, lineColour, canSelect);
}

qint32 GridViewer::DrawRectangle(float& xdp1s, float& ydp1s, float& xdp2s, float& ydp2s,
                                 int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                                 int32_t& canSelect) {
  double x1 = xdp1s, y1 = ydp1s, x2 = xdp2s, y2 = ydp2s;
  return DrawRectangleD(x1, y1, x2, y2, borderColour, fillColour, lineWidth, canSelect);
}

qint32 GridViewer::DrawText(float& xs, float& ys, float& text_angle, float& text_size,
                            int32_t& text_colour, QString& chstr, int32_t& canSelect) {
  double x = xs, y = ys;
  return DrawTextD(x, y, text_angle, text_size, text_colour, chstr, canSelect);
}

qint32 GridViewer::DrawPolyLine(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                                int32_t& lineColour, int32_t& lineWidth, int32_t& canSelect) {
  if (np < 2 || !holds_points(xdpls, ydpls, np)) return 0;
  return draw_poly_item(OverlayPolyLine, widened(xdpls, np), widened(ydpls, np), lineColour, -1,
                        lineWidth, 0, canSelect);
}

qint32 GridViewer::DrawPolyMarker(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                                  int32_t& lineColour, int32_t& marker_ind, int32_t& canSelect) {
  if (np <= 0 || !holds_points(xdpls, ydpls, np)) return 0;
  return draw_poly_item(OverlayPolyMarker, widened(xdpls, np), widened(ydpls, np), lineColour, -1,
                        -1, marker_ind, canSelect);
}

qint32 GridViewer::DrawPolygon(int32_t& np, HostSingleArray& xdpls, HostSingleArray& ydpls,
                               int32_t& borderColour, int32_t& fillColour, int32_t& lineWidth,
                               int32_t& canSelect) {
  if (np < 2 || !holds_points(xdpls, ydpls, np)) return 0;
  return draw_poly_item(OverlayPolygon, widened(xdpls, np), widened(ydpls, np), borderColour,
                        fillColour, lineWidth, 0, canSelect);
}

// ---- Redrawing ----

void GridViewer::draw_overlay_item(int32_t n) {
  OverlayDisplayList& list = overlay_.list;
  const OverlayItemEntry* e = list.entry(n);
  if (!e || e->kind <= 0) return;
  int32_t can_select = e->canSelect;
  const kestrine::base::ScopedFlag replaying(list.record_new_items, false);
  switch (e->kind) {
    case OverlayLine: {
      gObjLine r = list.lines.at(e->record);
      DrawLineD(r.x1, r.y1, r.x2, r.y2, r.lcol, r.lwid, can_select);
      break;
    }
    case OverlayMarker: {
      gObjMarker r = list.markers.at(e->record);
      DrawMarkerD(r.X, r.Y, r.mInd, r.lcol, can_select);
      break;
    }
    case OverlayRectangle: {
      gObjRectangle r = list.rectangles.at(e->record);
      DrawRectangleD(r.x1, r.y1, r.x2, r.y2, r.lcol, r.fCol, r.lwid, can_select);
      break;
    }
    case OverlayText: {
      gObjText r = list.texts.at(e->record);
      DrawTextD(r.X, r.Y, r.angle, r.Size, r.lcol, r.Text, can_select);
      break;
    }
    case OverlayPolyLine:
    case OverlayPolyMarker:
    case OverlayPolygon: {
      const gObjPoly& r = list.polys.at(e->record);
      draw_poly_item(e->kind, r.X, r.Y, r.lcol, r.fCol, r.lwid, r.mInd, can_select);
      break;
    }
    default:
      break;  // a code with no Draw member paints nothing
  }
}

void GridViewer::redraw_overlay_graphics() {
  if (!state_.DoUpdates) return;
  reset_overlay_buffer();
  const OverlayDisplayList& list = overlay_.list;
  if (list.overlay_item_count() <= 0) return;
  // Left set: the picture is now the surface, and later drawings land on it at once.
  display_.buffers.repaint_suppressed = true;
  // In number order: a higher number is painted over a lower one.
  for (int32_t n = 1; n <= list.capacity(); ++n)
    if (list.entry(n)->kind > 0) draw_overlay_item(n);
  display_.buffers.copy_overlay_to_picture();
  display_.buffers.use_picture_as_surface();
  Picture_grid->update();
  if (overlay_.selection.point_selected) {
    int32_t half = kSelectionBoxHalfWidth;
    draw_box(overlay_.selection.selected_point[0], overlay_.selection.selected_point[1], half);
  }
}

// ---- Moving and deleting ----

void GridViewer::MoveGraphicsItemD(int32_t& nItem, int32_t& nIndex, double& xNew, double& yNew) {
  OverlayDisplayList& list = overlay_.list;
  const OverlayItemEntry* e = list.entry(nItem);
  if (list.overlay_item_count() == 0 || !e || e->kind == 0 || e->record == 0) return;
  if (is_poly_kind(e->kind) && list.polys.holds(e->record) &&
      (nIndex < 0 || nIndex > list.polys.at(e->record).np))
    return;
  reset_overlay_buffer();
  display_.buffers.repaint_suppressed = true;
  list.move(nItem, nIndex, xNew, yNew);
  display_.buffers.repaint_suppressed = false;
  // Also when the index moved nothing.
  redraw_overlay_graphics();
}

void GridViewer::MoveGraphicsItem(int32_t& nItem, int32_t& nIndex, float& xNews, float& yNews) {
  double x = xNews, y = yNews;
  MoveGraphicsItemD(nItem, nIndex, x, y);
}

void GridViewer::DeleteGraphicsItem(int32_t& nItem) {
  OverlayDisplayList& list = overlay_.list;
  if (!list.is_live(nItem)) return;
  reset_overlay_buffer();
  display_.buffers.repaint_suppressed = true;
  list.remove(nItem);
  OverlaySelection& sel = overlay_.selection;
  if (sel.point_selected && sel.selected_item[0] == nItem) sel.point_selected = false;
  display_.buffers.repaint_suppressed = false;
  redraw_overlay_graphics();
}

void GridViewer::DeleteGraphics() {
  overlay_.list.clear();
  overlay_.selection.point_selected = false;
  reset_overlay_buffer();
  if (!state_.clearing_viewer) repaint_picture();
}

// ---- The selected point ----

void GridViewer::draw_box(double& xp, double& yp, int32_t& bWid) {
  overlay_painted(draw_selection_box(overlay_draw_context(), xp, yp, bWid));
}

bool GridViewer::SelectPoint(int32_t& nItem, int32_t& nIndex) const {
  if (!overlay_.selection.point_selected) return false;
  nItem = overlay_.selection.selected_item[0];
  nIndex = overlay_.selection.selected_item[1];
  return true;
}

void GridViewer::setSelectPoint(int32_t& nItem, int32_t& nIndex, bool value) {
  const OverlayDisplayList& list = overlay_.list;
  const OverlayItemEntry* e = list.entry(nItem);
  if (list.overlay_item_count() == 0 || !e || e->kind == 0 || e->record == 0 || e->canSelect == 0)
    return;
  if (is_poly_kind(e->kind) &&
      !(list.polys.holds(e->record) && nIndex >= 1 && nIndex <= list.polys.at(e->record).np))
    return;
  OverlaySelection& sel = overlay_.selection;
  int32_t half = kSelectionBoxHalfWidth;
  // The box drawn again removes it (not-XOR).
  if (sel.point_selected) draw_box(sel.selected_point[0], sel.selected_point[1], half);
  if (!value) {
    sel.point_selected = false;
    return;
  }
  sel.point_selected = true;
  if (const std::optional<OverlayPoint> p = list.reference_point(nItem, nIndex))
    sel.selected_point = {p->x, p->y};
  sel.selected_item = {nItem, nIndex};
  draw_box(sel.selected_point[0], sel.selected_point[1], half);
}

}  // namespace qelgrid::viewer
