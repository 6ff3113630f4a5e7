// One-dimensional minimisation: golden-ratio bracketing with parabolic extrapolation and
// Brent's method inside the bracket.
#pragma once

#include <functional>

namespace qel::rhoplus {

using Objective = std::function<double(double)>;

// Brackets a minimum of f from ax and bx (swapped first so that f falls from ax to bx):
// on return ax < bx < cx or ax > bx > cx with fb below fa and fc.
void BRACKET(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc,
             const Objective& f);
// The minimum value of f inside the bracket (ax, bx, cx) to relative tolerance tol; its
// abscissa goes to xmin. After 100 iterations the best point so far is returned with a
// warning on the report.
double BRENTMIN(double ax, double bx, double cx, const Objective& f, double tol, double& xmin);

}  // namespace qel::rhoplus
