// Exported older grid renderers and their single-precision twins.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/older_grid_render.h"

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

template <typename Header>
void grd2bmp_any(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                 int32_t bmpfile_len, int32_t* ihdr, const Header* hdr, const int32_t* ilevel,
                 float* zmin, float* zmax, const int32_t* hist, const int32_t* npal,
                 const int32_t* ipal, const int32_t* nbits, int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    const IntPalette pal = palette_in(ipal);
    OlderGridRequest req{qel::text_in(gridfile, gridfile_len),
                         qel::text_in(bmpfile, bmpfile_len),
                         qel::ihdr_of(ihdr),
                         qel::dhdr_of(hdr),
                         {0, *ilevel, hist_in(hist)},
                         *npal,
                         &pal};
    int32_t wanted = ihdr[qel::ih::SPARE];
    *istat = grd2bmp(req, *nbits, *zmin, *zmax, wanted);
    ihdr[qel::ih::SPARE] = wanted;
  });
}

template <typename Header>
void grd2bmpcoltab_any(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                       int32_t bmpfile_len, const int32_t* ihdr, const Header* hdr,
                       const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                       const int32_t* ipal, const int32_t* ntab, const float* table,
                       int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    const IntPalette pal = palette_in(ipal);
    OlderGridRequest req{qel::text_in(gridfile, gridfile_len),
                         qel::text_in(bmpfile, bmpfile_len),
                         qel::ihdr_of(ihdr),
                         qel::dhdr_of(hdr),
                         {0, *ilevel, hist_in(hist)},
                         *npal,
                         &pal};
    *istat = grd2bmpcoltab(req, caller_table(table, *ntab, 2));
  });
}

template <typename Header>
void grdsun2bmp_any(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                    int32_t sunfile_len, const char* bmpfile, int32_t bmpfile_len,
                    const int32_t* ihdr, const Header* hdr, const int32_t* nbits,
                    const int32_t* iflip, const int32_t* ilevel, const int32_t* hist,
                    const int32_t* npal, const int32_t* ipal, const float* sx, const float* sy,
                    const float* sz, const float* c0, const float* c1, const float* sintab,
                    const int32_t* ntab, const float* table, int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    const IntPalette pal = palette_in(ipal);
    OlderSunRequest req;
    req.grid = {qel::text_in(gridfile, gridfile_len),
                qel::text_in(bmpfile, bmpfile_len),
                qel::ihdr_of(ihdr),
                qel::dhdr_of(hdr),
                {0, *ilevel, hist_in(hist)},
                *npal,
                &pal};
    req.sunfile = qel::text_in(sunfile, sunfile_len);
    req.nbits = *nbits;
    req.iflip = *iflip;
    req.light = {*sx, *sy, *sz, *c0, *c1, std::span<const float>(sintab, 64)};
    req.table = caller_table(table, *ntab, 5);
    *istat = grdsun2bmp(req);
  });
}
}  // namespace

QEL_EXPORT void GRD2BMP(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                        int32_t bmpfile_len, int32_t* ihdr, const double* dhdr,
                        const int32_t* ilevel, float* zmin, float* zmax, const int32_t* hist,
                        const int32_t* npal, const int32_t* ipal, const int32_t* nbits,
                        int32_t* istat) {
  grd2bmp_any(gridfile, gridfile_len, bmpfile, bmpfile_len, ihdr, dhdr, ilevel, zmin, zmax, hist,
              npal, ipal, nbits, istat);
}

QEL_EXPORT void GRD2BMPS(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                         int32_t bmpfile_len, int32_t* ihdr, const float* shdr,
                         const int32_t* ilevel, float* zmin, float* zmax, const int32_t* hist,
                         const int32_t* npal, const int32_t* ipal, const int32_t* nbits,
                         int32_t* istat) {
  grd2bmp_any(gridfile, gridfile_len, bmpfile, bmpfile_len, ihdr, shdr, ilevel, zmin, zmax, hist,
              npal, ipal, nbits, istat);
}

QEL_EXPORT void GRD2BMPCOLTAB(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                              int32_t bmpfile_len, const int32_t* ihdr, const double* dhdr,
                              const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                              const int32_t* ipal, const int32_t* ntab, const float* table,
                              int32_t* istat) {
  grd2bmpcoltab_any(gridfile, gridfile_len, bmpfile, bmpfile_len, ihdr, dhdr, ilevel, hist, npal,
                    ipal, ntab, table, istat);
}

QEL_EXPORT void GRD2BMPCOLTABS(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                               int32_t bmpfile_len, const int32_t* ihdr, const float* shdr,
                               const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                               const int32_t* ipal, const int32_t* ntab, const float* table,
                               int32_t* istat) {
  grd2bmpcoltab_any(gridfile, gridfile_len, bmpfile, bmpfile_len, ihdr, shdr, ilevel, hist, npal,
                    ipal, ntab, table, istat);
}

QEL_EXPORT void GRDSUN2BMP(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                           int32_t sunfile_len, const char* bmpfile, int32_t bmpfile_len,
                           const int32_t* ihdr, const double* dhdr, const int32_t* nbits,
                           const int32_t* iflip, const int32_t* ilevel, const int32_t* hist,
                           const int32_t* npal, const int32_t* ipal, const float* sx,
                           const float* sy, const float* sz, const float* c0, const float* c1,
                           const float* sintab, const int32_t* ntab, const float* table,
                           int32_t* istat) {
  grdsun2bmp_any(gridfile, gridfile_len, sunfile, sunfile_len, bmpfile, bmpfile_len, ihdr, dhdr,
                 nbits, iflip, ilevel, hist, npal, ipal, sx, sy, sz, c0, c1, sintab, ntab, table,
                 istat);
}

QEL_EXPORT void GRDSUN2BMPS(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                            int32_t sunfile_len, const char* bmpfile, int32_t bmpfile_len,
                            const int32_t* ihdr, const float* shdr, const int32_t* nbits,
                            const int32_t* iflip, const int32_t* ilevel, const int32_t* hist,
                            const int32_t* npal, const int32_t* ipal, const float* sx,
                            const float* sy, const float* sz, const float* c0, const float* c1,
                            const float* sintab, const int32_t* ntab, const float* table,
                            int32_t* istat) {
  grdsun2bmp_any(gridfile, gridfile_len, sunfile, sunfile_len, bmpfile, bmpfile_len, ihdr, shdr,
                 nbits, iflip, ilevel, hist, npal, ipal, sx, sy, sz, c0, c1, sintab, ntab, table,
                 istat);
}
