#include "export/res3d/res3d_vector_data.h"

#include "export/res3d/line_electrode_match.h"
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
std::optional<VectorPair> coordinate_pair(const OutputSelectionState& s, int32_t j, int32_t i) {
  const OutputReadingRecord& a = output_record(s, j);
  const OutputReadingRecord& b = output_record(s, i);
  if (!same_point(a.C1X, a.C1Y, b.C1X, b.C1Y) || !same_point(a.C2X, a.C2Y, b.C2X, b.C2Y))
    return std::nullopt;
  if (same_point(a.P1X, a.P1Y, b.P1X, b.P1Y)) return VectorPair{1, j, 1, i, 1};
  if (same_point(a.P1X, a.P1Y, b.P2X, b.P2Y)) return VectorPair{1, j, 1, i, 2};
  return std::nullopt;
}

std::optional<VectorPair> labelled_pair(const OutputSelectionState& s, int32_t j, int32_t i) {
  const LineElectrodes a = line_electrodes(output_record(s, j));
  const LineElectrodes b = line_electrodes(output_record(s, i));
  int32_t kind = 1;
  LinePointMatch same = same_line_point;
  int32_t order = transmitter_order(a, b, same);
  if (order == 0) {
    // Other transmitters may still be the same on crossing lines.
    kind = -1;
    same = crossing_line_point;
    order = transmitter_order(a, b, same);
    if (order == 0) return std::nullopt;
  }
  const int32_t code = common_electrode(a, b, same);
  if (code == 0) return std::nullopt;
  return VectorPair{kind, j, order, i, code};
}

void pair_readings(const OutputSelectionState& s, VectorPairTable& table, int32_t& count,
                   const std::function<std::optional<VectorPair>(const OutputSelectionState&,
                                                                 int32_t, int32_t)>& match) {
  count = 0;
  try {
    const int32_t n = s.output_reading_count;
    table.reset(n);
    for (int32_t j = 1; j < n; ++j) {
      if (output_record(s, j).UseReading == 0) continue;
      for (int32_t i = j + 1; i <= n; ++i) {
        if (output_record(s, i).UseReading == 0) continue;
        if (const std::optional<VectorPair> pair = match(s, j, i)) {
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

void setup_vector_data(Res3dRun& run, int32_t& count) {
  pair_readings(run.selection, run.vector_pairs, count, coordinate_pair);
}

void setup_vector_data_DAS(Res3dRun& run, int32_t& count) {
  pair_readings(run.selection, run.vector_pairs, count, labelled_pair);
}

}  // namespace orvex::output
