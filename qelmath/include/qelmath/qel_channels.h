/* Exported routines: curves and data channels. The spline under tension, and tools for
   one channel of an interleaved multi-channel time series: running-mean filters,
   detrending by segments and the telluric background curve. */
#ifndef QELMATH_QEL_CHANNELS_H
#define QELMATH_QEL_CHANNELS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Spline under tension through (X(i), C(1,i)), i = 1..N, C 3 x N: C(2,i) receives the
   second-derivative terms and C(3,1) the effective tension. ENDS: 0 both end slopes
   given, 1 the last estimated, 2 the first estimated, 3 both estimated. STATUS 0; 1
   fewer than two points; 2 abscissae not strictly increasing. */
void TCUBSPL(const int32_t* n, const double* x, double* c, const double* slope1,
             const double* slopen, const int32_t* ends, const double* sigma, int32_t* status);
/* The curve at T; the end pieces are extended beyond X(1) and X(N). */
double TCUBVAL(const int32_t* n, const double* x, const double* c, const double* t);

/* Running mean over LENGTH time units (half-width h = trunc(LENGTH/DT/2) samples) of the
   channel whose sample k is element START + (k-1)*STRIDE of INPUT, written to the same
   elements of OUTPUT. DT <= 0, or h = 0, copies the channel. UNUSED is not read. */
void FILTER_DATA_CHANNEL(const void* unused, const float* dt, const int32_t* length,
                         const int32_t* stride, const int32_t* count, const int32_t* start,
                         const int16_t* input, float* output);
void FILTER_REAL_DATA_CHANNEL(const void* unused, const float* dt, const int32_t* length,
                              const int32_t* stride, const int32_t* count, const int32_t* start,
                              const float* input, float* output);

/* Removes the background of channel CH of DATA (W x samples, column-major) in place and
   writes it to TREND. MODE not 0: each segment's quiet-end level; MODE 0: one constant
   (TREND_TYPE 3 or 5) or a spline through the levels of the flagged segments. Segment k
   runs from A(CH,k) over the mark B(CH,k) to C(CH,k) (tables V x G). MEAN(CH) and STD(CH)
   receive the statistics of the removed trend (not for TREND_TYPE 3 or 5 in MODE not 0).
   BREAKS (2G+1) and COEF (4 x (2G+1)) are work arrays. UNUSED arguments are not read. */
void DETREND_DATA_CHANNEL(const int32_t* mode, const int32_t* trend_type, const int32_t* r,
                          const int32_t* v, const int32_t* ch, const int32_t* g, const int32_t* s,
                          const int32_t* w, const int32_t* samples, const int32_t* a,
                          const int32_t* b, const int32_t* c, const int32_t* flags,
                          const void* unused14, double* breaks, double* coef, double* mean,
                          double* stddev, const void* unused19, float* trend, float* data);

/* Background curve of row ROW of CURVE (B x samples) from M records of (t1, b1, t2, b2,
   t3, b3) (B x M records of 6 singles): MODE 0 the spline through all estimates over
   I1..I2 of each window and a quadratic over I2+1..I3; other modes the quadratic over
   I1..I3 only. The spline's coefficients are copied to COEF_OUT (B x 3M records of 4).
   POSITIONS (3M) and COEF (4 x 3M) are work arrays; UNUSED arguments are not read. */
void EVALUATE_TELLURIC(const int32_t* mode, const void* unused2, const int32_t* l,
                       const int32_t* row, const int32_t* m, const int32_t* b, const void* unused7,
                       const int32_t* i1, const int32_t* i2, const int32_t* i3,
                       const void* unused11, double* positions, double* coef, const float* records,
                       double* coef_out, float* curve);
/* The quadratic through (I1, Y1), (I2, Y2), (I3, Y3) written to CURVE(ROW, I1..I3)
   (leading dimension LD); nothing when I3 < I1; a straight line when I2 is an end. */
void EVALUATE_TELLURIC_QUADRATIC(const int32_t* row, const int32_t* i1, const int32_t* i2,
                                 const int32_t* i3, const double* y1, const double* y2,
                                 const double* y3, const int32_t* ld, const void* unused9,
                                 float* curve);

#ifdef __cplusplus
}
#endif

#endif
