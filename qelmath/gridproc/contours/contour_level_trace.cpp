// Tracing one contour piece through the cells of one run of one cell row.
#include <cmath>

#include "gridproc/contours/contour_level.h"

namespace qel::gridproc {

// Crossing on the vertical edge at grid column `column` between grid rows r and r + 1.
double ContourLevelPass::side_crossing(int32_t column) {
  return edge_crossing_fraction(w(1, column), w(2, column), w(3, column), w(4, column), g_.ztol);
}

// Column coordinate of the crossing on the top edge of cell column c; a crossing handed
// down from the row above is taken as it is, so the pieces of both rows meet exactly.
double ContourLevelPass::top_crossing(int32_t c, bool mark_used) {
  EdgeState& e = edges_[static_cast<size_t>(c)];
  if (e.state[0] == HANDED_DOWN) {
    if (mark_used) e.state[0] = USED;
    return e.position[0];
  }
  e.position[0] =
      c + double{edge_crossing_fraction(w(2, c - 1), w(2, c), w(2, c + 1), w(2, c + 2), g_.ztol)};
  e.state[0] = USED;
  return e.position[0];
}

double ContourLevelPass::bottom_crossing(int32_t c) {
  EdgeState& e = edges_[static_cast<size_t>(c)];
  if (e.state[1] != HANDED_DOWN) {
    e.position[1] =
        c + double{edge_crossing_fraction(w(3, c - 1), w(3, c), w(3, c + 1), w(3, c + 2), g_.ztol)};
    e.state[1] = HANDED_DOWN;
  }
  return e.position[1];
}

void ContourLevelPass::trace(ContourDirection start, int32_t f, int32_t r, int32_t c1, int32_t c2) {
  piece_.clear();
  double x = 0, y = 0;
  int64_t start_key = 0;
  switch (start) {
    case HEADING_EAST:
      x = c1;
      y = r + side_crossing(c1);
      break;
    case HEADING_WEST:
      x = c2 + 1;
      y = r + side_crossing(c2 + 1);
      break;
    case HEADING_SOUTH:
      y = r;
      x = top_crossing(f, false);
      start_key = edges_[static_cast<size_t>(f)].boundary[0] != 0 ? 0 : edge_key(r, f);
      break;
    case HEADING_NORTH:
      y = r + 1;
      x = bottom_crossing(f);
      start_key = edges_[static_cast<size_t>(f)].boundary[1] != 0 ? 0 : edge_key(r + 1, f);
      break;
  }
  auto point = [this](double px, double py, float gradient) {
    return ContourPoint{static_cast<float>((px - 1) * dx_), static_cast<float>((g_.nr - py) * dy_),
                        gradient};
  };
  piece_.push_back(point(x, y, 0.0f));
  double xk = x, yk = y;  // the last point that counted
  constexpr double NEAR = static_cast<double>(0.01f);

  int32_t c = f;
  ContourDirection heading = start;
  int64_t end_key = 0;
  for (;;) {
    const double u = x, v = y;
    const int32_t cell = c;
    const float tl = w(2, c), tr = w(2, c + 1), bl = w(3, c), br = w(3, c + 1);
    heading = contour_exit(heading, tl, tr, bl, br);
    bool stop = false;
    switch (heading) {
      case HEADING_EAST:
        ++c;
        x = c;
        y = r + side_crossing(c);
        if (c > c2) {
          stop = true;
        } else {
          edges_[static_cast<size_t>(c2 + 1)].state[0] = USED;  // the run's east marker
        }
        break;
      case HEADING_WEST:
        x = c;
        y = r + side_crossing(c);
        --c;
        stop = c < c1;
        break;
      case HEADING_SOUTH:
        y = r + 1;
        x = bottom_crossing(c);
        stop = true;
        end_key = edges_[static_cast<size_t>(c)].boundary[1] != 0 ? 0 : edge_key(r + 1, c);
        break;
      case HEADING_NORTH:
        y = r;
        x = top_crossing(c, true);
        stop = true;
        end_key = edges_[static_cast<size_t>(c)].boundary[0] != 0 ? 0 : edge_key(r, c);
        break;
    }
    // Crossings within 0.01 cell of the last counted point are merged into it.
    if (std::fabs(y - yk) + std::fabs(x - xk) > NEAR) {
      piece_.push_back(
          point(x, y, segment_gradient(tl, tr, bl, br, cell, r, u, v, x, y, dx_, dy_)));
      xk = x;
      yk = y;
    }
    if (stop) break;
  }
  if (piece_.size() < 2) return;
  lines_->add_piece(piece_, start_key, end_key);
}

}  // namespace qel::gridproc
