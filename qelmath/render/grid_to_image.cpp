#include <algorithm>

#include "render/grid_render.h"

namespace qel::render {

namespace {

class PalettePainter : public RowPainter {
 public:
  PalettePainter(const RenderRequest& req, const LevelRule& rule) : req_(req), rule_(rule) {}

  bool paint(const RenderContext& ctx, int32_t, std::span<const float> values,
             std::span<uint8_t> out) override {
    const int32_t npal = std::clamp(req_.npal, 0, 255);
    const int bpp = ctx.lay.bpp;
    for (size_t j = 0; j < values.size(); ++j) {
      uint8_t* px = out.data() + j * static_cast<size_t>(bpp);
      const float v = values[j];
      if (ctx.is_dummy(v) || (npal == 0 && !ctx.lay.palette)) {
        if (ctx.lay.palette) {
          px[0] = 0;
        } else {
          ctx.put_dummy(px);
        }
        continue;
      }
      const int32_t level = grid_level(v, ctx.zmin, ctx.zmax, ctx.dz, rule_);
      int32_t o = static_cast<int32_t>(static_cast<float>(level - 1) / 4095.0f *
                                       static_cast<float>(npal - 1));
      o = std::min(std::max(o, 0) + 1, std::max(npal, 1));
      if (ctx.lay.palette) {
        // Without the dummy entry in front, colour o sits at palette entry o - 1.
        px[0] = static_cast<uint8_t>(req_.dummysel < 0 ? o - 1 : o);
        continue;
      }
      ctx.put_cell_colour(px, req_.pal->at(o - 1, 0), req_.pal->at(o - 1, 1),
                          req_.pal->at(o - 1, 2));
    }
    return true;
  }

 private:
  const RenderRequest& req_;
  const LevelRule& rule_;
};

}  // namespace

int32_t grid_to_bmp(const RenderRequest& req, const LevelRule& rule, float& zmin, float& zmax) {
  IntPalette none;
  RenderRequest r = req;
  if (r.pal == nullptr) r.pal = &none;
  PalettePainter painter(r, rule);
  return render_grid(r, zmin, zmax, painter);
}

}  // namespace qel::render
