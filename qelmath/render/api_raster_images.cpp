// Exported raster renderers: a raster window to a bitmap or raw planes, and its band
// histograms, with their single-precision twins.
#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/raster/raster_images.h"

using namespace qel::render;

namespace {
RasterSource source_in(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr,
                       const char* htext) {
  RasterSource src{qel::text_in(rasfile, rasfile_len), qel::ihdr_of(ihdr), {}};
  // One 512-character entry per band.
  const int32_t nb = src.ih[qel::ih::BANDS];
  if (htext != nullptr && nb > 0) src.htext = std::span<const char>(htext, 512 * size_t(nb));
  return src;
}

template <typename Header, typename Real>
void ras2bmp_any(const int32_t* iraw, const char* rasfile, int32_t rasfile_len, const char* bmpfile,
                 int32_t bmpfile_len, const int32_t* ihdr, const Header* hdr, const char* htext,
                 const Real* xmin, const Real* xmax, int32_t* ixstep, const Real* ymin,
                 const Real* ymax, int32_t* iystep, const int32_t* nchan, const int32_t* imaplut,
                 const int32_t* bandlut, const int32_t* nbits, const int32_t* ineg,
                 const int32_t* npal, const int32_t* cubepal, int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    RasterBitmapRequest req;
    req.iraw = *iraw;
    req.bmp = qel::text_in(bmpfile, bmpfile_len);
    req.ixstep = *ixstep, req.iystep = *iystep;
    req.nchan = *nchan, req.imaplut = *imaplut, req.nbits = *nbits, req.ineg = *ineg;
    req.npal = *npal;
    req.bandlut = qel::span_of(bandlut, 257 * 5);
    req.cubepal = qel::span_of(cubepal, 257 * 4);
    const RasterWindow win{double(*xmin), double(*xmax), double(*ymin), double(*ymax)};
    *istat = ras2bmp(source_in(rasfile, rasfile_len, ihdr, htext), qel::dhdr_of(hdr), win, req);
    *ixstep = req.ixstep, *iystep = req.iystep;
  });
}

template <typename Header, typename Real>
void rashst_any(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr, const Header* hdr,
                const char* htext, int32_t* bandhist, const Real* xmin, const Real* xmax,
                const Real* ymin, const Real* ymax, int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    const RasterWindow win{double(*xmin), double(*xmax), double(*ymin), double(*ymax)};
    *istat = rashst(source_in(rasfile, rasfile_len, ihdr, htext), qel::dhdr_of(hdr), win,
                    qel::span_of(bandhist, 4 * 4096));
  });
}
}  // namespace

QEL_EXPORT void RAS2BMP(const int32_t* iraw, const char* rasfile, int32_t rasfile_len,
                        const char* bmpfile, int32_t bmpfile_len, const int32_t* ihdr,
                        const double* dhdr, const char* htext, int32_t /*htext_len*/,
                        const double* xmin, const double* xmax, int32_t* ixstep, const double* ymin,
                        const double* ymax, int32_t* iystep, const int32_t* nchan,
                        const int32_t* imaplut, const int32_t* bandlut, const int32_t* nbits,
                        const int32_t* ineg, const int32_t* npal, const int32_t* cubepal,
                        int32_t* istat) {
  ras2bmp_any(iraw, rasfile, rasfile_len, bmpfile, bmpfile_len, ihdr, dhdr, htext, xmin, xmax,
              ixstep, ymin, ymax, iystep, nchan, imaplut, bandlut, nbits, ineg, npal, cubepal,
              istat);
}

QEL_EXPORT void RAS2BMPS(const int32_t* iraw, const char* rasfile, int32_t rasfile_len,
                         const char* bmpfile, int32_t bmpfile_len, const int32_t* ihdr,
                         const float* shdr, const char* htext, int32_t /*htext_len*/,
                         const float* xmin, const float* xmax, int32_t* ixstep, const float* ymin,
                         const float* ymax, int32_t* iystep, const int32_t* nchan,
                         const int32_t* imaplut, const int32_t* bandlut, const int32_t* nbits,
                         const int32_t* ineg, const int32_t* npal, const int32_t* cubepal,
                         int32_t* istat) {
  ras2bmp_any(iraw, rasfile, rasfile_len, bmpfile, bmpfile_len, ihdr, shdr, htext, xmin, xmax,
              ixstep, ymin, ymax, iystep, nchan, imaplut, bandlut, nbits, ineg, npal, cubepal,
              istat);
}

QEL_EXPORT void RASHST(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr,
                       const double* dhdr, const char* htext, int32_t /*htext_len*/,
                       int32_t* bandhist, const double* xmin, const double* xmax,
                       const double* ymin, const double* ymax, int32_t* istat) {
  rashst_any(rasfile, rasfile_len, ihdr, dhdr, htext, bandhist, xmin, xmax, ymin, ymax, istat);
}

QEL_EXPORT void RASHSTS(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr,
                        const float* shdr, const char* htext, int32_t /*htext_len*/,
                        int32_t* bandhist, const float* xmin, const float* xmax, const float* ymin,
                        const float* ymax, int32_t* istat) {
  rashst_any(rasfile, rasfile_len, ihdr, shdr, htext, bandhist, xmin, xmax, ymin, ymax, istat);
}
