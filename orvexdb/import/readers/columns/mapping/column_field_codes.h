// The column field codes the mapping and its checks name, and the codes of the numbered
// families, worked out in one place for the alias table and the definitions list alike.
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"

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
inline constexpr ColumnFieldCode kOffTime = 52;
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

// Frequency-domain magnitudes and phases of the odd harmonic h: MAG h, PHI h.
constexpr ColumnFieldCode magnitude_code(int32_t h) { return 128 + (h + 1) / 2; }
constexpr ColumnFieldCode phase_code(int32_t h) { return 192 + (h + 1) / 2; }

}  // namespace orvex::import::field_code
