#include "qelplot/graphics_items.h"

#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>
#include <new>
#include <string>

namespace qel {

int record_graphics_item(GraphicsList& list, const GraphicsItemArgs& a) {
  if (list.count < 0) return 0;
  if (list.count >= list.capacity) {
    try {
      const std::size_t needed = static_cast<std::size_t>(list.capacity) + 256 + 1;
      if (list.items.size() < needed) list.items.resize(needed);
      list.capacity += 256;
    } catch (const std::bad_alloc& e) {
      kestrine::prompt::message_box(std::string("An error occurred in saving the graphic item: ") +
                                    e.what());
      return -1;
    }
  }
  ++list.count;
  Qel_graphItem& item = list.items[static_cast<std::size_t>(list.count)];
  item.type = a.type;
  const qint32 t = a.type;
  const bool two_points = t == kItemClip || t == kItemLine || t == kItemRectangle;
  if (two_points || t == kItemMarker || t == kItemText) {
    item.x1 = a.x1;
    item.y1 = a.y1;
  }
  if (two_points) {
    item.x2 = a.x2;
    item.y2 = a.y2;
  }
  if (t == kItemLine || t == kItemMarker) item.lineColour = a.colour;
  if (t == kItemLine) item.lineWidth = a.width;
  if (t == kItemMarker) item.markerIndex = a.marker;
  if (t == kItemText) {
    item.textAngle = a.angle;
    item.chstr = a.text;
  }
  if (t == kItemPolygon || t == kItemPolyline) {
    record_polygon_corners(list, list.count, a.xs, a.ys);
    item.x1 = a.xs.empty() ? 0 : a.xs.front();
    item.y1 = a.ys.empty() ? 0 : a.ys.front();
  }
  if (t == kItemRectangle || t == kItemPolygon || t == kItemPolyline) {
    item.borderColour = a.colour;
    item.fillColour = a.fill;
    item.lineWidth = a.width;
  }
  return 0;
}

void record_polygon_corners(GraphicsList& list, int index, const std::vector<double>& xs,
                            const std::vector<double>& ys) {
  if (list.polygon_count + 1 >= static_cast<qint32>(list.polygon_items.size()))
    list.polygon_items.resize(static_cast<std::size_t>(list.polygon_count) + 64 + 1);
  ++list.polygon_count;
  list.polygon_items[static_cast<std::size_t>(list.polygon_count)] = index;

  Qel_Polygon& poly = list.items[static_cast<std::size_t>(index)].poly;
  const std::size_t n = std::min(xs.size(), ys.size());
  poly.num_corn = static_cast<qint32>(n);
  poly.corner_count = static_cast<qint32>(n);
  poly.xpoly.assign(n + 1, 0.0);
  poly.ypoly.assign(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    poly.xpoly[i + 1] = xs[i];
    poly.ypoly[i + 1] = ys[i];
  }
  poly.pol_cof.assign(5 * (n + 1), 0.0);
  const auto cnvpol8 = kestrine::qelmath::qelmath_calls().CNVPOL8;
  if (!cnvpol8 || n == 0) {
    // Without the library's edge table the polygon cannot be picked.
    poly.num_corn = 0;
    return;
  }
  const float tol = 0.001f;
  cnvpol8(&poly.num_corn, poly.pol_cof.data(), xs.data(), ys.data(), &tol);
}

}  // namespace qel
