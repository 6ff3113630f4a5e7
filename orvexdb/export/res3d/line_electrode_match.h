// Electrodes known by their line rather than their coordinates, as the vector pairing
// by labels compares them: a line name and number and the position along the line.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::output {

struct LinePoint {
  std::string_view line;
  double number = 0;
  double station = 0;
};

struct LineElectrodes {
  LinePoint c1, c2, p1, p2;
};

// The four electrodes of a reading record (output record or reading layout alike).
template <class Record>
LineElectrodes line_electrodes(const Record& r) {
  return {{r.TxLine, r.TxLineNumber, r.C1},
          {r.Tx2Line, r.Tx2LineNumber, r.C2},
          {r.RxLine, r.RxLineNumber, r.P1},
          {r.Rx2Line, r.Rx2LineNumber, r.P2}};
}

// Two points of one line: the same name and position.
bool same_line_point(const LinePoint& a, const LinePoint& b);
// A point and one on the crossing line: the line number of each is the position of the
// other.
bool crossing_line_point(const LinePoint& a, const LinePoint& b);

using LinePointMatch = bool (*)(const LinePoint&, const LinePoint&);

// 1 when the transmitters are the same two electrodes in order, -1 when reversed, 0 when
// they differ.
int32_t transmitter_order(const LineElectrodes& a, const LineElectrodes& b, LinePointMatch same);

// The potential electrodes that coincide, tried in the order 1 (P1 of a with P1 of b),
// 2 (P1 with P2), -1 (P2 with P1), -2 (P2 with P2); 0 when none does.
int32_t common_electrode(const LineElectrodes& a, const LineElectrodes& b, LinePointMatch same);

}  // namespace orvex::output
