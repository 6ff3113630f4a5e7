// Exported wrappers of the whole-grid operations: flip, trim, valid-data limits, row
// order and arithmetic. None of them reports more than its status argument allows.
#include "common/abi.h"
#include "gridops/grid_arithmetic.h"
#include "gridops/grid_reshape.h"
#include "qelmath/qel_gridfile.h"

QEL_EXPORT void GEOFLIP(const char* infile, int32_t infile_len, const char* outfile,
                        int32_t outfile_len) {
  qel::guarded_void([&] {
    qel::flip_grid(qel::text_in(infile, infile_len), qel::text_in(outfile, outfile_len));
  });
}

QEL_EXPORT void GEOTRIM(const char* infile, int32_t infile_len, const char* outfile,
                        int32_t outfile_len, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    // Only the first 512 characters of the output name are taken.
    std::string out = qel::text_in(outfile, outfile_len < 512 ? outfile_len : 512);
    if (qel::trim_grid(qel::text_in(infile, infile_len), out) != 0) *status = -1;
  });
}

QEL_EXPORT void GEOLIMITS(const char* infile, int32_t infile_len, int32_t* colmin, int32_t* colmax,
                          int32_t* rowmin, int32_t* rowmax, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::GridLimits lim{*colmin, *colmax, *rowmin, *rowmax};
    if (qel::grid_valid_limits(qel::text_in(infile, infile_len), lim) != 0) *status = -1;
    *colmin = lim.colmin, *colmax = lim.colmax, *rowmin = lim.rowmin, *rowmax = lim.rowmax;
  });
}

QEL_EXPORT void GEOVALID(const char* infile, int32_t infile_len) {
  qel::guarded_void([&] { qel::make_rows_south_first(qel::text_in(infile, infile_len)); });
}

QEL_EXPORT void GEOOP(const int32_t* op, const double* constant, const char* grid1,
                      int32_t grid1_len, const char* grid2, int32_t grid2_len, const char* outfile,
                      int32_t outfile_len) {
  qel::guarded_void([&] {
    qel::combine_grids(*op, *constant, qel::text_in(grid1, grid1_len),
                       qel::text_in(grid2, grid2_len), qel::text_in(outfile, outfile_len));
  });
}
