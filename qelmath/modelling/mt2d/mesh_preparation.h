// Turning the Occam mesh into the solver's mesh: centred node positions, air layers above
// the mesh for TE passes, node depths, surface rows, triangle conductivities and the
// layered model of the mesh's left edge that carries the primary field.
#pragma once

#include <cstdint>
#include <vector>

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

// The growth ratio q of ten air layers: the root of 1 + q + ... + q^9 = t by 50 bisection
// steps, on [1, t] when t is above 10 and on [0, 1] otherwise (without a root, below 1,
// q ends just below 1).
float air_growth_ratio(float t);

// Modes 1 and 2 add ten air layers on top of the mesh (nza = 10), mode 3 adds none
// (nza = 0); any other mode takes nza layers off again.
void set_air_layers(MtStorage& s, int32_t mode, int32_t& nza);
// Takes nza air layers off the top of the mesh, restoring NODEZ, DZ and ICODE.
void remove_air_layers(MtStorage& s, int32_t nza);

// YNODE centred on the middle of the mesh.
void centre_node_positions(MtStorage& s);
// Conductivity of each code 0..nres+1: air, the resistivities, and the air code nres + 1,
// which takes the conductivity of resistivity nres.
std::vector<float> code_conductivities(const MtStorage& s, int32_t nres);
// CSIG, ZROW, ITOP and the left-edge model, air layers already in place.
void prepare_rows(const MtStorage& s, SolverStorage& w, int32_t nres);

// The whole preparation before the frequency loop: positions, air layers, then the rows.
void prepare_solver_mesh(MtStorage& s, SolverStorage& w);

}  // namespace qel::mt2d
