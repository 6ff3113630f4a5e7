// The overlay display list: the graphics a host draws over the grid picture, each under
// the item number its Draw member returned, in grid units. A table by item number holds
// what the host said of selection, the item's kind and where its record lies in its
// kind's list; numbers and records of deleted items are reused, lowest first.
#pragma once

#include "qelgrid/viewer/viewer_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qelgrid::viewer {

enum OverlayItemKind : int32_t {
  OverlayFreeSlot = 0,
  OverlayLine = 10,
  OverlayMarker = 11,
  OverlayRectangle = 13,
  OverlayText = 14,
  OverlayPolyLine = 20,
  OverlayPolyMarker = 21,
  OverlayPolygon = 22,
};

// Every code of 20 or more is a poly kind, kept in the poly list.
inline bool is_poly_kind(int32_t kind) { return kind >= OverlayPolyLine; }

struct OverlayItemEntry {
  int32_t canSelect = 0;  // as the host gave it
  int32_t kind = OverlayFreeSlot;
  int32_t record = 0;  // 1-based index in the kind's list
};

// A kind's records 1..capacity; a record whose Id is 0 is free.
template <class Record>
class OverlayRecordList {
 public:
  static constexpr int32_t step = 32;
  void reset() { records_.assign(step, Record{}); }
  int32_t capacity() const { return static_cast<int32_t>(records_.size()); }
  // The lowest free record, the list growing by 32 (keeping its records) when none is.
  int32_t take_free() {
    for (int32_t i = 1; i <= capacity(); ++i)
      if (records_[static_cast<size_t>(i - 1)].Id == 0) return i;
    const int32_t i = capacity() + 1;
    records_.resize(records_.size() + step);
    return i;
  }
  bool holds(int32_t i) const { return i >= 1 && i <= capacity(); }
  Record& at(int32_t i) { return records_.at(static_cast<size_t>(i - 1)); }
  const Record& at(int32_t i) const { return records_.at(static_cast<size_t>(i - 1)); }

 private:
  std::vector<Record> records_ = std::vector<Record>(step);
};

// The point of an item the host selects or the pick offers: the first corner of lines
// and rectangles, the position of markers and texts, a vertex of poly items.
struct OverlayPoint {
  double x = 0, y = 0;
};

class OverlayDisplayList {
 public:
  static constexpr int32_t table_step = 64;

  // Empty, with room for 64 items and 32 records of each kind; records are taken anew.
  void clear();

  int32_t capacity() const { return static_cast<int32_t>(table_.size()); }
  int32_t overlay_item_count() const { return count_; }
  // Item n's entry; nullptr outside 1..capacity.
  const OverlayItemEntry* entry(int32_t n) const;
  // n names an item now drawn.
  bool is_live(int32_t n) const;

  // The lowest free item number (the table growing by 64 when none is free) and the
  // lowest free record of the kind's list; the item is counted.
  struct Registered {
    int32_t item = 0, record = 0;
  };
  Registered register_overlay_item(int32_t kind, int32_t canSelect);

  // Frees item n and its record; false (nothing changed) when n names no live item.
  bool remove(int32_t n);

  // Moves item n, or point nIndex of it, as MoveGraphicsItemD does; false when n or
  // nIndex names nothing (the list unchanged, no redraw due), true otherwise, also when
  // nIndex is one the kind does not move.
  bool move(int32_t n, int32_t nIndex, double x, double y);

  // The point SelectPoint marks for item n and index nIndex; none for an item of no
  // known kind.
  std::optional<OverlayPoint> reference_point(int32_t n, int32_t nIndex) const;

  // The records, 1-based.
  OverlayRecordList<gObjMarker> markers;
  OverlayRecordList<gObjLine> lines;
  OverlayRecordList<gObjRectangle> rectangles;
  OverlayRecordList<gObjText> texts;
  OverlayRecordList<gObjPoly> polys;

  // False only while a stored item is painted again: the Draw members then paint
  // without registering or storing anything.
  bool record_new_items = true;

 private:
  bool record_exists(const OverlayItemEntry& e) const;

  std::vector<OverlayItemEntry> table_ = std::vector<OverlayItemEntry>(table_step);
  int32_t count_ = 0;
};

// The point of an overlay item that is selected: its grid position and (item number,
// point index).
struct OverlaySelection {
  bool point_selected = false;
  std::array<double, 2> selected_point{};
  std::array<int32_t, 2> selected_item{};
};

}  // namespace qelgrid::viewer
