// The grid viewer's enumerations and the public records of its overlay display list, as
// hosts store and pass them.
#pragma once

#include "qelplot/chart_types.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace qelgrid::viewer {
Q_NAMESPACE

// The cursor modes and viewer events are the ones the graph control declares for the
// same hosts: one enumeration each.
using qel::chart::enmCursorMode;
using enum qel::chart::enmCursorMode;
using qel::chart::enumViewerEvent;
using enum qel::chart::enumViewerEvent;

enum ImageColourStyles : int32_t {
  Greyscale = 0,
  Rainbow = 1,
  Seismic = 2,
  elevation = 3,
  UserDefined = 4,
};
Q_ENUM_NS(ImageColourStyles)

inline constexpr int32_t colour_style_count = 5;

struct gObjMarker {
  int32_t Id = 0;
  double X = 0, Y = 0;
  int32_t lcol = 0, mInd = 0;
};

struct gObjLine {
  int32_t Id = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t lcol = 0, lwid = 0, lsty = 0;
};

struct gObjRectangle {
  int32_t Id = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t lcol = 0, fCol = 0, lwid = 0;
};

struct gObjText {
  int32_t Id = 0;
  double X = 0, Y = 0;
  float angle = 0, Size = 0;
  int32_t lcol = 0;
  QString Text;
};

struct gObjPoly {
  int32_t Id = 0, iType = 0, np = 0;
  // Copies of the host's points 1..np, held from element 0.
  std::vector<double> X, Y;
  int32_t lcol = 0, fCol = 0, lwid = 0, mInd = 0;
};

}  // namespace qelgrid::viewer
