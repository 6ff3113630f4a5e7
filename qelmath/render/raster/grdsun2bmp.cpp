// The older sun-shaded grid renderer.
#include <algorithm>
#include <cmath>

#include "render/older_grid_render.h"
#include "render/raster/older_bitmap.h"

namespace qel::render {

int32_t sun_value_level(float v, float zmin, float dz, int32_t ilevel,
                        std::span<const int32_t> hist, int32_t iflip) {
  const float q = (v - zmin) / dz;
  int32_t level;
  if (!(q >= 1.0f))
    level = 0;
  else if (q >= 4096.0f)
    level = 4095;
  else {
    level = static_cast<int32_t>(q);
    if (ilevel == 2 && !hist.empty())
      level = hist[static_cast<size_t>(std::min<int32_t>(level, static_cast<int32_t>(hist.size())) -
                                       1)] -
              1;
    else if (ilevel == 3 || ilevel == -3)
      level = static_cast<int32_t>(std::log10(static_cast<float>(level + 1)) / 3.61236f * 4096.0f);
    // Table entries come from the caller: keep the level within the scale.
    level = std::clamp(level, 0, 4095);
  }
  return iflip == 2 ? 4095 - level : level;
}

int32_t grdsun2bmp(const OlderSunRequest& req) {
  const OlderGridRequest& g = req.grid;
  if (g.grid.empty()) return -1;
  const int32_t f = g.ih[ih::FORMAT];
  if (f == 4 || f == 5 || f == 6 || !(g.dh[dh::HIST_LO] < g.dh[dh::HIST_HI])) return -1;
  // Equal illuminations would divide every shade by zero.
  if (!(req.light.c1 != req.light.c0) || req.sunfile.empty()) return -1;
  const auto zmin = static_cast<float>(g.dh[dh::HIST_LO]);
  const auto zmax = static_cast<float>(g.dh[dh::HIST_HI]);
  const float step = (zmax - zmin) / 4095.0f;

  OlderGridRows rows;
  if (!rows.open(g.grid, g.ih, g.dh)) return -1;
  const int32_t ne = g.ih[ih::NX], nv = g.ih[ih::NY];
  ByteFile sun;
  if (!sun.open(to_path(req.sunfile), ByteFile::Mode::Read) ||
      sun.size() < 512 + 4 * static_cast<int64_t>(ne) * nv)
    return -1;

  const int32_t bits = req.nbits == 8 ? 8 : 24;
  IntPalette none;
  const std::vector<Rgb8> entries =
      bits == 8 ? palette_rows(g.pal ? *g.pal : none, g.npal) : std::vector<Rgb8>{};
  OlderBitmapOut out;
  if (!out.open(g.bmp, older_bmp_header(ne, nv, bits, entries))) return out.finish(), -1;
  std::vector<uint8_t> line(static_cast<size_t>(older_row_bytes(ne, bits)), 0);
  std::vector<float> values;
  std::vector<int16_t> slopes(2 * static_cast<size_t>(ne));
  for (int32_t r = 0; r < nv; ++r) {
    // The derivative file holds the north row first, whatever the grid's storage sense.
    const int64_t record = nv - 1 - r;
    if (!rows.read(r, values) || !sun.read_at(512 + 4 * static_cast<int64_t>(ne) * record,
                                              slopes.data(), slopes.size() * 2)) {
      out.abandon();
      return -1;
    }
    for (int32_t c = 0; c < ne; ++c) {
      const float v = values[static_cast<size_t>(c)];
      const int32_t x = slopes[static_cast<size_t>(c)];
      const int32_t y = slopes[static_cast<size_t>(ne + c)];
      const bool blank = rows.is_dummy(v) || x < 1;
      int32_t k = 0, level = 0;
      if (!blank) {
        k = sun_shade_level(x, y, req.iflip, req.light);
        level = sun_value_level(v, zmin, step, g.rule.mapmode, g.rule.hist, req.iflip);
      }
      if (bits == 8) {
        line[static_cast<size_t>(c)] =
            blank ? 0
                  : static_cast<uint8_t>(
                        static_cast<int32_t>(static_cast<float>(k) * 0.234375f) * 15 +
                        static_cast<int32_t>(static_cast<float>(level) * 0.003662109375f) + 1);
        continue;
      }
      uint8_t* p = &line[3 * static_cast<size_t>(c)];
      if (blank) {
        put_bgr(p, 255, 255, 255);
        continue;
      }
      const Rgb col = clcrgb(static_cast<float>(level) / 4095.0f,
                             (static_cast<float>(k) - 31.5f) / 35.0f, 1.0f, 5, req.table);
      put_data_bgr(p, static_cast<int32_t>(col.r * 255.0f), static_cast<int32_t>(col.g * 255.0f),
                   static_cast<int32_t>(col.b * 255.0f));
    }
    out.row(line);
  }
  return out.finish() ? 0 : -1;
}

}  // namespace qel::render
