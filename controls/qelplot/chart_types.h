// The graph control's enumerations and fixed values. The enumeration values are part of
// the control's interface: hosts store and pass them as numbers.
#pragma once

#include <QObject>

namespace qel::chart {
Q_NAMESPACE

enum ChartTypes : int { Point = 0, Line = 1, Bar = 2 };
Q_ENUM_NS(ChartTypes)
enum AxisTypes : int { linear = 0, LogLinear = 1 };
Q_ENUM_NS(AxisTypes)
enum YAxisLabellingPosition : int { YAxisLeft = 0, YAxisRight = 1, YAxisBoth = 2, YAxisNone = 3 };
Q_ENUM_NS(YAxisLabellingPosition)
enum XAxisLabellingPosition : int { XAxisBottom = 0, XAxisTop = 1, XAxisBoth = 2, XAxisNone = 3 };
Q_ENUM_NS(XAxisLabellingPosition)
enum AxisLabellingLocation : int { AxisOutside = 0, AxisInside = 1 };
Q_ENUM_NS(AxisLabellingLocation)
enum BackStyleTypes : int { Transparent = 0, Opaque = 1 };
Q_ENUM_NS(BackStyleTypes)
enum BorderStyleTypes : int { None = 0, Solid = 1 };
Q_ENUM_NS(BorderStyleTypes)
// Declared for hosts; the control itself does not use these two.
enum enmCursorMode : int {
  CursorModeSelect = 0,
  CursorModeZoomin = 1,
  CursorModeZoomout = 2,
  CursorModepan = 3,
  CursorModeMeasure = 4,
  CursorModeDigitise = 5,
  CursorModeProfile = 6,
  CursorOverViewPan = 7
};
Q_ENUM_NS(enmCursorMode)
enum enumViewerEvent : int {
  MouseMove = 0,
  MouseDown = 1,
  MouseUp = 2,
  MouseDblClick = 10,
  MouseScroll = 4,
  MouseZoomChange = 5,
  ToolbarClick = 20
};
Q_ENUM_NS(enumViewerEvent)

// An axis limit of this value is taken from the data.
inline constexpr double kAutoLimit = -99999.0;
// Values below this are missing.
inline constexpr double kMissingBelow = -1.0e30;
// What registration stores for a missing y value.
inline constexpr double kMissingValue = -1.0e32;
// Per-series options exist for series 0..128 until more are registered.
inline constexpr int kInitialSeriesSlots = 128;

// Colours are 0x00BBGGRR.
inline constexpr quint32 bgr(int r, int g, int b) {
  return static_cast<quint32>(r) | (static_cast<quint32>(g) << 8) | (static_cast<quint32>(b) << 16);
}

}  // namespace qel::chart
