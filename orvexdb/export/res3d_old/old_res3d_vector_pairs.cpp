// The older writer's vector pairs: readings compared by their line labels, numbers and
// stations rather than by coordinates.
#include "export/res3d/line_electrode_match.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_writer.h"

#include <optional>
#include <string>

namespace orvex::output {

namespace {

char last_letter(const std::string& label) { return label.empty() ? '\0' : label.back(); }

std::optional<VectorPair> old_pair(const OldRes3dReading& m, int32_t slot_m,
                                   const OldRes3dReading& n, int32_t slot_n) {
  // Lines of one direction end in the same letter; a point is its label and station.
  // On crossing lines a point is its line number and station, exchanged on the other.
  const bool same_direction = last_letter(m.TxLine) == last_letter(n.RxLine);
  const LinePointMatch same = same_direction ? same_line_point : crossing_line_point;
  const LineElectrodes a = line_electrodes(m), b = line_electrodes(n);
  const int32_t order = transmitter_order(a, b, same);
  if (order == 0) return std::nullopt;
  const int32_t code = common_electrode(a, b, same);
  if (code == 0) return std::nullopt;
  return VectorPair{same_direction ? 1 : -1, slot_m, order, slot_n, code};
}

}  // namespace

int32_t pair_old_res3d_vector_readings(OldRes3dRun& run) {
  const OldRes3dReadingTable& table = run.table;
  VectorPairTable& pairs = run.res3d.vector_pairs;
  pairs.reset(static_cast<int32_t>(table.loaded.size()));
  const int32_t count = table.slot_count();
  // Only used readings pair, so that every pair counted gives a line; a used reading
  // always has a primary voltage.
  for (int32_t m = 1; m < count; ++m) {
    const OldRes3dSlot& first = table.slot_at_position(m);
    if (first.reading.UseReading == 0) continue;
    for (int32_t n = m + 1; n <= count; ++n) {
      const OldRes3dSlot& second = table.slot_at_position(n);
      if (second.reading.UseReading == 0) continue;
      if (const auto pair =
              old_pair(first.reading, table.slot_at(m), second.reading, table.slot_at(n))) {
        pairs.add(*pair);
        break;
      }
    }
  }
  return pairs.count();
}

}  // namespace orvex::output
