// Band histograms of a raster window.
#include <algorithm>
#include <array>
#include <filesystem>

#include "render/raster/raster_images.h"

namespace qel::render {

int32_t histogram_step(int32_t n) {
  if (n <= 512) return 1;
  int32_t s = 2;
  while (n / s > 512) ++s;
  return s;
}

int32_t rashst(const RasterSource& src, const Dhdr& dh, const RasterWindow& win,
               std::span<int32_t> bandhist) {
  const Ihdr& ih = src.ih;
  if (src.file.empty()) return -1;
  const int32_t fmt = ih[ih::FORMAT];
  if (fmt != 1 && fmt != 4 && fmt != 5 && fmt != 6) return -1;
  if (fmt == 1 && ih[ih::ELEMENT_SIZE] != 3) return -1;
  if (bandhist.size() < 4 * 4096) return -1;
  const int32_t ne = ih[ih::NX], nv = ih[ih::NY];
  int32_t c1 = 1, c2 = ne, r1 = 1, r2 = nv;
  if (win.xmax > win.xmin && win.ymax > win.ymin) {
    c1 = std::max(0, static_cast<int32_t>((win.xmin - dh[dh::X0]) / dh[dh::DX])) + 1;
    c2 = std::min(static_cast<int32_t>((win.xmax - dh[dh::X0]) / dh[dh::DX]) + 1, ne);
    r1 = std::max(1, nv - static_cast<int32_t>((win.ymax - dh[dh::Y0]) / dh[dh::DY]));
    r2 = std::min(nv - static_cast<int32_t>((win.ymin - dh[dh::Y0]) / dh[dh::DY]), nv);
  }
  const bool one_band = ih[ih::BANDS] == 1;
  const int32_t nch = fmt != kFormatPci && ih[12] >= 1 ? 4 : 3;
  std::vector<int32_t> bands;
  if (one_band)
    bands = {1};
  else
    for (int32_t k = 0; k < nch; ++k) bands.push_back(ih[9 + k]);
  RasterRows rows;
  if (!rows.open(src, bands)) return -1;
  if (c1 >= c2 || r1 >= r2) return -2;

  const int32_t cstep = histogram_step(c2 - c1), rstep = histogram_step(r2 - r1);
  const size_t counted = one_band ? 3 : static_cast<size_t>(nch);
  for (size_t k = 0; k < counted; ++k) std::fill_n(bandhist.begin() + 4096 * k, 256, 0);
  for (int32_t t = r1; t <= r2; t += rstep) {
    if (!rows.read(t)) return -1;
    for (int32_t c = c1; c <= c2; c += cstep) {
      if (one_band) {
        const uint8_t v = rows.sample(c, 0);
        for (size_t k = 0; k < 3; ++k) ++bandhist[4096 * k + v];
        continue;
      }
      for (size_t k = 0; k < counted; ++k) ++bandhist[4096 * k + rows.sample(c, k)];
    }
  }
  // The extreme values do not count.
  for (size_t k = 0; k < counted; ++k) bandhist[4096 * k] = bandhist[4096 * k + 255] = 0;
  return 0;
}

}  // namespace qel::render
