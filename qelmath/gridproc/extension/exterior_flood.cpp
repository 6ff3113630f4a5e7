#include "gridproc/extension/exterior_flood.h"

namespace qel::gridproc {

namespace {

// One direction's lists: rows (positions are columns) or columns (positions are rows).
struct Lines {
  bool rows;
  int32_t length;  // positions per line
  const std::vector<IndexRange>& run_index;
  const std::vector<Span>& runs;
  std::vector<IndexRange>& gap_index;
  std::vector<Span>& gaps;
  std::vector<uint8_t>& exterior;
};

Lines row_lines(RunScan& s) {
  return {
      true, s.nex, s.row_run_index, s.row_runs, s.row_gap_index, s.row_gaps, s.row_gap_exterior};
}
Lines column_lines(RunScan& s) {
  return {false,
          s.nvx,
          s.column_run_index,
          s.column_runs,
          s.column_gap_index,
          s.column_gaps,
          s.column_gap_exterior};
}

int8_t& class_at(RunScan& s, const Lines& l, int32_t line, int32_t pos) {
  return l.rows ? s.cell(pos, line) : s.cell(line, pos);
}

void build_line_gaps(Lines l) {
  const size_t count = l.run_index.size();
  l.gap_index.assign(count, IndexRange{});
  l.gaps.clear();
  for (size_t line = 0; line < count; ++line) {
    const IndexRange runs = l.run_index[line];
    const size_t first_gap = l.gaps.size();
    if (runs.none()) {
      l.gaps.push_back({0, l.length - 1});
    } else {
      int32_t next = 0;  // first position not yet covered
      for (int32_t k = runs.first; k <= runs.last; ++k) {
        const Span& run = l.runs[static_cast<size_t>(k)];
        if (run.first > next) l.gaps.push_back({next, run.first - 1});
        next = run.last + 1;
      }
      if (next < l.length) l.gaps.push_back({next, l.length - 1});
    }
    if (l.gaps.size() > first_gap) {
      l.gap_index[line] = {static_cast<int32_t>(first_gap),
                           static_cast<int32_t>(l.gaps.size()) - 1};
    }
  }
  l.exterior.assign(l.gaps.size(), 0);
}

// Marks the cells of gap g of `line`; returns the cells that were not marked before.
int64_t mark_cells(RunScan& s, const Lines& l, int32_t line, int32_t g) {
  int64_t marked = 0;
  const Span gap = l.gaps[static_cast<size_t>(g)];
  for (int32_t p = gap.first; p <= gap.last; ++p) {
    int8_t& c = class_at(s, l, line, p);
    if (c == 0) ++marked;
    if (c >= 0) c = CLASS_EXTERIOR;
  }
  return marked;
}

// Gap g joins the exterior: its cells are marked and every crossing gap of the other
// direction joins as well, with its cells.
int64_t join_exterior(RunScan& s, const Lines& l, const Lines& other, int32_t line, int32_t g) {
  l.exterior[static_cast<size_t>(g)] = 1;
  int64_t marked = mark_cells(s, l, line, g);
  const Span gap = l.gaps[static_cast<size_t>(g)];
  for (int32_t p = gap.first; p <= gap.last; ++p) {
    const int32_t og = gap_holding(other.gap_index[static_cast<size_t>(p)], other.gaps, line);
    if (og < 0 || other.exterior[static_cast<size_t>(og)] != 0) continue;
    other.exterior[static_cast<size_t>(og)] = 1;
    marked += mark_cells(s, other, p, og);
  }
  return marked;
}

// The gaps that touch the ends of their line seed the exterior.
int64_t seed(RunScan& s, const Lines& l, const Lines& other) {
  int64_t marked = 0;
  for (size_t line = 0; line < l.gap_index.size(); ++line) {
    const IndexRange gi = l.gap_index[line];
    if (gi.none()) continue;
    const auto li = static_cast<int32_t>(line);
    const Span& first = l.gaps[static_cast<size_t>(gi.first)];
    if (first.first == 0) marked += join_exterior(s, l, other, li, gi.first);
    const Span& last = l.gaps[static_cast<size_t>(gi.last)];
    if (last.last == l.length - 1 && (gi.last != gi.first || first.first != 0)) {
      marked += join_exterior(s, l, other, li, gi.last);
    }
  }
  return marked;
}

// A gap not yet exterior joins when one of its cells is marked: a marked cell always
// lies in exterior gaps of both directions, so this is also the test of its crossings.
int64_t pass(RunScan& s, const Lines& l, const Lines& other) {
  int64_t marked = 0;
  for (size_t line = 0; line < l.gap_index.size(); ++line) {
    const IndexRange gi = l.gap_index[line];
    if (gi.none()) continue;
    const auto li = static_cast<int32_t>(line);
    for (int32_t g = gi.first; g <= gi.last; ++g) {
      if (l.exterior[static_cast<size_t>(g)] != 0) continue;
      const Span gap = l.gaps[static_cast<size_t>(g)];
      for (int32_t p = gap.first; p <= gap.last; ++p) {
        if (class_at(s, l, li, p) < 0) {
          marked += join_exterior(s, l, other, li, g);
          break;
        }
      }
    }
  }
  return marked;
}

void mark_holes(RunScan& s, const Lines& l) {
  for (size_t line = 0; line < l.gap_index.size(); ++line) {
    const IndexRange gi = l.gap_index[line];
    if (gi.none()) continue;
    for (int32_t g = gi.first; g <= gi.last; ++g) {
      if (l.exterior[static_cast<size_t>(g)] != 0) continue;
      const Span gap = l.gaps[static_cast<size_t>(g)];
      for (int32_t p = gap.first; p <= gap.last; ++p) {
        class_at(s, l, static_cast<int32_t>(line), p) = CLASS_HOLE;
      }
    }
  }
}

}  // namespace

void build_gaps(RunScan& scan) {
  build_line_gaps(row_lines(scan));
  build_line_gaps(column_lines(scan));
}

void flood_exterior(RunScan& scan) {
  const Lines rows = row_lines(scan);
  const Lines columns = column_lines(scan);
  int64_t marked = seed(scan, rows, columns);
  marked += seed(scan, columns, rows);
  // A winding dummy channel needs one more round of passes for each turn it takes.
  while (marked > 0) {
    marked = pass(scan, rows, columns);
    marked += pass(scan, columns, rows);
  }
  mark_holes(scan, rows);
  mark_holes(scan, columns);
}

}  // namespace qel::gridproc
