// Overlay graphics of the host: recorded in data units while a chart is shown, drawn
// over every display in the not-xor mode, so drawing them again removes them.
#include "qelplot/chart_engine.h"

#include <algorithm>

namespace qel {

namespace {

std::vector<double> first_corners(int np, const std::vector<double>& v) {
  const auto n = static_cast<std::size_t>(np);
  return std::vector<double>(v.begin(),
                             v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())));
}

}  // namespace

void ChartEngine::DrawLine(double x1, double y1, double x2, double y2, qint32 lineColour,
                           qint32 lineWidth) {
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemLine;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.colour = lineColour;
    a.width = lineWidth;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  int code = 0;
  if (!data_to_plot(x1, y1, px1, py1, code) || !data_to_plot(x2, y2, px2, py2, code)) return;
  draw_line_at(px1, py1, px2, py2, static_cast<quint32>(lineColour), lineWidth);
}

void ChartEngine::DrawXLine(double xp1, qint32 pCol, qint32 lWidth) {
  DrawLine(xp1, requested_limits_[2], xp1, requested_limits_[3], pCol, lWidth);
}

void ChartEngine::DrawYLine(double yp1, qint32 pCol, qint32 lWidth) {
  DrawLine(requested_limits_[0], yp1, requested_limits_[1], yp1, pCol, lWidth);
}

void ChartEngine::DrawMarker(double x, double y, qint32 mInd, qint32 lCol, qint32 lWidth) {
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemMarker;
    a.x1 = x;
    a.y1 = y;
    a.marker = mInd;
    a.colour = lCol;
    a.width = lWidth;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  double px = 0, py = 0;
  int code = 0;
  if (!data_to_plot(x, y, px, py, code)) return;
  draw_marker_at(px, py, mInd, static_cast<quint32>(lCol), lWidth);
}

void ChartEngine::DrawText(float text_angle, double x, double y, const QString& chstr) {
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemText;
    a.x1 = x;
    a.y1 = y;
    a.angle = text_angle;
    a.text = chstr;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  double px = 0, py = 0;
  int code = 0;
  if (!data_to_plot(x, y, px, py, code)) return;
  draw_text_at(text_angle, px, py, chstr);
}

void ChartEngine::DrawRectangle(double x1, double y1, double x2, double y2, qint32 borderColour,
                                qint32 fillColour, qint32 lineWidth) {
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemRectangle;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.colour = borderColour;
    a.fill = fillColour;
    a.width = lineWidth;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  int code = 0;
  if (!data_to_plot(x1, y1, px1, py1, code) || !data_to_plot(x2, y2, px2, py2, code)) return;
  draw_rectangle_at(px1, py1, px2, py2, borderColour, fillColour, lineWidth);
}

void ChartEngine::DrawPolygon(int np, const std::vector<double>& xdpl,
                              const std::vector<double>& ydpl, qint32 borderColour,
                              qint32 fillColour, qint32 lineWidth) {
  if (np < 2 || static_cast<std::size_t>(np) > std::min(xdpl.size(), ydpl.size())) return;
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemPolygon;
    a.xs = first_corners(np, xdpl);
    a.ys = first_corners(np, ydpl);
    a.colour = borderColour;
    a.fill = fillColour;
    a.width = lineWidth;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  std::vector<double> xs(static_cast<std::size_t>(np)), ys(xs.size());
  int code = 0;
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (!data_to_plot(xdpl[i], ydpl[i], xs[i], ys[i], code)) return;
  draw_polygon_at(xs, ys, borderColour, fillColour, lineWidth);
}

void ChartEngine::DrawPolyLine(int np, const std::vector<double>& xdpl,
                               const std::vector<double>& ydpl, qint32 lineColour,
                               qint32 lineWidth) {
  if (np < 2 || static_cast<std::size_t>(np) > std::min(xdpl.size(), ydpl.size())) return;
  if (chart_drawn_) {
    GraphicsItemArgs a;
    a.type = kItemPolyline;
    a.xs = first_corners(np, xdpl);
    a.ys = first_corners(np, ydpl);
    a.colour = lineColour;
    a.fill = -1;
    a.width = lineWidth;
    record_graphics_item(saved_graphics_, a);
    return;
  }
  std::vector<double> xs(static_cast<std::size_t>(np)), ys(xs.size());
  int code = 0;
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (!data_to_plot(xdpl[i], ydpl[i], xs[i], ys[i], code)) return;
  draw_polyline_at(xs, ys, static_cast<quint32>(lineColour), lineWidth);
}

void ChartEngine::replay_item(const Qel_graphItem& it, int& width, bool from_stream) {
  // Saved items are data units and go through the public members; stream items are
  // internal units, already clipped, and go straight to the primitives.
  const Qel_Polygon& poly = it.poly;
  const auto corners = [&poly](const std::vector<double>& v) {
    // The corners as given: a repeated corner does not cost the last real one.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(poly.corner_count, 0)),
                                         v.empty() ? 0 : v.size() - 1);
    return std::vector<double>(v.begin() + 1, v.begin() + 1 + static_cast<std::ptrdiff_t>(n));
  };
  switch (it.type) {
    case kItemClip:
      plot_area_ = {it.x1, it.x2, it.y1, it.y2};
      break;
    case kItemLine:
      width = it.lineWidth;
      if (from_stream)
        draw_line_at(it.x1, it.y1, it.x2, it.y2, static_cast<quint32>(it.lineColour), width);
      else
        DrawLine(it.x1, it.y1, it.x2, it.y2, it.lineColour, width);
      break;
    case kItemMarker:
      // Markers keep no width: the last one read in this replay serves.
      if (from_stream)
        draw_marker_at(it.x1, it.y1, it.markerIndex, static_cast<quint32>(it.lineColour), width);
      else
        DrawMarker(it.x1, it.y1, it.markerIndex, it.lineColour, width);
      break;
    case kItemPolygon:
    case kItemPolyline: {
      width = it.lineWidth;
      const auto xs = corners(poly.xpoly), ys = corners(poly.ypoly);
      const int n = static_cast<int>(std::min(xs.size(), ys.size()));
      if (from_stream) {
        if (it.type == kItemPolygon)
          draw_polygon_at(xs, ys, it.borderColour, it.fillColour, width);
        else
          draw_polyline_at(xs, ys, static_cast<quint32>(it.borderColour), width);
      } else if (it.type == kItemPolygon) {
        DrawPolygon(n, xs, ys, it.borderColour, it.fillColour, width);
      } else {
        DrawPolyLine(n, xs, ys, it.borderColour, width);
      }
      break;
    }
    case kItemRectangle:
      width = it.lineWidth;
      if (from_stream)
        draw_rectangle_at(it.x1, it.y1, it.x2, it.y2, it.borderColour, it.fillColour, width);
      else
        DrawRectangle(it.x1, it.y1, it.x2, it.y2, it.borderColour, it.fillColour, width);
      break;
    case kItemText:
      if (from_stream)
        draw_text_at(it.textAngle, it.x1, it.y1, it.chstr);
      else
        DrawText(it.textAngle, it.x1, it.y1, it.chstr);
      break;
    default:
      break;
  }
}

void ChartEngine::replay_saved_graphics() {
  if (saved_graphics_.count < 1) return;
  const bool was_drawn = chart_drawn_;
  chart_drawn_ = false;
  int width = 0;
  for (int i = 1; i <= saved_graphics_.count; ++i)
    replay_item(saved_graphics_.items[static_cast<std::size_t>(i)], width, false);
  chart_drawn_ = was_drawn;
}

void ChartEngine::DrawGraphics(ChartSurface& surface) {
  if (saved_graphics_.count < 1) return;
  current_dc_ = &surface.picture_canvas();
  replay_saved_graphics();
  chart_drawn_ = true;
}

void ChartEngine::ClearSavedGraphics(ChartSurface& surface) {
  if (saved_graphics_.count > 0 && has_plot_defined_) DrawGraphics(surface);
  saved_graphics_.clear();
  chart_drawn_ = true;
}

void ChartEngine::suspend_saved_graphics() {
  if (saved_graphics_.count >= 0) saved_graphics_.count = -saved_graphics_.count - 1;
}

void ChartEngine::resume_saved_graphics() {
  if (saved_graphics_.count < 0) saved_graphics_.count = -saved_graphics_.count - 1;
}

}  // namespace qel
