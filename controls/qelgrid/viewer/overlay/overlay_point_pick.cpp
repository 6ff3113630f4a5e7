#include "qelgrid/viewer/overlay/overlay_point_pick.h"

#include <cmath>

namespace qelgrid::viewer {

std::optional<OverlayPick> nearest_selectable_point(const OverlayDisplayList& list, double x,
                                                    double y) {
  std::optional<OverlayPick> best;
  double best_distance = 1.0e32;
  const auto offer = [&](int32_t item, int32_t index, double px, double py) {
    const double d = std::sqrt((y - py) * (y - py) + (x - px) * (x - px));
    if (d < best_distance) {
      best_distance = d;
      best = OverlayPick{item, index, px, py};
    }
  };
  for (int32_t n = list.capacity(); n >= 1; --n) {
    const OverlayItemEntry& e = *list.entry(n);
    if (e.canSelect <= 0 || e.kind <= 0) continue;
    if (is_poly_kind(e.kind)) {
      if (!list.polys.holds(e.record)) continue;
      const gObjPoly& p = list.polys.at(e.record);
      for (int32_t i = 1; i <= p.np; ++i)
        offer(n, i, p.X[static_cast<size_t>(i - 1)], p.Y[static_cast<size_t>(i - 1)]);
    } else if (const std::optional<OverlayPoint> point = list.reference_point(n, -1)) {
      offer(n, -1, point->x, point->y);
    }
  }
  return best;
}

}  // namespace qelgrid::viewer
