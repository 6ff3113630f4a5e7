#include "import/completion/oblique_line_geometry.h"

#include "util/numbers/locale_numbers.h"

#include <algorithm>
#include <cmath>

namespace orvex::import {

namespace {

using util::round_half_even;

double& at(ObliqueLineScan& scan, int32_t row, int32_t column) {
  return scan.Electrodes.at(static_cast<size_t>(row))[static_cast<size_t>(column - 1)];
}

void set_direction(ObliqueLineScan& scan) {
  const double dx = scan.EndX - scan.StartX;
  const double dy = scan.EndY - scan.StartY;
  scan.Length = std::sqrt(dx * dx + dy * dy);
  if (scan.Length > 1) {
    scan.DirectionX = dx / scan.Length;
    scan.DirectionY = dy / scan.Length;
  } else {
    scan.Length = 1;
    scan.DirectionX = 1;
    scan.DirectionY = 0;
  }
}

// Sweep means to 0.1, reduced to their strictly increasing run, then put on the
// separation step that the first two sweeps give.
void derive_sweeps(ObliqueLineScan& scan, double a) {
  auto& s = scan.SweepSeparations;
  const int32_t count = std::min(scan.SweepCount, ObliqueLineScan::kMaxSweeps);
  for (int32_t i = 1; i <= count; ++i)
    if (scan.SweepReadings[static_cast<size_t>(i)] != 0)
      s[static_cast<size_t>(i)] = round_half_even(10 * s[static_cast<size_t>(i)] /
                                                  scan.SweepReadings[static_cast<size_t>(i)]) /
                                  10;
  int32_t kept = count > 0 ? 1 : 0;
  for (int32_t i = 2; i <= count; ++i)
    if (s[static_cast<size_t>(i)] > s[static_cast<size_t>(kept)])
      s[static_cast<size_t>(++kept)] = s[static_cast<size_t>(i)];
  scan.SweepCount = kept;
  // One sweep gives no separation step; a step that rounds to 0 cannot place them.
  if (kept < 2 || a <= 0) return;
  const double step = a * round_half_even((s[2] - s[1]) / a);
  if (step == 0) return;
  for (int32_t i = 1; i <= kept; ++i)
    s[static_cast<size_t>(i)] = step * round_half_even(s[static_cast<size_t>(i)] / step);
}

void derive_vulcan(ObliqueLineScan& scan, double a) {
  set_direction(scan);
  if (scan.StepCount > 0) {
    scan.StationStep = round_half_even(scan.StationStep / scan.StepCount);
    if (scan.StartX > scan.EndX) scan.StationStep = -scan.StationStep;
    derive_sweeps(scan, a);
  } else {
    scan.StationStep = a;
    const int32_t count = std::min(scan.SweepCount, ObliqueLineScan::kMaxSweeps);
    for (int32_t i = 1; i <= count; ++i) scan.SweepSeparations[static_cast<size_t>(i)] = a * i;
  }
}

void derive_other(ObliqueLineScan& scan) {
  const int32_t n = scan.ElectrodeCount;
  scan.MinX = scan.MaxX = at(scan, 1, 4);
  scan.MinY = scan.MaxY = at(scan, 1, 5);
  for (int32_t r = 2; r <= n; ++r) {
    const double x = at(scan, r, 4), y = at(scan, r, 5);
    if (x < scan.MinX)
      scan.MinX = x;
    else if (x > scan.MaxX)
      scan.MaxX = x;
    if (y < scan.MinY)
      scan.MinY = y;
    else if (y > scan.MaxY)
      scan.MaxY = y;
  }
  const int32_t axis = scan.MaxY - scan.MinY >= scan.MaxX - scan.MinX ? 5 : 4;
  int32_t first = 1, last = 1;
  for (int32_t r = 2; r <= n; ++r) {
    if (at(scan, r, axis) < at(scan, first, axis)) first = r;
    if (at(scan, r, axis) > at(scan, last, axis)) last = r;
  }
  scan.StartX = at(scan, first, 4);
  scan.StartY = at(scan, first, 5);
  scan.EndX = at(scan, last, 4);
  scan.EndY = at(scan, last, 5);
  set_direction(scan);
}

}  // namespace

void derive_oblique_geometry(ObliqueLineScan& scan, bool oblique_line, bool vulcan_file,
                             double a_spacing) {
  const int32_t n = scan.ElectrodeCount;
  scan.MinX = at(scan, 1, 1);
  scan.MinY = at(scan, 1, 2);
  scan.MaxX = at(scan, n, 1);
  scan.MaxY = at(scan, n, 2);
  if (!oblique_line) return;
  if (vulcan_file)
    derive_vulcan(scan, a_spacing);
  else
    derive_other(scan);
}

}  // namespace orvex::import
