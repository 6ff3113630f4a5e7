// The older palette and colour-table grid renderers.
#include <algorithm>
#include <cmath>

#include "render/older_grid_render.h"
#include "render/raster/older_bitmap.h"

namespace qel::render {

namespace {

bool refused_format(const Ihdr& ih) {
  const int32_t f = ih[ih::FORMAT];
  return f == 4 || f == 5 || f == 6;
}

// Enlargement and thinning towards a wanted width.
struct Scale {
  int32_t e = 1, t = 1;
};
Scale scale_for(int32_t wanted, int32_t ne) {
  Scale s;
  if (wanted <= 0) return s;
  if (wanted > ne)
    s.e = std::max(1, static_cast<int32_t>(static_cast<float>(wanted) / ne + 0.5f));
  else
    s.t = std::max(1, static_cast<int32_t>(static_cast<float>(ne) / wanted + 0.5f));
  return s;
}

}  // namespace

int32_t grd2bmp(OlderGridRequest req, int32_t nbits, float& zmin, float& zmax,
                int32_t& wanted_width) {
  if (req.grid.empty()) return -1;
  if (req.dh[dh::HIST_LO] > req.dh[dh::HIST_HI] || refused_format(req.ih)) return -1;
  const Scale sc = scale_for(wanted_width, req.ih[ih::NX]);
  wanted_width = 0;
  if (zmin >= zmax) {
    zmin = static_cast<float>(req.dh[dh::HIST_LO]);
    zmax = static_cast<float>(req.dh[dh::HIST_HI]);
  }
  const float step = (zmax - zmin) / 4095.0f;

  OlderGridRows rows;
  if (!rows.open(req.grid, req.ih, req.dh)) return -1;
  const int32_t ne = req.ih[ih::NX], nv = req.ih[ih::NY];
  const bool enlarge = sc.e >= 2;
  const int32_t width = enlarge ? ne * sc.e : (ne - 1) / sc.t + 1;
  const int32_t height = enlarge ? nv * sc.e : (nv - 1) / sc.t + 1;
  const int32_t bits = nbits == 24 ? 24 : 8;
  const int32_t npal = std::clamp(req.npal, 0, 256);
  IntPalette none;
  const IntPalette& pal = req.pal ? *req.pal : none;
  const std::vector<Rgb8> entries = bits == 8 ? palette_rows(pal, npal) : std::vector<Rgb8>{};

  OlderBitmapOut out;
  if (!out.open(req.bmp, older_bmp_header(width, height, bits, entries))) return out.finish(), -1;
  std::vector<uint8_t> line(static_cast<size_t>(older_row_bytes(width, bits)), 0);
  std::vector<float> values;
  for (int32_t r = 0; r < nv; r += sc.t) {
    if (!rows.read(r, values)) {
      out.abandon();
      return -1;
    }
    size_t px = 0;
    for (int32_t c = 0; c < ne; c += sc.t) {
      const float v = values[static_cast<size_t>(c)];
      const bool dummy = rows.is_dummy(v);
      int32_t n = 0;
      if (!dummy) {
        const int32_t level = grid_level(v, zmin, zmax, step, req.rule);
        n = static_cast<int32_t>(static_cast<float>(npal - 3) *
                                 (static_cast<float>(level - 1) / 4095.0f)) +
            2;
        n = std::clamp(n, 0, 255);
      }
      for (int32_t k = 0; k < sc.e; ++k, ++px) {
        if (bits == 8) {
          line[px] = static_cast<uint8_t>(n);
          continue;
        }
        uint8_t* p = &line[3 * px];
        if (dummy || n == 0) {
          put_bgr(p, 255, 255, 255);
          continue;
        }
        put_data_bgr(p, pal.at(n, 0), pal.at(n, 1), pal.at(n, 2));
      }
    }
    for (int32_t k = 0; k < sc.e; ++k) out.row(line);
  }
  return out.finish() ? 0 : -1;
}

int32_t grd2bmpcoltab(const OlderGridRequest& req, const ColourTable& table) {
  if (req.grid.empty()) return -1;
  if (!(req.dh[dh::HIST_LO] < req.dh[dh::HIST_HI]) || refused_format(req.ih)) return -1;
  const auto zmin = static_cast<float>(req.dh[dh::HIST_LO]);
  const auto zmax = static_cast<float>(req.dh[dh::HIST_HI]);
  const float step = (zmax - zmin) / 4095.0f;
  OlderGridRows rows;
  if (!rows.open(req.grid, req.ih, req.dh)) return -1;
  const int32_t ne = req.ih[ih::NX], nv = req.ih[ih::NY];
  IntPalette none;
  const IntPalette& pal = req.pal ? *req.pal : none;

  OlderBitmapOut out;
  if (!out.open(req.bmp, older_bmp_header(ne, nv, 24, {}))) return out.finish(), -1;
  std::vector<uint8_t> line(static_cast<size_t>(older_row_bytes(ne, 24)), 0);
  std::vector<float> values;
  for (int32_t r = 0; r < nv; ++r) {
    if (!rows.read(r, values)) {
      out.abandon();
      return -1;
    }
    for (int32_t c = 0; c < ne; ++c) {
      const float v = values[static_cast<size_t>(c)];
      uint8_t* p = &line[3 * static_cast<size_t>(c)];
      if (rows.is_dummy(v)) {
        put_bgr(p, 255, 255, 255);
        continue;
      }
      const int32_t level = coltab_level(v, zmin, zmax, step, req.rule);
      if (table.count >= 1) {
        const Rgb col = clcrgb(static_cast<float>(level - 1) / 4095.0f, 0.0f, 1.0f, 2, table);
        put_bgr(p, static_cast<int32_t>(col.r * 255.0f), static_cast<int32_t>(col.g * 255.0f),
                static_cast<int32_t>(col.b * 255.0f));
      } else {
        const auto t = static_cast<int32_t>(static_cast<float>(req.npal - 2) * 0.000244140625f *
                                            static_cast<float>(level - 1));
        const int32_t row = std::clamp(t + 3, 1, 255) - 1;
        put_bgr(p, pal.at(row, 0), pal.at(row, 1), pal.at(row, 2));
      }
    }
    out.row(line);
  }
  return out.finish() ? 0 : -1;
}

}  // namespace qel::render
