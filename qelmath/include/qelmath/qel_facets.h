/* Exported routine: gravity, gravity gradients and induced field of a faceted body.
 *
 * CALCULATE_FACET_RESPONSE_V3 adds, at NOBS points OBS (NOBS, 3: x east, y north, z up,
 * metres), the response of NFACE plane faces of NCORN (3 or 4) corners each to OUT
 * (NOBS, 15), which it never clears. Corner k of face j is column FACES(k, j) + IOFF of
 * VERT (3, *: x, y, z); corners are listed counter-clockwise as seen from outside the
 * body. The vertex numbers are not checked (there is no vertex count to check them
 * against): they are the caller's contract. NPROP = NFACE gives each face its own SUSC
 * and DENS; otherwise every face takes SUSC(1) and DENS(1). SUSC is the CGS (emu)
 * volume susceptibility, the SI value divided by 4*pi: the field is SUSC times the
 * inducing field's normal component times the face's solid-angle and edge terms, with
 * no 4*pi or permeability factor. DENS is in g/cm3. FN, FE, FD give the inducing field
 * and DN, DE, DD the direction of column 1, both as north, east, down components.
 *
 * OUT columns: 1 the field along (DN, DE, DD); 2 vertical gravity, positive down (mGal);
 * 3 east, 4 north and 5 upward field; 6..11 the gradients EE, NE, ED, NN, ND, DD in
 * Eotvos (north-east-down frame); 12..15 untouched.
 *
 * ICTL on entry: 0 (or -1000..0) a normal run; 1 corners above zero elevation lowered to
 * zero (faces wholly above skipped); 2 faces reaching below zero flattened to zero; 3 the
 * flattened face minus the lowered face in gravity, their sum in the field; 4 and above
 * as 1; below -1000 a debugging run on one thread (left set for later parallel regions
 * of the calling thread) that writes debug_calc_nnnnn_args.dat and
 * debug_calc_nnnnn_gzz.dat (n = -ICTL - 1000) in the current folder. ICTL on return: 0
 * done; -1 the work storage cannot be obtained; -2 NCORN outside 3..4. On -1 and -2
 * nothing is added. A face whose gravity at a point is not finite adds no gravity there. */
#ifndef QELMATH_QEL_FACETS_H
#define QELMATH_QEL_FACETS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void CALCULATE_FACET_RESPONSE_V3(const int32_t* ncorn, const double* vert, const int32_t* nface,
                                 const int32_t* faces, const int32_t* ioff, const int32_t* nprop,
                                 const float* susc, const float* dens, const float* fn,
                                 const float* fe, const float* fd, const double* dn,
                                 const double* de, const double* dd, const int32_t* nobs,
                                 const double* obs, double* out, int32_t* ictl);

#ifdef __cplusplus
}
#endif

#endif
