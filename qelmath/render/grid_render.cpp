#include "render/grid_render.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "gridio/grid_format.h"
#include "gridops/grid_statistics.h"
#include "common/dummy_values.h"
#include "render/work_grid_access.h"

namespace qel::render {

bool RenderContext::is_dummy(float v) const {
  // Non-finite values are missing like dummies, never coloured.
  if (!std::isfinite(v)) return true;
  return std::fabs(static_cast<double>(v) - dummy) <= tolerance;
}

void RenderContext::put_rgb(uint8_t* px, int32_t r, int32_t g, int32_t b, uint8_t alpha) const {
  const auto red = static_cast<uint8_t>(r), green = static_cast<uint8_t>(g),
             blue = static_cast<uint8_t>(b);
  if (tiff()) {
    px[0] = red, px[1] = green, px[2] = blue, px[3] = alpha;
  } else {
    px[0] = blue, px[1] = green, px[2] = red;
  }
}

void RenderContext::put_cell_colour(uint8_t* px, int32_t r, int32_t g, int32_t b) const {
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;
  if (r == 255 && g == 255 && b == 255) r = g = b = 254;
  put_rgb(px, r, g, b);
}

namespace {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

int32_t render_grid(const RenderRequest& req, float& zmin, float& zmax, RowPainter& painter) {
  if (req.grid.empty()) return -1;
  const std::filesystem::path grid_path = to_path(req.grid);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(grid_path, ec)) return -1;

  RenderContext ctx;
  const int32_t st = read_work_grid_header(grid_path, ctx.ih, ctx.dh);
  if (st < 0) return st;
  const int32_t fmt = ctx.ih[ih::FORMAT];
  if (fmt <= GRID_FORMAT_NONE || is_image_format(fmt)) return -1;
  // Values are read as 4-byte reals; any other element would be misread.
  if (ctx.ih[ih::ELEMENT_SIZE] != 4) return -1;
  const int32_t nc = ctx.ih[ih::NX], nr = ctx.ih[ih::NY];

  ByteFile grid;
  if (!grid.open(grid_path, ByteFile::Mode::Read)) return -1;
  if (grid.size() < ctx.ih[ih::DATA_OFFSET] + static_cast<int64_t>(nc) * nr * 4) return -1;

  ctx.dummy = ctx.dh[dh::DUMMY];
  ctx.tolerance = dummy_tolerance(ctx.dummy);
  ctx.dummy_byte = req.dummysel == 1 ? 0 : 255;

  if (!(zmin < zmax)) {
    // The range comes from the grid's statistics; a copy of the header takes what they
    // write, so the image is described by the header as read.
    Dhdr stats_dh = ctx.dh;
    GridStatistics stats;
    if (grid_file_statistics(req.grid, ctx.ih, stats_dh, stats) < 0) return -1;
    zmin = stats.minimum;
    zmax = stats.maximum;
    if (!(zmin < zmax)) return -1;
  }
  ctx.zmin = zmin;
  ctx.zmax = zmax;
  ctx.dz = (zmax - zmin) / 4095.0f;

  const auto lay = image_file_layout(req.image, nc, nr, req.dummysel, req.bits, req.npal);
  if (!lay) return -1;
  ctx.lay = *lay;
  const std::filesystem::path image_path = to_path(req.image);
  if (same_file(grid_path, image_path)) return -1;
  if (!painter.begin(ctx)) return -1;

  ByteFile out;
  if (!out.open(image_path, ByteFile::Mode::Create)) return -1;
  IntPalette none;
  const PaletteSource palette{req.dummysel, req.npal, req.pal ? req.pal : &none};
  bool ok = ctx.tiff() ? write_tiff_header(out, ctx.lay, ctx.ih, ctx.dh, palette, req.epsg)
                       : write_bmp_header(out, ctx.lay, nc, nr, palette);
  std::vector<float> values(static_cast<size_t>(nc));
  std::vector<uint8_t> row(static_cast<size_t>(ctx.lay.rowbytes), 0);
  for (int32_t r = 0; ok && r < nr; ++r) {
    ok = grid.read_at(work_row_offset(ctx.ih, r), values.data(), values.size() * 4) &&
         painter.paint(ctx, r, values, row) && out.write(row.data(), row.size());
  }
  out.close();
  if (!ok) {
    std::filesystem::remove(image_path, ec);
    return -1;
  }
  return 0;
}

namespace {
// Step 0..4095 of a value between the limits; clamped before the conversion so that a
// vanishing step size cannot overflow it.
int32_t step_of(float v, float zmin, float dz) {
  const float q = (v - zmin) / dz;
  if (!(q > 0.0f)) return 0;
  return q >= 4095.0f ? kLevels - 1 : static_cast<int32_t>(q);
}

int32_t hist_at(std::span<const int32_t> hist, int32_t index0) {
  if (hist.empty()) return index0 + 1;
  return hist[static_cast<size_t>(std::clamp(index0, 0, static_cast<int32_t>(hist.size()) - 1))];
}
}  // namespace

int32_t grid_level(float v, float zmin, float zmax, float dz, const LevelRule& rule) {
  int32_t level;
  if (v <= zmin) {
    level = 1;
  } else if (v >= zmax) {
    level = kLevels;
  } else {
    const int32_t k = step_of(v, zmin, dz);
    level = k + 1;
    if (rule.mapmode == 2 || rule.mapmode == -2)
      level = hist_at(rule.hist, k);
    else if (rule.mapmode == 3 || rule.mapmode == -3)
      level =
          static_cast<int32_t>(std::log10(static_cast<float>(k + 1)) / 3.61236f * 4095.0f + 1.0f);
    level = std::clamp(level, 1, kLevels);
  }
  if (rule.mapmode < 0 || rule.invert == 2) level = kLevels + 1 - level;
  return level;
}

int32_t coltab_level(float v, float zmin, float zmax, float dz, const LevelRule& rule) {
  int32_t level;
  if (v <= zmin) {
    level = 1;
  } else if (v >= zmax) {
    level = kLevels;
  } else {
    level = step_of(v, zmin, dz) + 1;
    if (rule.mapmode == 2 || rule.mapmode == -2)
      level = hist_at(rule.hist, level - 1);
    else if (rule.mapmode == 3 || rule.mapmode == -3)
      level =
          static_cast<int32_t>(std::log10(static_cast<float>(level)) / 3.61236f * 4096.0f + 1.0f);
    // A level past the top would turn into white once reversed.
    level = std::clamp(level, 1, kLevels);
  }
  if (rule.mapmode < 0 || rule.invert == 2) level = kLevels + 1 - level;
  return level;
}

}  // namespace qel::render
