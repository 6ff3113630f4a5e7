// Chi-squared upper-tail probabilities and their inverse, by a continued fraction for
// the incomplete gamma function, and the log-gamma function they rest on.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// ln Gamma(x), Lanczos approximation.
double LOGGAMMA(double x);
// Probability that chi-squared with nu degrees of freedom exceeds chisq. Warns on the
// standard output when chisq < nu, where the continued fraction converges poorly.
double CHIPROB(int32_t nu, double chisq);
// The chi-squared value whose upper-tail probability is p (four Newton steps on ln Q).
double CHIINV(int32_t nu, double p);

}  // namespace qel::rhoplus
