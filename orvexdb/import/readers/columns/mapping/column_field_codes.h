// The column field codes the mapping and its checks name, and the codes of the numbered
// families, worked out in one place for the alias table and the definitions list alike.
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"

#include <array>
#include <cstdint>

namespace orvex::import::field_code {

inline constexpr ColumnFieldCode kMx = 1;
inline constexpr ColumnFieldCode kApparentResistivity = 3;
inline constexpr ColumnFieldCode kTransmitterCurrent = 5;
// Each electrode's nine codes start at its line code: line, station, X, Y, ...
// The delay before the first window (ms), read beside window widths on every row. The
// code is free in the electrode fields (C1's ninth is unassigned), so no window code or
// electrode field ever meets it.
inline constexpr ColumnFieldCode kFirstWindowDelay = 19;
inline constexpr ColumnFieldCode kC1Station = 11;
inline constexpr ColumnFieldCode kC1X = 12;
inline constexpr ColumnFieldCode kC1Y = 13;
inline constexpr ColumnFieldCode kC2Station = 21;
inline constexpr ColumnFieldCode kP1Station = 31;
inline constexpr ColumnFieldCode kP2Station = 41;
inline constexpr ColumnFieldCode kP1X = 32;
inline constexpr ColumnFieldCode kP1Y = 33;
inline constexpr ColumnFieldCode kP2X = 42;
inline constexpr ColumnFieldCode kP2Y = 43;
// The elevations of C1, C2, P1 and P2.
inline constexpr std::array<ColumnFieldCode, 4> kElevations = {14, 24, 34, 44};
inline constexpr ColumnFieldCode kOffTime = 52;
// The Mx window's width beside its start.
inline constexpr ColumnFieldCode kMxWidth = 53;
inline constexpr ColumnFieldCode kDate = 55;
inline constexpr ColumnFieldCode kPlotPoint = 57;
inline constexpr ColumnFieldCode kNLevel = 58;
// "F1" beyond the tenth column: the phase of harmonic 1.
inline constexpr ColumnFieldCode kFirstHarmonicPhase = 193;

// Window n: its width is 64 + n, its value 128 + n. Widths stop at window 63, since 128
// is already a window value.
inline constexpr ColumnFieldCode kWindowWidthBase = 64;
inline constexpr int32_t kLastWidthWindow = 63;
inline constexpr ColumnFieldCode kWindowValueBase = 128;
inline constexpr int32_t kListedWindows = 64;

// The width and value codes of decay window w (from 1) of the mapping, whose first window
// carries the mapping's first window number.
inline ColumnFieldCode window_width_code(const ColumnMapping& m, int32_t w) {
  return kWindowWidthBase + m.first_window_number + w - 1;
}
inline ColumnFieldCode window_value_code(const ColumnMapping& m, int32_t w) {
  return kWindowValueBase + m.first_window_number + w - 1;
}

// Some column gives the width of a window.
inline bool window_widths_mapped(const ColumnMapping& m) {
  for (int32_t n = 0; n <= kLastWidthWindow; ++n)
    if (m.mapped(kWindowWidthBase + n)) return true;
  return false;
}

// Frequency-domain magnitudes and phases of the odd harmonic h: MAG h, PHI h.
constexpr ColumnFieldCode magnitude_code(int32_t h) { return 128 + (h + 1) / 2; }
constexpr ColumnFieldCode phase_code(int32_t h) { return 192 + (h + 1) / 2; }

}  // namespace orvex::import::field_code
