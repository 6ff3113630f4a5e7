// Exported wrappers of the grid format table and the Geosoft header routines.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "qelmath/qel_gridfile.h"

using qel::geosoft::Header;

QEL_EXPORT void GET_NUM_SUPPORTED_GRID_FORMATS(int32_t* n) {
  qel::guarded_void([&] { *n = qel::NUM_GRID_FORMATS; });
}

QEL_EXPORT int32_t GET_GRID_FORMAT_NAME(const int32_t* code, char* name, int32_t name_len,
                                        char* filter, int32_t filter_len) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    if (*code == qel::GRID_FORMAT_NONE) return 0;
    const qel::GridFormatInfo* f = qel::find_grid_format(*code);
    if (f == nullptr) {
      qel::text_out(name, name_len, "Unsupported");
      qel::text_out(filter, filter_len, "");
      return -1;
    }
    qel::text_out(name, name_len, f->name);
    qel::text_out(filter, filter_len, f->filter);
    return 0;
  });
}

namespace {

Header header_from(int32_t es, int32_t sf, int32_t ne, int32_t nv, int32_t kx, double x0, double y0,
                   double de, double dv, double zbase, double zmult, int32_t prcs, float zmin,
                   float zmax, float zmed, float zmean, double zvar) {
  Header h;
  h.es = es, h.sf = sf, h.ne = ne, h.nv = nv, h.kx = kx;
  h.x0 = x0, h.y0 = y0, h.de = de, h.dv = dv;
  h.zbase = zbase, h.zmult = zmult, h.prcs = prcs;
  h.zmin = zmin, h.zmax = zmax, h.zmed = zmed, h.zmean = zmean, h.zvar = zvar;
  return h;
}

// Reads the header on the unit into `h`. False when there is none to read (unit not
// open, file shorter than a header); `plausible` is the header check's verdict.
bool read_on_unit(int32_t unit, Header& h, bool& plausible) {
  qel::ByteFile* f = qel::UnitTable::instance().get(unit);
  if (f == nullptr || !qel::geosoft::read_header(*f, h)) return false;
  plausible = qel::geosoft::header_is_plausible(h);
  return true;
}

}  // namespace

// The writer reports nothing: its status is never touched.
QEL_EXPORT void OUTPUT_GEOSOFT_HEADER(const int32_t* unit, const int32_t* es, const int32_t* sf,
                                      const int32_t* ne, const int32_t* nv, const int32_t* kx,
                                      const double* x0, const double* y0, const double* de,
                                      const double* dv, const double* zbase, const double* zmult,
                                      const int32_t* prcs, const float* zmin, const float* zmax,
                                      const float* zmed, const float* zmean, const double* zvar,
                                      int32_t*) {
  qel::guarded_void([&] {
    qel::ByteFile* f = qel::UnitTable::instance().get(*unit);
    if (f == nullptr) return;
    qel::geosoft::write_header(*f, header_from(*es, *sf, *ne, *nv, *kx, *x0, *y0, *de, *dv, *zbase,
                                               *zmult, *prcs, *zmin, *zmax, *zmed, *zmean, *zvar));
  });
}

QEL_EXPORT void OUTPUT_GEOSOFT_HEADERS(const int32_t* unit, const int32_t* es, const int32_t* sf,
                                       const int32_t* ne, const int32_t* nv, const int32_t* kx,
                                       const float* x0, const float* y0, const float* de,
                                       const float* dv, const double* zbase, const double* zmult,
                                       const int32_t* prcs, const float* zmin, const float* zmax,
                                       const float* zmed, const float* zmean, const double* zvar,
                                       int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const double x0d = *x0, y0d = *y0, ded = *de, dvd = *dv;
    OUTPUT_GEOSOFT_HEADER(unit, es, sf, ne, nv, kx, &x0d, &y0d, &ded, &dvd, zbase, zmult, prcs,
                          zmin, zmax, zmed, zmean, zvar, status);
  });
}

QEL_EXPORT void READ_GEOSOFT_HEADER(const int32_t* unit, int32_t* es, int32_t* sf, int32_t* ne,
                                    int32_t* nv, int32_t* kx, double* x0, double* y0, double* de,
                                    double* dv, double* zbase, double* zmult, int32_t* prcs,
                                    float* zmin, float* zmax, float* zmed, float* zmean,
                                    double* zvar, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    Header h;
    bool plausible = false;
    if (!read_on_unit(*unit, h, plausible)) {
      *status = -1;  // nothing read: the arguments keep what the caller had
      return;
    }
    if (!plausible) *status = -1;
    *es = h.es, *sf = h.sf, *ne = h.ne, *nv = h.nv, *kx = h.kx;
    *x0 = h.x0, *y0 = h.y0, *de = h.de, *dv = h.dv;
    *zbase = h.zbase, *zmult = h.zmult, *prcs = h.prcs;
    *zmin = h.zmin, *zmax = h.zmax, *zmed = h.zmed, *zmean = h.zmean, *zvar = h.zvar;
  });
}

// The check is made on the double values; the coordinates are returned narrowed.
QEL_EXPORT void READ_GEOSOFT_HEADERS(const int32_t* unit, int32_t* es, int32_t* sf, int32_t* ne,
                                     int32_t* nv, int32_t* kx, float* x0, float* y0, float* de,
                                     float* dv, double* zbase, double* zmult, int32_t* prcs,
                                     float* zmin, float* zmax, float* zmed, float* zmean,
                                     double* zvar, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    double x0d = *x0, y0d = *y0, ded = *de, dvd = *dv;
    READ_GEOSOFT_HEADER(unit, es, sf, ne, nv, kx, &x0d, &y0d, &ded, &dvd, zbase, zmult, prcs, zmin,
                        zmax, zmed, zmean, zvar, status);
    *x0 = static_cast<float>(x0d), *y0 = static_cast<float>(y0d);
    *de = static_cast<float>(ded), *dv = static_cast<float>(dvd);
  });
}
