// A raster window as a bitmap (palette, colour cube or true colour) or as raw planes.
#include <algorithm>
#include <array>
#include <vector>

#include "render/raster/older_bitmap.h"
#include "render/raster/raster_images.h"

namespace qel::render {

namespace {

constexpr size_t kLutRows = 257;

int32_t lut_at(std::span<const int32_t> lut, int32_t row, int32_t col) {
  const size_t i = static_cast<size_t>(row) + kLutRows * static_cast<size_t>(col);
  return i < lut.size() ? lut[i] : 0;
}

int32_t cube_level(int32_t x) {
  const auto q = static_cast<int32_t>((static_cast<float>(x) / 255.0f + 0.1f) / 0.2f);
  return std::clamp(q, 0, 5);
}

// First and last 1-based cell of a window side, and the count after stepping.
struct Span1 {
  int32_t lo = 1, hi = 1;
};
Span1 window_cells(double wmin, double wmax, double first, double last, double cell, int32_t n,
                   int32_t step) {
  Span1 s{1, n};
  const float tol = 0.001f;
  if (wmin > first + tol * cell) s.lo = static_cast<int32_t>((wmin - first) / cell + 1);
  if (last - tol * cell > wmax) s.hi = static_cast<int32_t>((wmax - first) / cell + 1);
  const int32_t span = s.hi - s.lo;
  if (step >= 2 && span % step != 0) s.hi -= span % step;
  return s;
}

}  // namespace

int32_t cube_index(int32_t r, int32_t g, int32_t b) {
  if (r + g + b == 0) return 0;
  return 36 * cube_level(r) + 6 * cube_level(g) + cube_level(b) + 1;
}

int32_t ras2bmp(const RasterSource& src, const Dhdr& dh, const RasterWindow& win,
                RasterBitmapRequest& req) {
  const Ihdr& ih = src.ih;
  const int32_t ne = ih[ih::NX], nv = ih[ih::NY];
  req.ixstep = std::max(1, std::min(req.ixstep, ne / 5));
  req.iystep = std::max(1, std::min(req.iystep, nv / 5));
  if (src.file.size() < 2 || req.bmp.size() < 2) return -1;
  if (win.xmin >= dh[dh::X1] || dh[dh::X0] >= win.xmax || win.ymin >= dh[dh::Y1] ||
      dh[dh::Y0] >= win.ymax)
    return -1;
  const Span1 cols =
      window_cells(win.xmin, win.xmax, dh[dh::X0], dh[dh::X1], dh[dh::DX], ne, req.ixstep);
  const Span1 rows =
      window_cells(win.ymin, win.ymax, dh[dh::Y0], dh[dh::Y1], dh[dh::DY], nv, req.iystep);
  if (cols.hi < cols.lo || rows.hi < rows.lo) return -1;
  const int32_t width = (cols.hi - cols.lo) / req.ixstep + 1;
  const int32_t height = (rows.hi - rows.lo) / req.iystep + 1;

  const int32_t fmt = ih[ih::FORMAT];
  const bool defaults = ih[9] < 1;
  const int32_t red = defaults ? 1 : ih[9], green = defaults ? 2 : ih[10],
                blue = defaults ? 3 : ih[11], alpha = defaults ? 0 : ih[12];
  const bool single = req.nchan == 1;
  const bool alpha_mode = !single && req.nchan >= 4 && alpha >= 1 && fmt != kFormatPci;
  std::vector<int32_t> bands{red};
  if (!single) bands.insert(bands.end(), {green, blue});
  if (alpha_mode) bands.push_back(alpha);
  RasterRows in;
  if (!in.open(src, bands)) return -1;

  const bool raw = req.iraw != 0;
  const bool indexed = single || req.nbits == 8;
  const bool alpha_plane = raw && alpha_mode && fmt == 1;
  std::vector<uint8_t> header;
  if (!raw) {
    std::vector<Rgb8> pal(static_cast<size_t>(std::clamp(req.npal, 0, 256)));
    const std::span<const int32_t> from = single ? req.bandlut : req.cubepal;
    for (size_t k = 0; k < pal.size(); ++k) {
      const auto row = static_cast<int32_t>(k);
      pal[k] = {lut_at(from, row, 1), lut_at(from, row, 2), lut_at(from, row, 3)};
    }
    header = older_bmp_header(width, height, indexed ? 8 : 24, pal);
  }
  const size_t out_len = raw ? static_cast<size_t>(width) * (alpha_plane ? 4 : 3)
                             : static_cast<size_t>(older_row_bytes(width, indexed ? 8 : 24));
  OlderBitmapOut out;
  if (!out.open(req.bmp, header)) return out.finish(), -1;
  std::vector<uint8_t> line(out_len, 0);
  const size_t w = static_cast<size_t>(width);
  for (int32_t i = 0; i < height; ++i) {
    // Bitmaps store the bottom row first; raw planes go from the top down.
    const int32_t t = raw ? nv - rows.hi + 1 + i * req.iystep : nv - rows.lo + 1 - i * req.iystep;
    if (!in.read(t)) return out.abandon(), -1;
    std::fill(line.begin(), line.end(), 0);
    for (size_t p = 0; p < w; ++p) {
      const int32_t c = cols.lo + static_cast<int32_t>(p) * req.ixstep;
      if (single) {
        line[p] = in.sample(c, 0);
        continue;
      }
      std::array<int32_t, 4> x{in.sample(c, 0), in.sample(c, 1), in.sample(c, 2),
                               alpha_mode ? in.sample(c, 3) : 255};
      if (req.imaplut == 2)
        for (int32_t k = 0; k < (alpha_mode ? 4 : 3); ++k) x[k] = lut_at(req.bandlut, x[k], k + 1);
      if (alpha_mode && !(req.nbits == 24 && raw && fmt == 1))
        for (int32_t k = 0; k < 3; ++k)
          x[k] =
              static_cast<int32_t>(static_cast<float>(x[k]) * (static_cast<float>(x[3]) / 255.0f));
      if (req.ineg == 2 && !(alpha_mode && req.iraw == 1 && fmt == 1))
        for (int32_t k = 0; k < 3; ++k) x[k] = 255 - x[k];
      if (indexed) {
        line[p] = static_cast<uint8_t>(cube_index(x[0], x[1], x[2]));
      } else if (!raw) {
        put_bgr(&line[3 * p], x[0], x[1], x[2]);
      } else {
        for (size_t k = 0; k < 3; ++k) line[k * w + p] = static_cast<uint8_t>(x[k]);
        if (alpha_plane && req.iraw == 1) line[3 * w + p] = static_cast<uint8_t>(x[3]);
      }
    }
    out.row(line);
  }
  return out.finish() ? 0 : -1;
}

}  // namespace qel::render
