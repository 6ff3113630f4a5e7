// The two-dimensional MT forward solver: TE and TM finite-element passes at every
// frequency, apparent resistivity, phase and tipper at the sites, and the model response
// of every datum with its static shifts.
#pragma once

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

// Mesh preparation, the frequency loop over the polarisations MTMODE asks for, and the
// response tables RHOTE, PHSTE, RHOTM, PHSTM and TIPPER of every site. Entries of
// combinations not computed keep their contents. NODEZ, DZ, ICODE and MTMODE are
// restored at the end.
void mt2d_solve(MtStorage& s, SolverStorage& w);

// Free resistivities and free static shifts from PARAM, the solve, then DATRSP for every
// datum and the appended static-shift data.
void mt2d_forward(MtStorage& s, SolverStorage& w);

}  // namespace qel::mt2d
