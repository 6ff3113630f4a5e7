// Exported grid renderers: palette, colour-table and sun-shaded images, and the colour
// of one value for legends.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/grid_render.h"

using namespace qel::render;

namespace {
IntPalette palette_in(const int32_t* ipal) {
  IntPalette p;
  if (ipal != nullptr) std::copy(ipal, ipal + p.v.size(), p.v.begin());
  return p;
}
std::span<const int32_t> hist_in(const int32_t* hist) {
  return hist != nullptr ? std::span<const int32_t>(hist, kLevels) : std::span<const int32_t>{};
}
}  // namespace

QEL_EXPORT void GRID_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* imagefile,
                            int32_t imagefile_len, const int32_t* dummysel, const int32_t* invert,
                            const int32_t* mapmode, float* zmin, float* zmax, const int32_t* hist,
                            const int32_t* npal, const int32_t* ipal, const int32_t* bits,
                            const int32_t* epsg, const int32_t* /*spare*/, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const IntPalette pal = palette_in(ipal);
    const RenderRequest req{qel::text_in(gridfile, gridfile_len),
                            qel::text_in(imagefile, imagefile_len),
                            *dummysel,
                            *bits,
                            *npal,
                            &pal,
                            *epsg};
    *status = grid_to_bmp(req, {*invert, *mapmode, hist_in(hist)}, *zmin, *zmax);
  });
}

QEL_EXPORT void GRIDCOLTAB_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* imagefile,
                                  int32_t imagefile_len, const int32_t* dummysel,
                                  const int32_t* invert, const int32_t* mapmode, float* zmin,
                                  float* zmax, const int32_t* hist, const int32_t* npal,
                                  const int32_t* ipal, const int32_t* ncolt, const float* table,
                                  const int32_t* epsg, const int32_t* /*spare*/, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const IntPalette pal = palette_in(ipal);
    const RenderRequest req{qel::text_in(gridfile, gridfile_len),
                            qel::text_in(imagefile, imagefile_len),
                            *dummysel,
                            24,
                            *npal,
                            &pal,
                            *epsg};
    const ColourTableRender opt{{*invert, *mapmode, hist_in(hist)}, caller_table(table, *ncolt, 2)};
    *status = gridcoltab_to_bmp(req, opt, *zmin, *zmax);
  });
}

QEL_EXPORT void GRIDVAL_TO_COLOUR(const float* value, const int32_t* invert, const int32_t* mapmode,
                                  const float* zmin, const float* zmax, const int32_t* hist,
                                  const int32_t* npal, const int32_t* ipal, const int32_t* ncolt,
                                  const float* table, int32_t* r, int32_t* g, int32_t* b,
                                  int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const IntPalette pal = palette_in(ipal);
    const ColourTableRender opt{{*invert, *mapmode, hist_in(hist)}, caller_table(table, *ncolt, 2)};
    *status = gridval_to_colour(*value, opt, *zmin, *zmax, *npal, pal, *r, *g, *b);
  });
}

QEL_EXPORT void GRIDSUN_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                               int32_t sunfile_len, const char* imagefile, int32_t imagefile_len,
                               const int32_t* dummysel, const int32_t* invert,
                               const int32_t* mapmode, float* zmin, float* zmax,
                               const int32_t* hist, const int32_t* npal, const int32_t* ipal,
                               const int32_t* ncolt, const float* table, const float* sx,
                               const float* sy, const float* sz, const float* c0, const float* c1,
                               const float* tilt, const int32_t* bits, const int32_t* epsg,
                               const int32_t* /*spare*/, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const IntPalette pal = palette_in(ipal);
    const RenderRequest req{qel::text_in(gridfile, gridfile_len),
                            qel::text_in(imagefile, imagefile_len),
                            *dummysel,
                            *bits,
                            *npal,
                            &pal,
                            *epsg};
    SunRender opt;
    opt.sunfile = qel::text_in(sunfile, sunfile_len);
    opt.invert = *invert;
    opt.mapmode = *mapmode;
    opt.hist = hist_in(hist);
    opt.table = caller_table(table, *ncolt, 5);
    opt.light = {*sx, *sy, *sz, *c0, *c1, std::span<const float>(tilt, 64)};
    *status = gridsun_to_bmp(req, opt, *zmin, *zmax);
  });
}
