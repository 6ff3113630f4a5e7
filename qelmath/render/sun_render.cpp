#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "render/grid_render.h"

namespace qel::render {

float sun_shade(int32_t cx, int32_t cy, int32_t invert, const SunLight& light) {
  int32_t ix = std::clamp(cx / 4, 0, 63), iy = std::clamp(cy / 4, 0, 63);
  if (invert == 2) ix = 63 - ix, iy = 63 - iy;
  auto tilt = [&](int32_t i) {
    return static_cast<size_t>(i) < light.tilt.size() ? light.tilt[static_cast<size_t>(i)] : 0.0f;
  };
  const float sa = tilt(ix), sb = tilt(iy);
  const float den = 1.0f - sa * sa * sb * sb;
  const float nx = sa * std::sqrt((1.0f - sb * sb) / den);
  const float ny = sb * std::sqrt((1.0f - sa * sa) / den);
  const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
  const float s =
      (light.sx * nx + light.sy * ny + light.sz * nz - light.c0) / (light.c1 - light.c0);
  return std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
}

int32_t sun_shade_level(int32_t cx, int32_t cy, int32_t invert, const SunLight& light) {
  return static_cast<int32_t>(63.99f * sun_shade(cx, cy, invert, light));
}

namespace {

class SunPainter : public RowPainter {
 public:
  explicit SunPainter(const SunRender& opt) : opt_(opt) {}

  bool begin(const RenderContext& ctx) override {
    if (!sun_.open(to_path(opt_.sunfile), ByteFile::Mode::Read)) return false;
    const int64_t nc = ctx.ih[ih::NX], nr = ctx.ih[ih::NY];
    if (sun_.size() < 512 + 4 * nc * nr) return false;
    codes_.resize(static_cast<size_t>(2 * nc));
    return true;
  }

  bool paint(const RenderContext& ctx, int32_t row, std::span<const float> values,
             std::span<uint8_t> out) override {
    const int64_t nc = ctx.ih[ih::NX], nr = ctx.ih[ih::NY];
    // The derivative file holds the north row first whatever the grid's storage order.
    const int64_t record = nr - 1 - row;
    if (!sun_.read_at(512 + 4 * nc * record, codes_.data(), codes_.size() * 2)) return false;
    const int bpp = ctx.lay.bpp;
    for (size_t j = 0; j < values.size(); ++j) {
      uint8_t* px = out.data() + j * static_cast<size_t>(bpp);
      const float v = values[j];
      const int32_t cx = codes_[j], cy = codes_[j + static_cast<size_t>(nc)];
      bool dummy = ctx.is_dummy(v) || cx <= 0;
      int32_t k = 0, shade = 0;
      if (!dummy) {
        shade = sun_shade_level(cx, cy, opt_.invert, opt_.light);
        k = value_index(v, ctx);
        dummy = 64 * k + shade == 0;  // lowest value at the darkest shade
      }
      if (dummy) {
        ctx.put_dummy(px);
        continue;
      }
      const Rgb c = clcrgb(static_cast<float>(k) / 4095.0f,
                           (static_cast<float>(shade) - 31.5f) / 35.0f, 1.0f, 5, opt_.table);
      ctx.put_cell_colour(px, static_cast<int32_t>(255.0f * c.r),
                          static_cast<int32_t>(255.0f * c.g), static_cast<int32_t>(255.0f * c.b));
    }
    return true;
  }

 private:
  int32_t value_index(float v, const RenderContext& ctx) const {
    const float q = (v - ctx.zmin) / ctx.dz;
    int32_t k = 0;
    if (q >= 4096.0f) {
      k = 4095;
    } else if (q >= 1.0f) {
      k = static_cast<int32_t>(q);
      if (opt_.mapmode == 2) {
        if (!opt_.hist.empty())
          k = opt_.hist[static_cast<size_t>(
                  std::min<int32_t>(k, static_cast<int32_t>(opt_.hist.size())) - 1)] -
              1;
      } else if (opt_.mapmode == 3 || opt_.mapmode == -3) {
        k = static_cast<int32_t>(std::log10(static_cast<float>(k + 1)) / 3.61236f * 4096.0f);
      }
    }
    k = std::clamp(k, 0, 4095);
    if (opt_.invert == 2) k = 4095 - k;
    return k;
  }

  const SunRender& opt_;
  ByteFile sun_;
  std::vector<int16_t> codes_;
};

}  // namespace

int32_t gridsun_to_bmp(const RenderRequest& req, const SunRender& opt, float& zmin, float& zmax) {
  if (req.grid.empty() || opt.sunfile.empty()) return -1;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(to_path(opt.sunfile), ec)) return -1;
  if (!(opt.light.c1 != opt.light.c0)) return -1;
  IntPalette none;
  RenderRequest r = req;
  r.bits = 24;
  r.npal = 0;
  r.pal = &none;
  SunPainter painter(opt);
  return render_grid(r, zmin, zmax, painter);
}

}  // namespace qel::render
