// Exported image composers: the current one and its older generation with the
// single-precision twin.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/compose/image_compose.h"

using namespace qel::render;

namespace {

// A text as the caller passed it, carriage returns and all.
std::string raw_text(const char* text, int32_t len) {
  return text != nullptr && len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
}

std::array<int32_t, 4> four(const int32_t* p) {
  std::array<int32_t, 4> out{};
  if (p != nullptr) std::copy_n(p, 4, out.begin());
  return out;
}

std::span<const int32_t> hist_in(const int32_t* hist) { return qel::span_of(hist, 4096 * 5); }

template <typename Header>
void img2bmp_any(const int32_t* mode, const int32_t* keep, const int32_t* style,
                 const int32_t* dummysel, const float* sx, const float* sy, const float* sz,
                 const float* c0, const float* c1, const float* tilt, const int32_t* bits,
                 const int32_t* invert, const int32_t* npal, const int32_t* indexed,
                 const int32_t* ncolt, const float* table, const int32_t* slotuse,
                 const char* gridfiles, int32_t gridfiles_len, const char* sunfiles,
                 int32_t sunfiles_len, const int32_t* ihdr, const Header* hdr, const int32_t* ncols,
                 const int32_t* nrows, const int32_t* colstep, const int32_t* rowstep,
                 const int32_t* coloff, const int32_t* rowoff, const int32_t* mapmode,
                 const int32_t* hist, const float* dz, const float* zmin, const float* zmax,
                 const float* zoff, const char* imagefile, int32_t imagefile_len, int32_t* status) {
  qel::guarded(status, {}, [&] {
    ComposeArgs a;
    a.gridfiles = raw_text(gridfiles, gridfiles_len);
    a.sunfiles = raw_text(sunfiles, sunfiles_len);
    a.imagefile = qel::text_in(imagefile, imagefile_len);
    a.ncols = *ncols, a.nrows = *nrows, a.colstep = *colstep, a.rowstep = *rowstep;
    a.slotuse = four(slotuse), a.coloff = four(coloff), a.rowoff = four(rowoff);
    a.invert = four(invert), a.mapmode = four(mapmode);
    a.dummysel = *dummysel, a.npal = *npal;
    a.table = caller_table(table, *ncolt, *mode);
    a.mode = *mode, a.keep = *keep, a.style = *style;
    for (size_t e = 0; e < 5; ++e) a.range[e] = {*zmin, *zmax, dz[e]};
    a.hist = hist_in(hist);
    std::copy_n(zoff, 4, a.zoff.begin());
    a.light = {*sx, *sy, *sz, *c0, *c1, std::span<const float>(tilt, 64)};
    a.bits = *bits;
    a.indexed = *indexed;
    for (size_t k = 0; k < 4; ++k) {
      a.ih[k] = qel::ihdr_of(ihdr + 17 * k);
      a.dh[k] = qel::dhdr_of(hdr + 22 * k);
    }
    *status = img2bmp(a);
  });
}

}  // namespace

QEL_EXPORT void IMAGE_TO_BMP(
    const char* gridfiles, int32_t gridfiles_len, const char* sunfiles, int32_t sunfiles_len,
    const char* imagefile, int32_t imagefile_len, const int32_t* ncols, const int32_t* nrows,
    const int32_t* colstep, const int32_t* rowstep, const int32_t* slotuse, const int32_t* coloff,
    const int32_t* rowoff, const int32_t* /*unused14*/, const int32_t* dummysel,
    const int32_t* invert, const int32_t* npal, const int32_t* ipal, const int32_t* ncolt,
    const float* table, const int32_t* mode, const int32_t* keep, const int32_t* style,
    const float* smin, const float* smax, const int32_t* mapmode, const float* zmin,
    const float* zmax, const int32_t* hist, const float* dz, const float* zoff, const float* sx,
    const float* sy, const float* sz, const float* c0, const float* c1, const float* tilt,
    const int32_t* bits, const int32_t* epsg, const int32_t* /*spare*/, int32_t* status) {
  qel::guarded(status, {}, [&] {
    IntPalette pal;
    if (ipal != nullptr) std::copy(ipal, ipal + pal.v.size(), pal.v.begin());
    ComposeArgs a;
    a.gridfiles = raw_text(gridfiles, gridfiles_len);
    a.sunfiles = raw_text(sunfiles, sunfiles_len);
    a.imagefile = qel::text_in(imagefile, imagefile_len);
    a.ncols = *ncols, a.nrows = *nrows, a.colstep = *colstep, a.rowstep = *rowstep;
    a.slotuse = four(slotuse), a.coloff = four(coloff), a.rowoff = four(rowoff);
    a.invert = four(invert), a.mapmode = four(mapmode);
    a.dummysel = *dummysel, a.npal = *npal, a.pal = &pal;
    a.table = caller_table(table, *ncolt, *mode);
    a.mode = *mode, a.keep = *keep, a.style = *style, a.smin = *smin, a.smax = *smax;
    for (size_t e = 0; e < 5; ++e) a.range[e] = {zmin[e], zmax[e], dz[e]};
    a.class_range = a.range[0];
    a.hist = hist_in(hist);
    std::copy_n(zoff, 4, a.zoff.begin());
    a.light = {*sx, *sy, *sz, *c0, *c1, std::span<const float>(tilt, 64)};
    a.bits = *bits, a.epsg = *epsg;
    *status = image_to_bmp(a);
  });
}

QEL_EXPORT void IMG2BMP(const int32_t* mode, const int32_t* keep, const int32_t* style,
                        const void* /*unused4*/, const void* /*unused5*/, const int32_t* dummysel,
                        const float* sx, const float* sy, const float* sz, const float* c0,
                        const float* c1, const float* tilt, const int32_t* bits,
                        const int32_t* invert, const int32_t* npal, const void* /*unused16*/,
                        const int32_t* indexed, const int32_t* ncolt, const float* table,
                        const int32_t* slotuse, const char* gridfiles, int32_t gridfiles_len,
                        const char* sunfiles, int32_t sunfiles_len, const int32_t* ihdr,
                        const double* dhdr, const int32_t* ncols, const int32_t* nrows,
                        const int32_t* colstep, const int32_t* rowstep, const int32_t* coloff,
                        const int32_t* rowoff, const void* /*unused33*/, const int32_t* mapmode,
                        const int32_t* hist, const float* dz, const float* zmin, const float* zmax,
                        const float* zoff, const char* imagefile, int32_t imagefile_len,
                        int32_t* status) {
  img2bmp_any(mode, keep, style, dummysel, sx, sy, sz, c0, c1, tilt, bits, invert, npal, indexed,
              ncolt, table, slotuse, gridfiles, gridfiles_len, sunfiles, sunfiles_len, ihdr, dhdr,
              ncols, nrows, colstep, rowstep, coloff, rowoff, mapmode, hist, dz, zmin, zmax, zoff,
              imagefile, imagefile_len, status);
}

QEL_EXPORT void IMG2BMPS(const int32_t* mode, const int32_t* keep, const int32_t* style,
                         const void* /*unused4*/, const void* /*unused5*/, const int32_t* dummysel,
                         const float* sx, const float* sy, const float* sz, const float* c0,
                         const float* c1, const float* tilt, const int32_t* bits,
                         const int32_t* invert, const int32_t* npal, const void* /*unused16*/,
                         const int32_t* indexed, const int32_t* ncolt, const float* table,
                         const int32_t* slotuse, const char* gridfiles, int32_t gridfiles_len,
                         const char* sunfiles, int32_t sunfiles_len, const int32_t* ihdr,
                         const float* shdr, const int32_t* ncols, const int32_t* nrows,
                         const int32_t* colstep, const int32_t* rowstep, const int32_t* coloff,
                         const int32_t* rowoff, const void* /*unused33*/, const int32_t* mapmode,
                         const int32_t* hist, const float* dz, const float* zmin, const float* zmax,
                         const float* zoff, const char* imagefile, int32_t imagefile_len,
                         int32_t* status) {
  img2bmp_any(mode, keep, style, dummysel, sx, sy, sz, c0, c1, tilt, bits, invert, npal, indexed,
              ncolt, table, slotuse, gridfiles, gridfiles_len, sunfiles, sunfiles_len, ihdr, shdr,
              ncols, nrows, colstep, rowstep, coloff, rowoff, mapmode, hist, dz, zmin, zmax, zoff,
              imagefile, imagefile_len, status);
}
