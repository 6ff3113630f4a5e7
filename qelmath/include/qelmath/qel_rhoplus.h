/* Exported routine: one-dimensional MT inversion by the D+ method (Rho+).
 *
 * RHOPLUS(DIRNAME, ROOT, NBOUND, NDATA, DATA, IBASE, NLEV, MODEL, CHISQ, CHIREF, STATUS):
 * DIRNAME and ROOT are texts (address, then length). The report goes to
 * DIRNAME + name + ".out" and the predictions to DIRNAME + name + ".inp", name being ROOT
 * up to its first blank; DIRNAME must end with the folder separator (none is added).
 * DATA holds 9 values per datum: frequency (Hz), apparent resistivity (ohm-m; zero or
 * negative: not fitted), its error, phase (degrees), its error, rho and phase
 * downweights; values 8 and 9 receive the predicted resistivity and phase (-1.0E32 where
 * not fitted). IBASE 0: the model ends in a conductor, otherwise in an insulator. NLEV
 * and MODEL (depth km, conductance S per level; conductance -1 for a perfect conductor;
 * room for 203 levels) receive the layered model, CHISQ the chi-squared of the best fit
 * and CHIREF that after the final refinement. STATUS: 0; -1001 ROOT blank or NDATA < 1;
 * -1028 NDATA above 101; -1029 a report file cannot be created; -1006 frequencies not
 * monotonic; -1009 no usable resistivity; -1021 to -1026 the least-squares solution
 * failed; -1004 a bound search could not bracket its target. NBOUND > 0: bounds on
 * apparent resistivity and phase at every frequency whose rho or phase error is zero,
 * listed in the ".out" report. Runs must not overlap. */
#ifndef QELMATH_QEL_RHOPLUS_H
#define QELMATH_QEL_RHOPLUS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void RHOPLUS(const char* dirname, int32_t dirname_len, const char* root, int32_t root_len,
             const int32_t* nbound, const int32_t* ndata, float* data, const int32_t* ibase,
             int32_t* nlev, float* model, float* chisq, float* chiref, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
