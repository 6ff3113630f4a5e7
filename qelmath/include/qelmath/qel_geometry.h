/* Exported routines: map projections, datums, line geometry, polygon tests, cubic spline.
 * Projection parameters are 20 doubles, datum records 17 doubles, map windows 8 doubles
 * (see the library documentation for their slots); arrays are 1-based at this boundary. */
#ifndef QELMATH_QEL_GEOMETRY_H
#define QELMATH_QEL_GEOMETRY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ellipsoids and projection parameters. */
void CRDPRM(int32_t* ellipsoid, const int32_t* projection, const int32_t* hemisphere,
            const double* lon0, const double* lat0, const double* parallel1,
            const double* parallel2, const double* false_easting, const double* false_northing,
            const double* scale, const double* zone_width, double* params);
void MERID(const double* a, const double* e2, const double* phi, double* arc);

/* Grid <-> geographic. Status: LL2EN 0 done, 1 refused; EN2LL 0 done, 3 no convergence. */
void LL2EN(const double* lon, const double* lat, const int32_t* zone, double* easting,
           double* northing, const double* params, int32_t* status);
void EN2LL(const double* easting, const double* northing, const int32_t* zone, double* lon,
           double* lat, const double* params, int32_t* status);
void LL2EN_LINE(const int32_t* n, double* x, double* y, const int32_t* zone, const double* params);
void EN2LL_LINE(const int32_t* n, double* x, double* y, const int32_t* zone, const double* params);
void LL2EN_LINE_4(const int32_t* n, float* x, float* y, const int32_t* zone, const double* params);
void EN2LL_LINE_4(const int32_t* n, float* x, float* y, const int32_t* zone, const double* params);

/* Datum transformation. direction >= 0: side 1 -> side 2; negative: side 2 -> side 1. */
void DEFINE_DATUM(const double* dx, const double* dy, const double* dz, const double* rx,
                  const double* ry, const double* rz, const double* ppm, double* datum);
void CONVERT_DATUM(const int32_t* direction, double* lon1, double* lat1, double* h1,
                   const double* params1, double* lon2, double* lat2, double* h2,
                   const double* params2, double* datum);

/* Graticule. */
void SETGRT(double* interval, const double* x1, const double* x2, const float* scale, double* first,
            double* last);
void CLCEST(const double* window, const float* tolerance, const int32_t* zone, const double* params,
            const double* northing, double* easting1, double* easting2);
void CLCNTH(const double* window, const float* tolerance, const int32_t* zone, const double* params,
            const double* easting, double* northing1, double* northing2);
void CLCLAT(const double* window, const float* tolerance, const int32_t* zone, const double* params,
            const double* lon, double* lat1, double* lat2);
void CLCLON(const double* window, const float* tolerance, const int32_t* zone, const double* params,
            const double* lat, double* lon1, double* lon2);

/* Line resampling; arrays must hold the samples produced (at most 4095). */
void INTERP_LINE(int32_t* n, double* x, double* y, float* v, const float* q, const float* scale,
                 double* xw, double* yw, float* vw);
void INTERP_LINE_4(int32_t* n, float* x, float* y, float* v, const float* q, const float* scale,
                   float* xw, float* yw, float* vw);

/* Line clipping; first/last receive 1-based vertex numbers, n elements suffice. */
int32_t INWIN(const double* x, const double* y, const double* box);
int32_t INWIN4(const float* x, const float* y, const float* box);
void WINDOW_LINE_TO_BOX(const int32_t* n, double* x, double* y, const double* box,
                        int32_t* sections, int32_t* first, int32_t* last);
void WINDOW_LINE(const int32_t* n, double* x, double* y, const int32_t* mode, const double* window,
                 int32_t* sections, int32_t* first, int32_t* last, const void* unused1,
                 const void* unused2, const int32_t* zone, const double* params);
void WINDOW_LINE_4(const int32_t* n, float* x, float* y, const int32_t* mode, const double* window,
                   int32_t* sections, int32_t* first, int32_t* last, const void* unused1,
                   const void* unused2, const int32_t* zone, const double* params);

/* Polygon edge table (5 x (|npol|+1) doubles) and tests; logical results -1 / 0. */
void CNVPOL(int32_t* npol, double* poltab, const float* x, const float* y, const float* tol);
void CNVPOL8(int32_t* npol, double* poltab, const double* x, const double* y, const float* tol);
void CNVPOLD(int32_t* npol, double* poltab, const double* x, const double* y, const double* tol);
int32_t INPOLY(const float* px, const float* py, const int32_t* npol, const double* poltab,
               const float* tol);
int32_t INPOLY8(const double* px, const double* py, const int32_t* npol, const double* poltab,
                const float* tol);
int32_t ONPOLY(const float* px, const float* py, const int32_t* npol, const double* poltab,
               const float* tol);
int32_t ONPOLY8(const double* px, const double* py, const int32_t* npol, const double* poltab,
                const float* tol);
float DSTPOLY(const int32_t* npol, const double* poltab, const float* px, const float* py);
double DSTPOLY8(const int32_t* npol, const double* poltab, const double* px, const double* py);
void POLLIN(const int32_t* npol, const double* poltab, const float* tol, const float* x1,
            const float* y1, const float* x2, const float* y2, int32_t* nout, float* xout,
            float* yout);
void POLLIN8(const int32_t* npol, const double* poltab, const float* tol, const double* x1,
             const double* y1, const double* x2, const double* y2, int32_t* nout, double* xout,
             double* yout);
int32_t LOGTST(const int32_t* value);

/* Cubic spline; c is 4 x n, column-major. */
void CUBSPL(const int32_t* n, const double* tau, double* c, const int32_t* ibcbeg,
            const int32_t* ibcend);
double CUBVAL(const int32_t* n, const double* tau, const double* c, const double* x);
void INTERV(const double* xt, const int32_t* lxt, const double* x, int32_t* left, int32_t* mflag);
void RINTERV(const double* xt, const int32_t* lxt, const double* x, int32_t* left, int32_t* mflag);
double CUBINT(const int32_t* n, const double* tau, const double* c, const double* a,
              const double* b);
double CUBINT2(const double* tau, const double* c, const int32_t* n, const double* a,
               const double* b);

#ifdef __cplusplus
}
#endif

#endif
