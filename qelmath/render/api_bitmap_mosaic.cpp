// Exported bitmap mosaic and its single-precision twin.
#include <string>
#include <vector>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/raster/bitmap_mosaic.h"

using namespace qel::render;

namespace {

// Names each ended by a carriage return; a name without one runs to the end of the text.
std::vector<std::string> split_names(const char* names, int32_t len, int32_t count) {
  std::vector<std::string> out;
  const std::string text = names != nullptr && len > 0 ? std::string(names, size_t(len)) : "";
  size_t at = 0;
  for (int32_t k = 0; k < count; ++k) {
    const size_t cr = at <= text.size() ? text.find('\r', at) : std::string::npos;
    const std::string raw =
        at < text.size() ? text.substr(at, cr == std::string::npos ? std::string::npos : cr - at)
                         : "";
    out.push_back(qel::text_in(raw.data(), int32_t(raw.size())));
    at = cr == std::string::npos ? text.size() : cr + 1;
  }
  return out;
}

template <typename Real>
void mrgbmp_any(const int32_t* w, const int32_t* h, const Real* dy, const Real* xw_place,
                const Real* ytop, const float* geo, const int32_t* dim, const int32_t* off,
                const int32_t* stride, const int32_t* pixkind, int32_t* unit, int32_t* cur,
                const int32_t* nimg, const int32_t* rowbytes, const int32_t* greytab,
                const int32_t* pals, const int32_t* icolour, const Real* xw_map, const Real* dx,
                int32_t* lastcol, const int32_t* istyle, const char* names, int32_t names_len,
                const char* bmpfile, int32_t bmpfile_len) {
  qel::guarded_void([&] {
    const int32_t n = *nimg > 0 ? *nimg : 0;
    const std::vector<std::string> list = split_names(names, names_len, n);
    std::vector<MosaicImage> images(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) {
      MosaicImage& m = images[size_t(k - 1)];
      const float* g = geo + 7 * size_t(k);
      m.name = list[size_t(k - 1)];
      m.west = g[1], m.south = g[3], m.north = g[4], m.pixel_width = g[5], m.pixel_height = g[6];
      m.width = dim[3 * size_t(k) + 1], m.height = dim[3 * size_t(k) + 2];
      m.offset = off[k], m.stride = stride[k];
      m.indexed = pixkind[k] == 1;
      m.palette = std::span<const int32_t>(pals + 257 * 4 * size_t(k), 257 * 4);
      m.cur = cur[k];
    }
    MosaicRequest req;
    req.bmp = qel::text_in(bmpfile, bmpfile_len);
    req.width = *w, req.height = *h, req.rowbytes = *rowbytes;
    req.ytop = double(*ytop), req.dy = double(*dy), req.dx = double(*dx);
    req.xw_place = double(*xw_place), req.xw_map = double(*xw_map);
    req.colour = *icolour != 0;
    req.style = *istyle;
    req.greytab = qel::span_of(greytab, 257 * 2);
    const MosaicOutcome res = merge_bitmaps(req, images);
    for (int32_t k = 1; k <= n; ++k) cur[k] = images[size_t(k - 1)].cur, unit[k] = 0;
    if (res.rows_read > 0) *lastcol = res.lastcol;
  });
}

}  // namespace

QEL_EXPORT void MRGBMP(const void* /*unused1*/, const int32_t* w, const int32_t* h,
                       const double* /*unused4*/, const double* dy, const double* xw_place,
                       const double* /*unused7*/, const double* /*unused8*/, const double* ytop,
                       const float* geo, const int32_t* dim, const int32_t* off,
                       const void* /*unused13*/, const int32_t* stride, const int32_t* pixkind,
                       int32_t* unit, int32_t* cur, const int32_t* nimg, const int32_t* rowbytes,
                       const int32_t* greytab, const int32_t* /*unused21*/, const int32_t* pals,
                       const int32_t* icolour, const double* xw_map, const double* dx,
                       int32_t* lastcol, const int32_t* istyle, const char* names,
                       int32_t names_len, const char* bmpfile, int32_t bmpfile_len,
                       const void* /*unused30*/) {
  mrgbmp_any(w, h, dy, xw_place, ytop, geo, dim, off, stride, pixkind, unit, cur, nimg, rowbytes,
             greytab, pals, icolour, xw_map, dx, lastcol, istyle, names, names_len, bmpfile,
             bmpfile_len);
}

QEL_EXPORT void MRGBMPS(const void* /*unused1*/, const int32_t* w, const int32_t* h,
                        const float* /*unused4*/, const float* dy, const float* xw_place,
                        const float* /*unused7*/, const float* /*unused8*/, const float* ytop,
                        const float* geo, const int32_t* dim, const int32_t* off,
                        const void* /*unused13*/, const int32_t* stride, const int32_t* pixkind,
                        int32_t* unit, int32_t* cur, const int32_t* nimg, const int32_t* rowbytes,
                        const int32_t* greytab, const int32_t* /*unused21*/, const int32_t* pals,
                        const int32_t* icolour, const float* xw_map, const float* dx,
                        int32_t* lastcol, const int32_t* istyle, const char* names,
                        int32_t names_len, const char* bmpfile, int32_t bmpfile_len,
                        const void* /*unused30*/) {
  mrgbmp_any(w, h, dy, xw_place, ytop, geo, dim, off, stride, pixkind, unit, cur, nimg, rowbytes,
             greytab, pals, icolour, xw_map, dx, lastcol, istyle, names, names_len, bmpfile,
             bmpfile_len);
}
