// Completing one imported reading: the array type, the roles and order of the four
// electrodes, dipole lengths, line labels and numbers, local and map coordinates,
// oblique-line stations, the geometric factor, the missing one of Vp, current and
// resistivity, and the chargeability. Readers call it once per decoded reading.
#pragma once

#include <cstdint>

namespace orvex::import {

// The five positions of one electrode, as the caller holds them.
struct ElectrodePlace {
  double& station;
  double& x;
  double& y;
  double& z;
  double& depth;
};

struct ReadingPlaces {
  ElectrodePlace c1, c2, p1, p2;
};

// The positions held in the import dipoles themselves (C1, C2 of the Tx dipole, P1, P2
// of the Rx dipole).
ReadingPlaces import_dipole_places();

// Completes current_reading and the import dipoles from the positions, writing every
// change back through them. status: 0 complete; 1 the receiver dipole selection
// rejected the reading (the changes made before that stay).
void set_reading_geometry(const ReadingPlaces& places, int32_t& status);

}  // namespace orvex::import
