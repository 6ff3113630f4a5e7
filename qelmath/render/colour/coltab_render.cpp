#include <algorithm>

#include "render/grid_render.h"

namespace qel::render {

Rgb8 coltab_colour(float v, float zmin, float zmax, float dz, const ColourTableRender& opt,
                   int32_t npal, const IntPalette& pal, bool& use_dummy) {
  use_dummy = false;
  const int32_t level = coltab_level(v, zmin, zmax, dz, opt.rule);
  if (opt.table.count > 0) {
    const Rgb c = clcrgb(static_cast<float>(level - 1) / 4095.0f, 0.0f, 1.0f, 2, opt.table);
    return {static_cast<int32_t>(255.0f * c.r), static_cast<int32_t>(255.0f * c.g),
            static_cast<int32_t>(255.0f * c.b)};
  }
  npal = std::clamp(npal, 0, 256);
  if (npal == 0) {
    use_dummy = true;
    return {};
  }
  // Divides by 4096: the top colour is reached only by equalised levels above the range.
  int32_t i =
      static_cast<int32_t>(static_cast<float>(level - 1) / 4096.0f * static_cast<float>(npal - 1));
  i = std::min(std::max(i, 0) + 1, npal);
  return {pal.at(i - 1, 0), pal.at(i - 1, 1), pal.at(i - 1, 2)};
}

namespace {

class ColourTablePainter : public RowPainter {
 public:
  ColourTablePainter(const RenderRequest& req, const ColourTableRender& opt)
      : req_(req), opt_(opt) {}

  bool paint(const RenderContext& ctx, int32_t, std::span<const float> values,
             std::span<uint8_t> out) override {
    const int bpp = ctx.lay.bpp;
    for (size_t j = 0; j < values.size(); ++j) {
      uint8_t* px = out.data() + j * static_cast<size_t>(bpp);
      bool dummy = ctx.is_dummy(values[j]);
      Rgb8 c{};
      if (!dummy)
        c = coltab_colour(values[j], ctx.zmin, ctx.zmax, ctx.dz, opt_, req_.npal, *req_.pal, dummy);
      if (dummy) c = {ctx.dummy_byte, ctx.dummy_byte, ctx.dummy_byte};
      ctx.put_rgb(px, c.r, c.g, c.b);  // dummies stay opaque here
    }
    return true;
  }

 private:
  const RenderRequest& req_;
  const ColourTableRender& opt_;
};

}  // namespace

int32_t gridcoltab_to_bmp(const RenderRequest& req, const ColourTableRender& opt, float& zmin,
                          float& zmax) {
  IntPalette none;
  RenderRequest r = req;
  r.bits = 24;
  if (r.pal == nullptr) r.pal = &none;
  // Always true colour: the header writers see no palette.
  RenderRequest header_req = r;
  header_req.npal = 0;
  header_req.pal = &none;
  ColourTablePainter painter(r, opt);
  return render_grid(header_req, zmin, zmax, painter);
}

int32_t gridval_to_colour(float value, const ColourTableRender& opt, float zmin, float zmax,
                          int32_t npal, const IntPalette& pal, int32_t& r, int32_t& g, int32_t& b) {
  if (!(zmin < zmax)) return -1;
  const float dz = (zmax - zmin) / 4095.0f;
  bool dummy = false;
  const Rgb8 c = coltab_colour(value, zmin, zmax, dz, opt, npal, pal, dummy);
  if (dummy) return -1;
  r = c.r, g = c.g, b = c.b;
  return 0;
}

}  // namespace qel::render
