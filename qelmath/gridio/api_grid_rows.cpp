// Exported wrappers of the row routines. DHDR/SHDR travel with them but describe
// nothing the rows need, so the single-precision forms share the same work.
#include <algorithm>

#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/grid_rows.h"
#include "gridio/grid_rows_api.h"
#include "qelmath/qel_gridfile.h"

namespace {

using qel::ihdr_of;

size_t columns(const qel::Ihdr& h) {
  return h[qel::ih::NX_OUT] > 0 ? static_cast<size_t>(h[qel::ih::NX_OUT]) : 0;
}

using qel::span_of;

int32_t read_row(int32_t unit, const int32_t* ihdr, int32_t row, float* values) {
  qel::ByteFile* f = qel::UnitTable::instance().get(unit);
  if (f == nullptr) return qel::ROW_REFUSED;
  const qel::Ihdr h = ihdr_of(ihdr);
  return qel::read_grid_row(*f, h, row, span_of(values, columns(h)));
}

int32_t write_row(int32_t unit, const int32_t* ihdr, int32_t row, const float* values) {
  qel::ByteFile* f = qel::UnitTable::instance().get(unit);
  if (f == nullptr) return qel::ROW_REFUSED;
  const qel::Ihdr h = ihdr_of(ihdr);
  return qel::write_grid_row(*f, h, row, span_of(values, columns(h)));
}

int32_t read_derivatives(int32_t unit, const int32_t* ihdr, int32_t row, int16_t* first,
                         int16_t* second) {
  qel::ByteFile* f = qel::UnitTable::instance().get(unit);
  if (f == nullptr) return qel::ROW_REFUSED;
  const qel::Ihdr h = ihdr_of(ihdr);
  return qel::read_derivative_row(*f, h, row, span_of(first, columns(h)),
                                  span_of(second, columns(h)));
}

int32_t read_bytes(int32_t unit, const int32_t* ihdr, int32_t row, int32_t b1, int32_t b2,
                   int32_t b3, int16_t* o1, int16_t* o2, int16_t* o3) {
  qel::ByteFile* f = qel::UnitTable::instance().get(unit);
  if (f == nullptr) return qel::ROW_REFUSED;
  const qel::Ihdr h = ihdr_of(ihdr);
  const size_t n = columns(h);
  return qel::read_byte_row(*f, h, row, {b1, b2, b3},
                            {span_of(o1, n), span_of(o2, n), span_of(o3, n)});
}

}  // namespace

QEL_EXPORT void GRDRDL(const int32_t* unit, const int32_t* ihdr, const double*, const int32_t* row,
                       float* values, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { *status = read_row(*unit, ihdr, *row, values); });
}
QEL_EXPORT void GRDRDLS(const int32_t* unit, const int32_t* ihdr, const float*, const int32_t* row,
                        float* values, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { *status = read_row(*unit, ihdr, *row, values); });
}
QEL_EXPORT void GRDWRL(const int32_t* unit, const int32_t* ihdr, const double*, const int32_t* row,
                       const float* values, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { *status = write_row(*unit, ihdr, *row, values); });
}
QEL_EXPORT void GRDWRLS(const int32_t* unit, const int32_t* ihdr, const float*, const int32_t* row,
                        const float* values, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { *status = write_row(*unit, ihdr, *row, values); });
}
QEL_EXPORT void DRVRDL(const int32_t* unit, const int32_t* ihdr, const double*, const int32_t* row,
                       int16_t* first, int16_t* second, int32_t* status) {
  qel::guarded(status, {-1, -1},
               [&] { *status = read_derivatives(*unit, ihdr, *row, first, second); });
}
QEL_EXPORT void DRVRDLS(const int32_t* unit, const int32_t* ihdr, const float*, const int32_t* row,
                        int16_t* first, int16_t* second, int32_t* status) {
  qel::guarded(status, {-1, -1},
               [&] { *status = read_derivatives(*unit, ihdr, *row, first, second); });
}
QEL_EXPORT void BYTRDL(const int32_t* unit, const int32_t* ihdr, const double*, const int32_t* row,
                       const int32_t* band1, const int32_t* band2, const int32_t* band3,
                       int16_t* out1, int16_t* out2, int16_t* out3, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    *status = read_bytes(*unit, ihdr, *row, *band1, *band2, *band3, out1, out2, out3);
  });
}
// Not among the library's exports: hidden like every routine without QEL_EXPORT.
extern "C" void BYTRDLS(const int32_t* unit, const int32_t* ihdr, const float*, const int32_t* row,
                        const int32_t* band1, const int32_t* band2, const int32_t* band3,
                        int16_t* out1, int16_t* out2, int16_t* out3, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    *status = read_bytes(*unit, ihdr, *row, *band1, *band2, *band3, out1, out2, out3);
  });
}
