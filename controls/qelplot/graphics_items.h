// Graphics items: what the drawing records instead of drawing (the stream of a chart)
// and what hosts add as overlay graphics (the saved list).
#pragma once

#include <QString>

#include <vector>

namespace qel {

struct Qel_Polygon {
  qint32 num_corn = 0;               // edges the library kept (repeated corners dropped)
  qint32 corner_count = 0;           // corners as given, which a replay draws
  std::vector<double> xpoly, ypoly;  // corners 1..n at indices 1..n (index 0 unused)
  // The edge table: five values per edge, then the bounding box; (1..5, 1..n + 1) with
  // element (i, j) at (j - 1) * 5 + (i - 1).
  std::vector<double> pol_cof;
};

struct Qel_graphItem {
  qint32 type = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  qint32 lineColour = 0;
  qint32 borderColour = 0;
  qint32 fillColour = 0;
  qint32 lineWidth = 0;
  qint32 markerIndex = 0;
  float textSize = 0;
  float textAngle = 0;
  QString chstr;
  Qel_Polygon poly;
};

// Item types.
enum GraphicsItemType : qint32 {
  kItemClip = 1,
  kItemLine = 10,
  kItemMarker = 11,
  kItemPolygon = 12,
  kItemRectangle = 13,
  kItemText = 14,
  kItemPolyline = 21
};

// A list of items at indices 1..count, with the index of its polygon items.
struct GraphicsList {
  std::vector<Qel_graphItem> items = std::vector<Qel_graphItem>(257);
  qint32 count = 0;
  qint32 capacity = 0;
  std::vector<qint32> polygon_items = std::vector<qint32>(65);
  qint32 polygon_count = 0;

  void clear() {
    count = 0;
    polygon_count = 0;
  }
};

// The arguments of one item; those its type does not use stay at their defaults.
struct GraphicsItemArgs {
  qint32 type = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  qint32 marker = 0;
  qint32 colour = 0;  // line colour (10, 11), border colour (12, 13, 21)
  qint32 fill = -1;
  qint32 width = 0;
  float angle = 0;
  QString text;
  std::vector<double> xs, ys;  // corners of polygons and polylines, 0-based
};

// Adds an item at index count + 1, growing the list by 256 when full; 0, or -1 (with
// the message shown) when the list cannot grow. A negative count records nothing.
int record_graphics_item(GraphicsList& list, const GraphicsItemArgs& args);

// Gives item `index` its corners and edge table (through the numerical library's
// polygon routine) and enters it in the polygon index.
void record_polygon_corners(GraphicsList& list, int index, const std::vector<double>& xs,
                            const std::vector<double>& ys);

}  // namespace qel
