// The two surface field components at a site node after a finite-element pass: the one
// along the surface (SURFT) and the one across it (SURFN), from numerical derivatives of
// the secondary field plus the primary field, turned by the local slope of the ground in
// a TM pass.
#pragma once

#include <complex>
#include <cstdint>

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

// Derivative of the quadratic through fa (h1 before the centre), fc (the centre) and fb
// (h2 after it): at fa for s < 0, at the centre for s = 0, at fb for s > 0.
std::complex<float> quad_derivative(std::complex<float> fa, std::complex<float> fc,
                                    std::complex<float> fb, float h1, float h2, int32_t s);

// The slope of the ground at node column j, node row r (radians), from the air and earth
// triangles of the four cells around the node; 0 on flat ground.
float surface_angle(const MtStorage& s, const SolverStorage& w, int32_t j, int32_t r);

// Fills SURFN(j) and SURFT(j) for node column j from the pass's secondary field fevec
// (node n at fevec[n - 1]). MTMODE 2 is a TE pass, 3 a TM pass.
void site_fields(const MtStorage& s, SolverStorage& w, int32_t j, const std::complex<float>* fevec);

// The same computation; a non-zero flag leaves SURFN and SURFT untouched.
void site_fields_old(const MtStorage& s, SolverStorage& w, int32_t j, int32_t flag,
                     const std::complex<float>* fevec);

}  // namespace qel::mt2d
