#include "export/res3d/line_electrode_match.h"

namespace orvex::output {

bool same_line_point(const LinePoint& a, const LinePoint& b) {
  return a.line == b.line && a.station == b.station;
}

bool crossing_line_point(const LinePoint& a, const LinePoint& b) {
  return a.number == b.station && a.station == b.number;
}

int32_t transmitter_order(const LineElectrodes& a, const LineElectrodes& b, LinePointMatch same) {
  if (same(a.c1, b.c1) && same(a.c2, b.c2)) return 1;
  if (same(a.c1, b.c2) && same(a.c2, b.c1)) return -1;
  return 0;
}

int32_t common_electrode(const LineElectrodes& a, const LineElectrodes& b, LinePointMatch same) {
  if (same(a.p1, b.p1)) return 1;
  if (same(a.p1, b.p2)) return 2;
  if (same(a.p2, b.p1)) return -1;
  if (same(a.p2, b.p2)) return -2;
  return 0;
}

}  // namespace orvex::output
