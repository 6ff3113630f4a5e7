// One polarisation at one frequency on the prepared mesh: the secondary field along
// strike by Galerkin finite elements on four triangles per cell, the cell centre condensed
// out, over the primary plane-wave field of the left-edge layered model.
#pragma once

#include <complex>

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

// MTMODE 2 is a TE pass, 3 a TM pass; IZ1, NZACT, OMU and OEPS set for the pass. Fills
// YPRIM, EPRIM and HPRIM, assembles the band system into amat (kBandRows by kBandColumns,
// column-major) and bvec, and leaves the secondary field at every node in bvec.
void mt2d_fem_solve(const MtStorage& s, SolverStorage& w, std::complex<float>* amat,
                    std::complex<float>* bvec);

// The assembly alone (the solve's steps up to the fixed top of a TM pass).
void mt2d_fem_assemble(const MtStorage& s, SolverStorage& w, std::complex<float>* amat,
                       std::complex<float>* bvec);

}  // namespace qel::mt2d
