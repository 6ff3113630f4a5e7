// Exported ER Mapper header writer: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/ermapper_header.h"
#include "qelmath/qel_transform_grids.h"

QEL_EXPORT void WRITE_ERS_HEADER(const char* ersfile, int32_t ersfile_len, const double* x0,
                                 const double* y0, const double* dx, const double* dy,
                                 const int32_t* cols, const int32_t* rows, const float* null_value,
                                 const char* datum, int32_t datum_len, const char* projection,
                                 int32_t projection_len, const int8_t* bytecells) {
  qel::guarded_void([&] {
    qel::gridio::ErsRaster r;
    r.x0 = *x0;
    r.y0 = *y0;
    r.dx = *dx;
    r.dy = *dy;
    r.columns = *cols;
    r.rows = *rows;
    r.null_value = *null_value;
    r.datum = qel::text_in(datum, datum_len);
    r.projection = qel::text_in(projection, projection_len);
    r.byte_cells = qel::logical(*bytecells);
    qel::gridio::write_ers_header(qel::to_path(qel::text_in(ersfile, ersfile_len)), r);
  });
}
