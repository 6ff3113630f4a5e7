// The D+ solution in its two published forms: poles and zeros of the response with its
// partial-fraction expansion, and the layered model of thin conducting sheets that the
// expansion's continued fraction gives.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// Poles, zeros and expansion of the current solution, listed on the report. In the
// insulating case BASEPAR receives the expansion's constant.
void POLEZERO();
// Depth (km) and conductance (S) of every level into model (2 values per level); a
// perfect conductor at the bottom has conductance -1. Nothing happens without poles.
void CFMODEL(int32_t& nlev, float* model);

}  // namespace qel::rhoplus
