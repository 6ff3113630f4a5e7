// The array type of a reading being completed and the roles, order and positions along
// the line of its four electrodes: the inferred array, gradient station offsets,
// pole-pole remotes, downhole depths, the data-to-local transform, dipole lengths and
// the electrode order with the fixed (remote) electrodes of pole arrays.
#pragma once

#include "db/readings/reading_record.h"
#include "geometry/transforms/point_transform.h"
#include "import/completion/reading_geometry.h"

namespace orvex::import {

// From which electrodes coincide, when the reading has no array name or no code.
void infer_array_type(db::ReadingWithTexts& r, const ReadingPlaces& p);
void shift_gradient_stations(const db::ReadingWithTexts& r, const ReadingPlaces& p);
void place_pole_pole_remotes(const db::ReadingWithTexts& r, const ReadingPlaces& p);
// Depths of electrodes in a hole; positions the file left unset stay unset (and are
// reported once per run).
void place_downhole_electrodes(const ReadingPlaces& p);
// Only electrodes with both local coordinates set are transformed.
void transform_to_local(const geometry::PointTransform& t, const ReadingPlaces& p);
// Dipole lengths; pole-pole readings also carry the smallest pole spacing of the run.
void set_dipole_lengths(db::ReadingWithTexts& r, const ReadingPlaces& p);
// C1 before C2 and P1 before P2 (Vp reversed with them), the fixed electrodes of pole
// arrays placed and the second lines set.
void order_electrodes(db::ReadingWithTexts& r, const ReadingPlaces& p);

}  // namespace orvex::import
