#include "qelgrid/viewer/overlay/overlay_display_list.h"

namespace qelgrid::viewer {

void OverlayDisplayList::clear() {
  table_.assign(table_step, OverlayItemEntry{});
  count_ = 0;
  markers.reset();
  lines.reset();
  rectangles.reset();
  texts.reset();
  polys.reset();
  record_new_items = true;
}

const OverlayItemEntry* OverlayDisplayList::entry(int32_t n) const {
  if (n < 1 || n > capacity()) return nullptr;
  return &table_[static_cast<size_t>(n - 1)];
}

bool OverlayDisplayList::is_live(int32_t n) const {
  const OverlayItemEntry* e = entry(n);
  return e && e->kind != OverlayFreeSlot;
}

bool OverlayDisplayList::record_exists(const OverlayItemEntry& e) const {
  switch (e.kind) {
    case OverlayLine:
      return lines.holds(e.record);
    case OverlayMarker:
      return markers.holds(e.record);
    case OverlayRectangle:
      return rectangles.holds(e.record);
    case OverlayText:
      return texts.holds(e.record);
    default:
      return is_poly_kind(e.kind) && polys.holds(e.record);
  }
}

OverlayDisplayList::Registered OverlayDisplayList::register_overlay_item(int32_t kind,
                                                                         int32_t canSelect) {
  int32_t n = 1;
  while (n <= capacity() && table_[static_cast<size_t>(n - 1)].kind != OverlayFreeSlot) ++n;
  if (n > capacity()) table_.resize(table_.size() + table_step);
  int32_t record = 0;
  switch (kind) {
    case OverlayLine:
      record = lines.take_free();
      break;
    case OverlayMarker:
      record = markers.take_free();
      break;
    case OverlayRectangle:
      record = rectangles.take_free();
      break;
    case OverlayText:
      record = texts.take_free();
      break;
    default:
      record = polys.take_free();
      break;
  }
  ++count_;
  table_[static_cast<size_t>(n - 1)] = {canSelect, kind, record};
  return {n, record};
}

bool OverlayDisplayList::remove(int32_t n) {
  if (!is_live(n)) return false;
  OverlayItemEntry& e = table_[static_cast<size_t>(n - 1)];
  if (record_exists(e)) {
    // Only the number frees the record; its other fields stay until it is reused.
    switch (e.kind) {
      case OverlayLine:
        lines.at(e.record).Id = 0;
        break;
      case OverlayMarker:
        markers.at(e.record).Id = 0;
        break;
      case OverlayRectangle:
        rectangles.at(e.record).Id = 0;
        break;
      case OverlayText:
        texts.at(e.record).Id = 0;
        break;
      default:
        polys.at(e.record).Id = 0;
        break;
    }
  }
  --count_;
  e.kind = OverlayFreeSlot;
  return true;
}

namespace {

// Lines and rectangles: index 0 moves the whole item with its first corner landing on the
// new position, 1 and 2 move one corner, any other index nothing.
template <class TwoCorners>
void move_corners(TwoCorners& r, int32_t nIndex, double x, double y) {
  if (nIndex == 0) {
    const double dx = x - r.x1, dy = y - r.y1;
    r.x1 = x;
    r.y1 = y;
    r.x2 += dx;
    r.y2 += dy;
  } else if (nIndex == 1) {
    r.x1 = x;
    r.y1 = y;
  } else if (nIndex == 2) {
    r.x2 = x;
    r.y2 = y;
  }
}

}  // namespace

bool OverlayDisplayList::move(int32_t n, int32_t nIndex, double x, double y) {
  if (count_ == 0) return false;
  const OverlayItemEntry* e = entry(n);
  if (!e || e->kind == OverlayFreeSlot || e->record == 0 || !record_exists(*e)) return false;
  switch (e->kind) {
    case OverlayLine:
      move_corners(lines.at(e->record), nIndex, x, y);
      break;
    case OverlayRectangle:
      move_corners(rectangles.at(e->record), nIndex, x, y);
      break;
    case OverlayMarker: {
      gObjMarker& m = markers.at(e->record);
      m.X = x;
      m.Y = y;
      break;
    }
    case OverlayText: {
      gObjText& t = texts.at(e->record);
      t.X = x;
      t.Y = y;
      break;
    }
    default: {
      if (!is_poly_kind(e->kind)) break;
      gObjPoly& p = polys.at(e->record);
      if (nIndex < 0 || nIndex > p.np) return false;
      if (nIndex == 0) {
        // The whole item moves with its first point landing on the new position.
        const double dx = x - p.X[0], dy = y - p.Y[0];
        for (size_t i = 0; i < static_cast<size_t>(p.np); ++i) {
          p.X[i] += dx;
          p.Y[i] += dy;
        }
      } else {
        p.X[static_cast<size_t>(nIndex - 1)] = x;
        p.Y[static_cast<size_t>(nIndex - 1)] = y;
      }
      break;
    }
  }
  return true;
}

std::optional<OverlayPoint> OverlayDisplayList::reference_point(int32_t n, int32_t nIndex) const {
  const OverlayItemEntry* e = entry(n);
  if (!e || !record_exists(*e)) return std::nullopt;
  switch (e->kind) {
    case OverlayLine:
      return OverlayPoint{lines.at(e->record).x1, lines.at(e->record).y1};
    case OverlayRectangle:
      return OverlayPoint{rectangles.at(e->record).x1, rectangles.at(e->record).y1};
    case OverlayMarker:
      return OverlayPoint{markers.at(e->record).X, markers.at(e->record).Y};
    case OverlayText:
      return OverlayPoint{texts.at(e->record).X, texts.at(e->record).Y};
    default: {
      const gObjPoly& p = polys.at(e->record);
      if (nIndex < 1 || nIndex > p.np) return std::nullopt;
      return OverlayPoint{p.X[static_cast<size_t>(nIndex - 1)],
                          p.Y[static_cast<size_t>(nIndex - 1)]};
    }
  }
}

}  // namespace qelgrid::viewer
