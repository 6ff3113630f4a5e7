// Exported raster header reader for caller-kept units.
#include "qelmath/qel_colour.h"

#include "common/abi.h"
#include "render/raster/raster_header.h"

QEL_EXPORT void READ_RASTER_HEADER(int32_t* unit, int32_t* kind, const int32_t* ncols,
                                   const int32_t* nrows, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::render::read_raster_header_unit(*unit, *kind, *ncols, *nrows, *status);
  });
}
