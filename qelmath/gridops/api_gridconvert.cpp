// Exported entry points of the conversion to the working grid.
#include <algorithm>

#include "common/abi.h"
#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridops/grid_convert.h"
#include "qelmath/qel_gridconvert.h"

QEL_EXPORT void GRDRDG(const char* file, int32_t file_len, const char* outfile, int32_t outfile_len,
                       int32_t* ihdr, double* dhdr, double* xmin, double* xmax, int32_t* xstep,
                       double* ymin, double* ymax, int32_t* ystep, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Ihdr ih = qel::ihdr_of(ihdr);
    qel::Dhdr dh = qel::dhdr_of(dhdr);
    qel::ConvertWindow w{*xmin, *xmax, *ymin, *ymax, *xstep, *ystep};
    const std::string in = qel::text_in(file, file_len);
    const std::string out = qel::text_in(outfile, outfile_len);
    *status = qel::convert_to_working_grid(qel::to_path(in), qel::to_path(out), ih, dh, w);
    // The record slots the conversion sets are written back, success or not.
    std::copy(ih.begin(), ih.end(), ihdr);
    std::copy(dh.begin(), dh.end(), dhdr);
    *xmin = w.xmin;
    *xmax = w.xmax;
    *ymin = w.ymin;
    *ymax = w.ymax;
    *xstep = w.xstep;
    *ystep = w.ystep;
  });
}

QEL_EXPORT void GRDRDGD(const char* file, int32_t file_len, const char* outfile,
                        int32_t outfile_len, int32_t* ihdr, double* dhdr, double* xmin,
                        double* xmax, int32_t* xstep, double* ymin, double* ymax, int32_t* ystep,
                        int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    GRDRDG(file, file_len, outfile, outfile_len, ihdr, dhdr, xmin, xmax, xstep, ymin, ymax, ystep,
           status);
  });
}

QEL_EXPORT void GRDRDGS(const char* file, int32_t file_len, const char* outfile,
                        int32_t outfile_len, int32_t* ihdr, float* shdr, float* xmin, float* xmax,
                        int32_t* xstep, float* ymin, float* ymax, int32_t* ystep, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    double dh[22];
    std::copy_n(shdr, 22, dh);
    double x0 = *xmin, x1 = *xmax, y0 = *ymin, y1 = *ymax;
    GRDRDG(file, file_len, outfile, outfile_len, ihdr, dh, &x0, &x1, xstep, &y0, &y1, ystep,
           status);
    std::transform(dh, dh + 22, shdr, [](double v) { return static_cast<float>(v); });
    *xmin = static_cast<float>(x0);
    *xmax = static_cast<float>(x1);
    *ymin = static_cast<float>(y0);
    *ymax = static_cast<float>(y1);
  });
}
