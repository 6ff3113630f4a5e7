/* Exported routines: magnetic anomaly and vertical gravity of closed bodies.
 *
 * Bodies are closed surfaces of triangular faces over one vertex table. VERT (3, NVTOT)
 * holds x east, y north, z up in metres; FACES (3, NFTOT) three vertex numbers per face,
 * IBASE being the number of the first vertex (1 or 0), listed counter-clockwise as seen
 * from outside. IDX (2, 0:NBODY) holds running vertex and face counts: the faces of body
 * b are IDX(2,b-1)+1 .. IDX(2,b). PROP (NBODY, 5), per body: susceptibility k (SI);
 * remanence declination and inclination (degrees, a positive inclination points up);
 * remanent magnetisation Jr in nT when k is 0, else the Koenigsberger ratio; density in
 * g/cm3. FIELD, INCL, DECL give the ambient field (nT, degrees). IBODY below 1 computes
 * every body. NITER >= 1 corrects each face for the body's own demagnetising field with
 * NITER iterations per pass. INIT 1 clears RESULT first; any other value adds to it.
 * OBS (NOBS, 3) holds the points (x, y, z); lengths are taken relative to the first.
 *
 * RESULT (NOBS, 6): total-field anomaly |F t + B| - F; B along t; B east, north and
 * down (nT); vertical gravity down (mGal, G = 6.67e-3). Columns 1 and 2 are recomputed
 * from columns 3 to 5 as they stand, also when adding to earlier results.
 *
 * The CALC entries take the work storage from the caller: WORK1 18*NBODY*NFMAX and WORK2
 * 20*NFMAX reals, NFMAX at least the face count of every body computed. The FACET
 * entries take the induced magnetisation of each face from FACESUSC (NFTOT, SI) and the
 * body's PROP column 1 only for the Koenigsberger ratio; they clear and recompute the
 * total field even when IBODY exceeds NBODY. QZMAGNET and QZMAGNETCALC compute one body
 * of NV vertices and NF faces; QZMAGNETBIF computes NBODY bodies of NVB(b) vertices and
 * NFB(b) faces.
 *
 * STATUS is written only on failure (callers preset it), and RESULT is then untouched:
 * -1 the bodies to size have no vertex or no face; -1002 / -1003 the edge / face work
 * storage cannot be obtained; -1004 a face's vertex number lies outside 1..NVTOT (after
 * IBASE) or a body's face range outside 1..NFTOT; -1005 (CALC entries) NFMAX is below
 * the face count of a body to be computed; -1006 the per-thread sums cannot be
 * obtained. No point (NOBS < 1) computes nothing. */
#ifndef QELMATH_QEL_BODIES_H
#define QELMATH_QEL_BODIES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void QELMAGNET(const int32_t* nbody, const int32_t* ibody, const float* prop, const int32_t* niter,
               const float* field, const float* incl, const float* decl, const int32_t* idx,
               const int32_t* nvtot, const double* vert, const int32_t* nftot, const int32_t* faces,
               const int32_t* ibase, const int32_t* init, const int32_t* nobs, const double* obs,
               double* result, int32_t* status);

void QELMAGNETCALC(const int32_t* nbody, const int32_t* ibody, const float* prop,
                   const int32_t* niter, const float* field, const float* incl, const float* decl,
                   const int32_t* idx, const int32_t* nvtot, const double* vert,
                   const int32_t* nftot, const int32_t* faces, const int32_t* ibase,
                   const int32_t* init, const int32_t* nobs, const double* obs, double* result,
                   const int32_t* nfmax, double* work1, double* work2, int32_t* status);

void QELMAGNETFACET(const int32_t* nbody, const int32_t* ibody, const float* prop,
                    const int32_t* niter, const float* field, const float* incl, const float* decl,
                    const int32_t* idx, const int32_t* nvtot, const double* vert,
                    const int32_t* nftot, const int32_t* faces, const int32_t* ibase,
                    const float* facesusc, const int32_t* init, const int32_t* nobs,
                    const double* obs, double* result, int32_t* status);

void QELMAGNETCALCFACET(const int32_t* nbody, const int32_t* ibody, const float* prop,
                        const int32_t* niter, const float* field, const float* incl,
                        const float* decl, const int32_t* idx, const int32_t* nvtot,
                        const double* vert, const int32_t* nftot, const int32_t* faces,
                        const int32_t* ibase, const float* facesusc, const int32_t* init,
                        const int32_t* nobs, const double* obs, double* result,
                        const int32_t* nfmax, double* work1, double* work2, int32_t* status);

void QZMAGNET(const float* prop, const int32_t* niter, const float* field, const float* incl,
              const float* decl, const int32_t* nv, const double* vert, const int32_t* nf,
              const int32_t* faces, const int32_t* ibase, const int32_t* init, const int32_t* nobs,
              const double* obs, double* result, int32_t* status);

void QZMAGNETCALC(const float* prop, const int32_t* niter, const float* field, const float* incl,
                  const float* decl, const int32_t* nv, const double* vert, const int32_t* nf,
                  const int32_t* faces, const int32_t* ibase, const int32_t* init,
                  const int32_t* nobs, const double* obs, double* result, const int32_t* nfmax,
                  double* work1, double* work2, int32_t* status);

void QZMAGNETBIF(const int32_t* nbody, const float* prop, const int32_t* niter, const float* field,
                 const float* incl, const float* decl, const int32_t* nvb, const double* vert,
                 const int32_t* nfb, const int32_t* faces, const int32_t* ibase,
                 const int32_t* init, const int32_t* nobs, const double* obs, double* result,
                 int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
