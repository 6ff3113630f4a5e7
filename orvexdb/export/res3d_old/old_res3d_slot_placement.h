// Where a loaded reading goes in the older Res3dinv writer's table: the slots stay in
// survey-type, line-number and station order, and a reading with the same survey type,
// lines, stations and depths as a slot is combined into it when averaging is asked for.
#pragma once

#include "export/res3d_old/old_res3d_reading_table.h"

#include <array>
#include <cstdint>

namespace orvex::output {

// What a reading is placed by: its survey type, its four line numbers (Tx, Tx2, Rx,
// Rx2) and its stations and depths after the remote-electrode rules.
struct OldRes3dPlacementKeys {
  int32_t survey_type = 0;
  std::array<double, 4> line_numbers{};
  double C1 = 0, C2 = 0, C1Depth = 0, P1 = 0, P2 = 0, P1Depth = 0;
};

OldRes3dPlacementKeys old_res3d_slot_keys(const OldRes3dSlot& slot);

// The slot the reading goes into: an existing slot when it is combined, else a new slot
// at its place in the order.
int32_t place_old_res3d_reading(OldRes3dReadingTable& table, const OldRes3dPlacementKeys& reading,
                                bool output_average, bool& is_new);

}  // namespace orvex::output
