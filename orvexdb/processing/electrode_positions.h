// The along-line positions of the four electrodes of one reading (C1, C2 of the
// transmitter, P1, P2 of the receiver), as the electrode-coordinate dialog and the import
// dipoles exchange them.
#pragma once

namespace orvex::processing {

struct ElectrodePositions {
  double c1 = 0, c2 = 0, p1 = 0, p2 = 0;
  bool operator==(const ElectrodePositions&) const = default;
};

}  // namespace orvex::processing
