// Turns a read model into the solver's form: numbers the free blocks and free static
// shifts, marks the free triangles, places the stations on nodes and appends the
// static-shift constraint data. Returns 0 or an OccamStatus.
#pragma once

#include <cstdint>

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/occam_readers.h"

namespace qel::mt2d {

int32_t set_up_model(MtStorage& s, const ModelLayout& layout);

}  // namespace qel::mt2d
