#include "export/res3d/res3d_vector_data.h"

#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_selection_state.h"

#include "errors/error_report.h"

#include <functional>
#include <optional>
#include <string>

namespace orvex::output {

namespace {

bool same_point(double ax, double ay, double bx, double by) { return ax == bx && ay == by; }

// The pair that reading j forms with the later reading i by coordinates, if any.
std::optional<VectorPair> coordinate_pair(int32_t j, int32_t i) {
  const OutputReadingRecord& a = output_record(j);
  const OutputReadingRecord& b = output_record(i);
  if (!same_point(a.C1X, a.C1Y, b.C1X, b.C1Y) || !same_point(a.C2X, a.C2Y, b.C2X, b.C2Y))
    return std::nullopt;
  if (same_point(a.P1X, a.P1Y, b.P1X, b.P1Y)) return VectorPair{1, j, 1, i, 1};
  if (same_point(a.P1X, a.P1Y, b.P2X, b.P2Y)) return VectorPair{1, j, 1, i, 2};
  return std::nullopt;
}

// An electrode by its line: the line's name and number and the position along it.
struct LinePoint {
  const std::string* line;
  double number;
  double station;
};
struct LineElectrodes {
  LinePoint c1, c2, p1, p2;
};
LineElectrodes line_electrodes(const OutputReadingRecord& r) {
  return {{&r.TxLine, r.TxLineNumber, r.C1},
          {&r.Tx2Line, r.Tx2LineNumber, r.C2},
          {&r.RxLine, r.RxLineNumber, r.P1},
          {&r.Rx2Line, r.Rx2LineNumber, r.P2}};
}

using PointMatch = std::function<bool(const LinePoint&, const LinePoint&)>;

// 1 when the transmitters are the same two electrodes in order, -1 when reversed, else 0.
int32_t transmitter_order(const LineElectrodes& a, const LineElectrodes& b,
                          const PointMatch& same) {
  if (same(a.c1, b.c1) && same(a.c2, b.c2)) return 1;
  if (same(a.c1, b.c2) && same(a.c2, b.c1)) return -1;
  return 0;
}

// The common-electrode code (tried 1, 2, -1, -2), or 0 when no potential electrode is
// shared.
int32_t common_electrode(const LineElectrodes& a, const LineElectrodes& b, const PointMatch& same) {
  if (same(a.p1, b.p1)) return 1;
  if (same(a.p1, b.p2)) return 2;
  if (same(a.p2, b.p1)) return -1;
  if (same(a.p2, b.p2)) return -2;
  return 0;
}

std::optional<VectorPair> labelled_pair(int32_t j, int32_t i) {
  const LineElectrodes a = line_electrodes(output_record(j));
  const LineElectrodes b = line_electrodes(output_record(i));
  const PointMatch same_line = [](const LinePoint& p, const LinePoint& q) {
    return *p.line == *q.line && p.station == q.station;
  };
  // On a crossing line the line number of one is the position along the other.
  const PointMatch crossing = [](const LinePoint& p, const LinePoint& q) {
    return p.number == q.station && p.station == q.number;
  };
  int32_t kind = 1;
  const PointMatch* same = &same_line;
  int32_t order = transmitter_order(a, b, same_line);
  if (order == 0) {
    kind = -1;
    same = &crossing;
    order = transmitter_order(a, b, crossing);
    if (order == 0) return std::nullopt;
  }
  const int32_t code = common_electrode(a, b, *same);
  if (code == 0) return std::nullopt;
  return VectorPair{kind, j, order, i, code};
}

void pair_readings(int32_t& count,
                   const std::function<std::optional<VectorPair>(int32_t, int32_t)>& match) {
  count = 0;
  VectorPairTable& table = res3d_export_state().vector_pairs;
  try {
    const int32_t n = output_selection_state().output_reading_count;
    table.reset(n);
    for (int32_t j = 1; j < n; ++j) {
      if (output_record(j).UseReading == 0) continue;
      for (int32_t i = j + 1; i <= n; ++i) {
        if (output_record(i).UseReading == 0) continue;
        if (const std::optional<VectorPair> pair = match(j, i)) {
          table.add(*pair);
          break;
        }
      }
    }
    count = table.count();
  } catch (const std::exception& e) {
    table.reset(0);
    count = 0;
    kestrine::errors::show_error("An error occurred while counting the number of vector readings: ",
                                 e);
  }
}

}  // namespace

void setup_vector_data(int32_t& count) { pair_readings(count, coordinate_pair); }

void setup_vector_data_DAS(int32_t& count) { pair_readings(count, labelled_pair); }

}  // namespace orvex::output
