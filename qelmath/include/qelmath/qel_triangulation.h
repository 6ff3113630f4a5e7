/* Exported routines: Delaunay triangulation, interpolation and triangle lists. */
#ifndef QELMATH_QEL_TRIANGULATION_H
#define QELMATH_QEL_TRIANGULATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Triangulation of scattered nodes into adjacency lists LIST, LNEXT (6N-12 entries or
   more), LLAST (N) and the first free pointer LNEW; IER 0 on success. */
void TRMESH8(const int32_t* n, const double* x, const double* y, const double* z, int32_t* list,
             int32_t* lnext, int32_t* llast, int32_t* lnew, int32_t* ier);
void TRMESH(int32_t* n, float* x, float* y, float* z, int32_t* list, int32_t* lnext, int32_t* llast,
            int32_t* lnew, int32_t* ier);
void ADDNOD8(const int32_t* k, const double* xk, const double* yk, const double* zk,
             const int32_t* istart, const int32_t* ncurv, int32_t* lcurv, int32_t* n, double* x,
             double* y, double* z, int32_t* list, int32_t* lnext, int32_t* llast, int32_t* lnew,
             int32_t* ier);
void ADDNOD(const int32_t* k, const float* xk, const float* yk, const float* zk,
            const int32_t* istart, const int32_t* ncurv, int32_t* lcurv, int32_t* n, float* x,
            float* y, float* z, int32_t* list, int32_t* lnext, int32_t* llast, int32_t* lnew,
            int32_t* ier);

/* Barycentric coordinates of (PX, PY) in a triangle; IER 1 for collinear vertices. */
void COORDS8(const double* px, const double* py, const double* x1, const double* x2,
             const double* x3, const double* y1, const double* y2, const double* y3, double* b,
             int32_t* ier);
void COORDS(const float* px, const float* py, const float* x1, const float* x2, const float* x3,
            const float* y1, const float* y2, const float* y3, float* b, int32_t* ier);

/* Linear value at a point, hull values extended outside (IER 1). */
void INTRC08(const int32_t* n, const double* px, const double* py, const double* x, const double* y,
             const double* z, const int32_t* list, const int32_t* lnext, const int32_t* llast,
             int32_t* istart, double* pz, int32_t* ier);
void INTRC0(const int32_t* n, const float* px, const float* py, const float* x, const float* y,
            const float* z, const int32_t* list, const int32_t* lnext, const int32_t* llast,
            int32_t* istart, float* pz, int32_t* ier);
void INTTRI8(const int32_t* n, const double* px, const double* py, const double* x, const double* y,
             const double* z, const int32_t* list, const int32_t* lnext, const int32_t* llast,
             int32_t* istart, int32_t* i1, int32_t* i2, int32_t* i3, double* pz, int32_t* ier);
void INTTRI(const int32_t* n, const float* px, const float* py, const float* x, const float* y,
            const float* z, const int32_t* list, const int32_t* lnext, const int32_t* llast,
            int32_t* istart, int32_t* i1, int32_t* i2, int32_t* i3, float* pz, int32_t* ier);

/* Sorts A ascending into IND and applies the order to A, B, C as IFLAG asks. */
void REORDR8(const int32_t* n, const int32_t* iflag, double* a, double* b, double* c, int32_t* ind);
void REORDR(const int32_t* n, const int32_t* iflag, float* a, float* b, float* c, int32_t* ind);

/* Forces the sides of closed constraint curves into a triangulation. */
void ADDCST8(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n, const double* x,
             const double* y, int32_t* list, int32_t* lnext, int32_t* llast, int32_t* ier);
void ADDCST(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n, const float* x,
            const float* y, int32_t* list, int32_t* lnext, int32_t* llast, int32_t* ier);

/* Triangle list with NROWS (3, 6 or 9) integers per triangle. */
void TRLIST(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n, const int32_t* list,
            const int32_t* lnext, const int32_t* llast, const int32_t* nrows, int32_t* nt,
            int32_t* trilist, int32_t* lcfirst, int32_t* ier);

/* Triangulation of an NX by NY grid of nodes. */
void TRMSHR8(const int32_t* nx, const int32_t* ny, const double* x, const double* y,
             const double* z, int32_t* nit, int32_t* list, int32_t* lnext, int32_t* llast,
             int32_t* lnew, int32_t* ier);
void TRMSHR(const int32_t* nx, const int32_t* ny, const float* x, const float* y, const float* z,
            int32_t* nit, int32_t* list, int32_t* lnext, int32_t* llast, int32_t* lnew,
            int32_t* ier);

/* Delaunay triangulation into triangle arrays (X, Y hold NPTS+3 entries). */
void DELTRI(const int32_t* npts, const int32_t* n, double* x, double* y, int32_t* plist,
            int32_t* bins, int32_t* ntri, int32_t* trivert, int32_t* triadj, int32_t* ier);
/* Linear value in the triangle of DELTRI's arrays that holds (PX, PY). */
void TRIVAL(const double* px, const double* py, const int32_t* unused1, const int32_t* unused2,
            const double* x, const double* y, const double* z, const int32_t* ntri,
            const int32_t* trivert, const int32_t* triadj, int32_t* itri, float* pz, int32_t* ier);

#ifdef __cplusplus
}
#endif

#endif
