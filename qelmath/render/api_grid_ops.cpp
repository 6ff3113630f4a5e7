// Exported grid operations: subsets and loads, resampling, masks and header rewrites.
#include <algorithm>
#include <cstdlib>

#include "common/abi.h"
#include "qelmath/qel_gridops.h"
#include "render/grid_georef.h"
#include "render/masks/contour_mask.h"
#include "render/masks/depth_mask.h"
#include "render/masks/grid_value_mask.h"
#include "render/masks/polygon_mask.h"
#include "render/resample/grid_resample.h"
#include "render/resample/grid_subset.h"

namespace {

qel::Ihdr ihdr_in(const int32_t* p) {
  qel::Ihdr ih;
  std::copy(p, p + ih.size(), ih.begin());
  return ih;
}

template <typename T>
qel::Dhdr dhdr_in(const T* p) {
  qel::Dhdr dh;
  std::copy(p, p + dh.size(), dh.begin());
  return dh;
}

qel::render::MaskPolygon polygon_in(int32_t npol, const double* poltab, float tol) {
  const size_t records = static_cast<size_t>(std::llabs(static_cast<int64_t>(npol))) + 1;
  return {npol, {poltab, records * 5}, tol};
}

}  // namespace

QEL_EXPORT void GRDSUB(const char* infile, int32_t infile_len, const int32_t* ihdr,
                       const double* dhdr, const char* outfile, int32_t outfile_len, double* x1,
                       double* x2, double* y1, double* y2, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    qel::render::GridWindow w{*x1, *x2, *y1, *y2};
    *istat = qel::render::grid_subset(qel::text_in(infile, infile_len), ihdr_in(ihdr),
                                      dhdr_in(dhdr), qel::text_in(outfile, outfile_len), w);
    *x1 = w.x1, *x2 = w.x2, *y1 = w.y1, *y2 = w.y2;
  });
}

QEL_EXPORT void GRDSUBS(const char* infile, int32_t infile_len, const int32_t* ihdr, float* shdr,
                        const char* outfile, int32_t outfile_len, float* x1, float* x2, float* y1,
                        float* y2, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Dhdr dh = dhdr_in(shdr);
    qel::render::GridWindow w{*x1, *x2, *y1, *y2};
    *istat = qel::render::grid_subset(qel::text_in(infile, infile_len), ihdr_in(ihdr), dh,
                                      qel::text_in(outfile, outfile_len), w);
    *x1 = static_cast<float>(w.x1), *x2 = static_cast<float>(w.x2);
    *y1 = static_cast<float>(w.y1), *y2 = static_cast<float>(w.y2);
    std::transform(dh.begin(), dh.end(), shdr, [](double v) { return static_cast<float>(v); });
  });
}

QEL_EXPORT void GRDLOAD(const char* infile, int32_t infile_len, const int32_t* ihdr, const double*,
                        float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Ihdr ih = ihdr_in(ihdr);
    const size_t cells = static_cast<size_t>(std::max(ih[qel::ih::NX], 0)) *
                         static_cast<size_t>(std::max(ih[qel::ih::NY], 0));
    *istat = qel::render::grid_load(qel::text_in(infile, infile_len), ih, {values, cells});
  });
}

QEL_EXPORT void GRDLOADS(const char* infile, int32_t infile_len, const int32_t* ihdr, const float*,
                         float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] { GRDLOAD(infile, infile_len, ihdr, nullptr, values, istat); });
}

QEL_EXPORT void GRDMODIFY(const char* file, int32_t file_len, const double* x0, const double* dx,
                          const double* y0, const double* dy, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grid_modify(qel::text_in(file, file_len), *x0, *dx, *y0, *dy);
  });
}

QEL_EXPORT void GRDMODIFYS(const char* file, int32_t file_len, const float* x0, const float* dx,
                           const float* y0, const float* dy, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grid_modify(qel::text_in(file, file_len), *x0, *dx, *y0, *dy);
  });
}

QEL_EXPORT void GRDMSK(const char* file, int32_t file_len, const int32_t* ihdr, const double* dhdr,
                       const int32_t* mode, const int32_t* npol, const double* poltab,
                       const float* tol, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::polygon_mask(qel::text_in(file, file_len), ihdr_in(ihdr), dhdr_in(dhdr),
                                       *mode, 0.0, polygon_in(*npol, poltab, *tol));
  });
}

QEL_EXPORT void GRDMSKS(const char* file, int32_t file_len, const int32_t* ihdr, const float* shdr,
                        const int32_t* mode, const int32_t* npol, const double* poltab,
                        const float* tol, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::polygon_mask(qel::text_in(file, file_len), ihdr_in(ihdr), dhdr_in(shdr),
                                       *mode, 0.0, polygon_in(*npol, poltab, *tol));
  });
}

QEL_EXPORT void GRID_MASK(const char* file, int32_t file_len, const int32_t* ihdr,
                          const double* dhdr, const int32_t* mode, const float* band,
                          const int32_t* npol, const double* poltab, const float* tol,
                          int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::polygon_mask(qel::text_in(file, file_len), ihdr_in(ihdr), dhdr_in(dhdr),
                                       *mode, *band, polygon_in(*npol, poltab, *tol));
  });
}

QEL_EXPORT void GRDRESAMP(const char* infile, int32_t infile_len, const int32_t* ihdr,
                          const double* dhdr, const char* outfile, int32_t outfile_len, double* x1,
                          double* x2, const double* dxnew, double* y1, double* y2,
                          const double* dynew, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    qel::render::GridWindow w{*x1, *x2, *y1, *y2};
    *istat =
        qel::render::grid_resample(qel::text_in(infile, infile_len), ihdr_in(ihdr), dhdr_in(dhdr),
                                   qel::text_in(outfile, outfile_len), w, *dxnew, *dynew);
    *x1 = w.x1, *x2 = w.x2, *y1 = w.y1, *y2 = w.y2;
  });
}

QEL_EXPORT void GRDRESAMPS(const char* infile, int32_t infile_len, const int32_t* ihdr,
                           const float* shdr, const char* outfile, int32_t outfile_len,
                           const float* x1, const float* x2, const float* dxnew, const float* y1,
                           const float* y2, const float* dynew, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    // The caller's window stays as given, also when the extent was found by scanning.
    qel::render::GridWindow w{*x1, *x2, *y1, *y2};
    *istat =
        qel::render::grid_resample(qel::text_in(infile, infile_len), ihdr_in(ihdr), dhdr_in(shdr),
                                   qel::text_in(outfile, outfile_len), w, *dxnew, *dynew);
  });
}

QEL_EXPORT void GRDMSKOP(const int32_t* op, const char* file1, int32_t file1_len,
                         const int32_t* ihdr1, const double* dhdr1, const char* file2,
                         int32_t file2_len, const int32_t* ihdr2, const double* dhdr2,
                         int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grid_value_mask(*op, qel::text_in(file1, file1_len), ihdr_in(ihdr1),
                                          dhdr_in(dhdr1), qel::text_in(file2, file2_len),
                                          ihdr_in(ihdr2), dhdr_in(dhdr2));
  });
}

QEL_EXPORT void GRDMSKOPS(const int32_t* op, const char* file1, int32_t file1_len,
                          const int32_t* ihdr1, const float* shdr1, const char* file2,
                          int32_t file2_len, const int32_t* ihdr2, const float* shdr2,
                          int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grid_value_mask(*op, qel::text_in(file1, file1_len), ihdr_in(ihdr1),
                                          dhdr_in(shdr1), qel::text_in(file2, file2_len),
                                          ihdr_in(ihdr2), dhdr_in(shdr2));
  });
}

QEL_EXPORT void GRDMSK2(const int32_t* mode, const char* file1, int32_t file1_len,
                        const int32_t* ihdr1, const double* dhdr1, const char* file2,
                        int32_t file2_len, const int32_t* ihdr2, const double* dhdr2,
                        int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::depth_mask(*mode, qel::text_in(file1, file1_len), ihdr_in(ihdr1),
                                     dhdr_in(dhdr1), qel::text_in(file2, file2_len), ihdr_in(ihdr2),
                                     dhdr_in(dhdr2));
  });
}

QEL_EXPORT void GRDMSK2S(const int32_t* mode, const char* file1, int32_t file1_len,
                         const int32_t* ihdr1, const float* shdr1, const char* file2,
                         int32_t file2_len, const int32_t* ihdr2, const float* shdr2,
                         int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::depth_mask(*mode, qel::text_in(file1, file1_len), ihdr_in(ihdr1),
                                     dhdr_in(shdr1), qel::text_in(file2, file2_len), ihdr_in(ihdr2),
                                     dhdr_in(shdr2));
  });
}

QEL_EXPORT void CONTMSK(const char* infile, int32_t infile_len, const char* outfile,
                        int32_t outfile_len, const int32_t* mode, const int32_t* npol,
                        const double* poltab, const float* tol, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::contour_mask_polygon(qel::text_in(infile, infile_len),
                                               qel::text_in(outfile, outfile_len), *mode,
                                               polygon_in(*npol, poltab, *tol));
  });
}

QEL_EXPORT void CONTMSKOP(const int32_t* op, const char* infile, int32_t infile_len,
                          const char* outfile, int32_t outfile_len, const char* gridfile,
                          int32_t gridfile_len, const int32_t* ihdr, const double* dhdr,
                          int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::contour_mask_grid(
        *op, qel::text_in(infile, infile_len), qel::text_in(outfile, outfile_len),
        qel::text_in(gridfile, gridfile_len), ihdr_in(ihdr), dhdr_in(dhdr));
  });
}

QEL_EXPORT void CONTMSKG(const char* infile, int32_t infile_len, const char* outfile,
                         int32_t outfile_len, const char* gridfile, int32_t gridfile_len,
                         const int32_t* ihdr, const double* dhdr, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const int32_t op = 0;
    CONTMSKOP(&op, infile, infile_len, outfile, outfile_len, gridfile, gridfile_len, ihdr, dhdr,
              istat);
  });
}

QEL_EXPORT void CONTMSKGS(const char* infile, int32_t infile_len, const char* outfile,
                          int32_t outfile_len, const char* gridfile, int32_t gridfile_len,
                          const int32_t* ihdr, const float* shdr, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Dhdr dh = dhdr_in(shdr);
    CONTMSKG(infile, infile_len, outfile, outfile_len, gridfile, gridfile_len, ihdr, dh.data(),
             istat);
  });
}
