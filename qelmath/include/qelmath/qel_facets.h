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
 * debug_calc_nnnnn_gzz.dat (n = -ICTL - 1000) in the current folder, and below -2000
 * also the trace debug_calc_nnnnn.dat of every face, point, pass and edge. ICTL on return: 0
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

/* Single faces, each call adding one face's response at NOBS points OBS (NOBS, 3: x, y, z
 * input frame) into OUT (NOBS, 5), never cleared: 1 the field along (DN, DE, DD); 2
 * vertical gravity (-= ...); 3 east, 4 north, 5 upward field. Model-frame vectors are
 * north, east, down.
 *
 * CALCULATE_FACET_RESPONSE: the face's NCORN corners CN, CE, CD in the model frame
 * relative to OBS(1, :) (north = y - y1, east = x - x1, down = z1 - z), arrays of NCORN + 1
 * whose last element is overwritten with the first; WKN, WKE, WKD (NCORN) receive the
 * edges. LMAG: field columns from the magnetisation vector (MN, ME, MD); LGRAV: column 2
 * gains the face's unscaled gravity (no density, no gravitational constant). A face
 * without a normal adds nothing.
 *
 * CALCULATE_FACET_RESPONSE_V2: face IFACE of the table FACES (NCORN, *), corner k the
 * column FACES(k, IFACE) + IOFF of VERT (3, *); 3 to 7 corners. The vertex numbers are not
 * checked (there is no vertex count to check them against): they are the caller's
 * contract. The field is SMAG times the magnetisation direction (UN, UE, UD)'s normal
 * component times the face's solid-angle and edge terms, with no 4*pi or permeability
 * factor: for induced magnetisation SMAG is the CGS (emu) volume susceptibility (the SI
 * value divided by 4*pi) times the inducing field's strength.
 * SMAG 0: columns 3-5 receive the face vector itself and column 1 nothing. DENS in g/cm3
 * (mGal), 0 for no gravity. XUNUSED is not read. ISTAT: 0 at the normal end; -2 (nothing
 * added) for NCORN above 7; unchanged for a face without a normal or without
 * magnetisation and density. */
void CALCULATE_FACET_RESPONSE(const int32_t* lmag, const int32_t* lgrav, const float* mn,
                              const float* me, const float* md, const double* dn, const double* de,
                              const double* dd, const int32_t* ncorn, double* cn, double* ce,
                              double* cd, double* wkn, double* wke, double* wkd,
                              const int32_t* nobs, const double* obs, double* out);
void CALCULATE_FACET_RESPONSE_V2(const float* smag, const float* dens, const void* xunused,
                                 const float* un, const float* ue, const float* ud,
                                 const double* dn, const double* de, const double* dd,
                                 const int32_t* ncorn, const double* vert, const int32_t* iface,
                                 const int32_t* faces, const int32_t* ioff, const int32_t* nobs,
                                 const double* obs, double* out, int32_t* istat);

#ifdef __cplusplus
}
#endif

#endif
