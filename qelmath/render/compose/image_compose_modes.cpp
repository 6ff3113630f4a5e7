// The composition modes: how one image row is built from the slots' rows.
#include <algorithm>
#include <cmath>

#include "render/colour/colour_spaces.h"
#include "render/compose/image_compose_slots.h"

namespace qel::render {

namespace {

bool has_value(float v) { return v > -1.0E30f && std::isfinite(v); }

uint8_t capped_byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 254)); }

// The index of a bivariate variable: no offset, and the table index kept in the scale.
int32_t variable_index(float v, const ValueRange& r, int32_t mapmode, std::span<const int32_t> hist,
                       int32_t column, int32_t invert) {
  v = std::max(std::min(v, r.zmax), r.zmin);
  const float q = (v - r.zmin) / r.dz;
  int32_t j;
  if (!(q >= 1.0f))
    j = 0;
  else if (q >= 4095.0f)
    j = 4095;
  else {
    j = static_cast<int32_t>(q);
    if (mapmode == 2)
      j = std::clamp(hist_entry(hist, j, column) - 1, 0, 4095);
    else if (mapmode == 3)
      j = log_index(j);
  }
  return invert == 2 ? 4095 - j : j;
}

}  // namespace

bool ImageComposer::covers(size_t k, int32_t g) const {
  const ComposeSlot& s = slots_[k];
  const int64_t row = static_cast<int64_t>(g) + a_.rowoff[k];
  const bool used = k == 3 ? s.grid_file.is_open() : a_.slotuse[k] == 2;
  return used && s.grid_file.is_open() && row >= 1 && row <= s.rows;
}

bool ImageComposer::slot4_in_use() const { return slots_[3].grid_file.is_open(); }

void ImageComposer::compose(int32_t g, std::span<int32_t> idx, std::span<float> shade,
                            std::span<uint8_t> bytes, int32_t& status) {
  bool done;
  switch (a_.mode) {
    case 3:
      done = class_map(g, idx);
      break;
    case 4:
      done = relief(g, bytes, status);
      break;
    case 5:
    case 12:
      done = sun_shaded(g, idx, shade, bytes, status);
      break;
    case 6:
      done = bivariate(g, idx, shade, bytes);
      break;
    case 7:
      done = composite(g, idx, bytes);
      break;
    default:
      done = layered(g, idx, bytes);
      break;
  }
  colour_image_row(fmt_, idx, shade, done, bytes);
}

template <typename IndexOf>
void ImageComposer::fill_gaps(int32_t g, std::span<int32_t> idx, IndexOf index_of) {
  for (size_t k = 0; k < 3; ++k) {
    if (!covers(k, g)) continue;
    ComposeSlot& s = slots_[k];
    s.read_values(g + a_.rowoff[k]);
    for (size_t i = 0; i < idx.size(); ++i) {
      if (idx[i] != -1) continue;
      const int32_t col = s.column(static_cast<int32_t>(i), a_.colstep, a_.coloff[k]);
      if (col == 0) continue;
      const int32_t index = index_of(k, s.values[static_cast<size_t>(col - 1)]);
      if (index != -1) idx[i] = index;
    }
  }
}

bool ImageComposer::layered(int32_t g, std::span<int32_t> idx, std::span<uint8_t> bytes) {
  const ValueRange& r = a_.range[0];
  fill_gaps(g, idx, [&](size_t k, float v) {
    return has_value(v) && r.dz > 0
               ? value_index(v + a_.zoff[k], r, a_.mapmode[0], a_.hist, 1, a_.invert[0])
               : -1;
  });
  if (a_.bits != 8) return false;
  const float m = static_cast<float>(a_.npal - 1) * 0.000244140625f;
  for (size_t i = 0; i < idx.size() && i < bytes.size(); ++i)
    if (idx[i] >= 0)
      bytes[i] = capped_byte(static_cast<int32_t>(m * static_cast<float>(idx[i])) + 1);
  return true;
}

bool ImageComposer::class_map(int32_t g, std::span<int32_t> idx) {
  const ValueRange& r = a_.class_range;
  fill_gaps(g, idx, [&](size_t k, float v) {
    // A range step of zero or less gives no class.
    if (!has_value(v) || !(r.dz > 0)) return -1;
    v = std::max(std::min(v + a_.zoff[k], r.zmax), r.zmin);
    const float q = (v - r.zmin) / r.dz;
    const int32_t j = q >= 4095.0f ? 4095 : static_cast<int32_t>(q);
    return hist_entry(a_.hist, j + 1, 5);
  });
  return false;
}

bool ImageComposer::relief(int32_t g, std::span<uint8_t> bytes, int32_t& status) {
  for (size_t k = 0; k < 3; ++k) {
    if (!covers(k, g)) continue;
    ComposeSlot& s = slots_[k];
    status = s.read_slopes(g + a_.rowoff[k]) ? 0 : -1;
    for (size_t i = 0; i < static_cast<size_t>(a_.ncols) && i < bytes.size(); ++i) {
      if (bytes[i] != 0) continue;
      const int32_t col = s.column(static_cast<int32_t>(i), a_.colstep, a_.coloff[k]);
      if (col == 0) continue;
      const int32_t x = s.xs[static_cast<size_t>(col - 1)], y = s.ys[static_cast<size_t>(col - 1)];
      if (x > 0)
        bytes[i] = capped_byte(15 * static_cast<int32_t>(0.05859375f * static_cast<float>(x)) +
                               static_cast<int32_t>(0.05859375f * static_cast<float>(y)) + 1);
    }
  }
  return true;
}

bool ImageComposer::sun_shaded(int32_t g, std::span<int32_t> idx, std::span<float> shade,
                               std::span<uint8_t> bytes, int32_t& status) {
  const ValueRange& r = a_.range[0];
  const bool eight = a_.bits == 8;
  for (size_t k = 0; k < 3; ++k) {
    if (!covers(k, g)) continue;
    ComposeSlot& s = slots_[k];
    s.read_values(g + a_.rowoff[k]);
    status = s.read_slopes(g + a_.rowoff[k]) ? 0 : -1;
    for (size_t i = 0; i < idx.size(); ++i) {
      if (idx[i] != -1) continue;
      const int32_t col = s.column(static_cast<int32_t>(i), a_.colstep, a_.coloff[k]);
      if (col == 0) continue;
      const int32_t x = s.xs[static_cast<size_t>(col - 1)], y = s.ys[static_cast<size_t>(col - 1)];
      const float v = s.values[static_cast<size_t>(col - 1)];
      // A range step of zero or less gives no index.
      if (x <= 0 || !has_value(v) || !(r.dz > 0)) continue;
      const float sh = sun_shade(x, y, 0, a_.light);
      const int32_t j = value_index(v + a_.zoff[k], r, a_.mapmode[0], a_.hist, 1, a_.invert[0]);
      if (eight) {
        const auto s64 = static_cast<int32_t>(63.99f * sh);
        idx[i] = 64 * j + s64;
        if (i < bytes.size())
          bytes[i] = capped_byte(15 * static_cast<int32_t>(0.234375f * static_cast<float>(s64)) +
                                 static_cast<int32_t>(0.003662109375f * static_cast<float>(j)) + 1);
      } else {
        idx[i] = j;
        shade[i] = sh;
      }
    }
  }
  return eight;
}

bool ImageComposer::bivariate(int32_t g, std::span<int32_t> idx, std::span<float> shade,
                              std::span<uint8_t> bytes) {
  const bool eight = a_.bits == 8;
  const bool c1 = covers(0, g), c4 = covers(3, g);
  ComposeSlot &s1 = slots_[0], &s4 = slots_[3];
  if (c1 && c4) {
    s1.read_values(g + a_.rowoff[0]);
    s4.read_values(g + a_.rowoff[3]);
  } else if ((c1 || c4) && a_.keep == 1 && !eight) {
    if (c1)
      s1.read_values(g + a_.rowoff[0]);
    else
      std::fill(s1.values.begin(), s1.values.end(), DUMMY_R4);
    if (c4)
      s4.read_values(g + a_.rowoff[3]);
    else
      std::fill(s4.values.begin(), s4.values.end(), DUMMY_R4);
  } else {
    return eight;
  }
  for (size_t i = 0; i < idx.size(); ++i) {
    const auto ii = static_cast<int32_t>(i);
    int32_t j1 = -1, j2 = -1;
    const int32_t col1 = s1.column(ii, a_.colstep, a_.coloff[0]);
    if (col1 != 0 && has_value(s1.values[static_cast<size_t>(col1 - 1)]) && a_.range[1].dz > 0)
      j1 = variable_index(s1.values[static_cast<size_t>(col1 - 1)], a_.range[1], a_.mapmode[0],
                          a_.hist, 2, a_.invert[0]);
    const int32_t col4 = s4.column(ii, a_.colstep, a_.coloff[3]);
    if (col4 != 0 && has_value(s4.values[static_cast<size_t>(col4 - 1)]) && a_.range[4].dz > 0)
      j2 = variable_index(s4.values[static_cast<size_t>(col4 - 1)], a_.range[4], a_.mapmode[3],
                          a_.hist, 5, 0);
    const float s2 = j2 >= 0 ? static_cast<float>(j2) / 4095.0f : static_cast<float>(j2);
    if (eight) {
      shade[i] = s2;
      idx[i] = j1;
      if (i < bytes.size())
        bytes[i] =
            j1 < 0 || j2 < 0
                ? 0
                : capped_byte(15 * static_cast<int32_t>(0.003662109375f * static_cast<float>(j2)) +
                              static_cast<int32_t>(0.003662109375f * static_cast<float>(j1)) + 1);
    } else if ((j1 > 0 && j2 > 0) || a_.keep != 0) {
      idx[i] = j1;
      shade[i] = s2;
    } else {
      idx[i] = -1;
      shade[i] = -1.0f;
    }
  }
  return eight;
}

bool ImageComposer::composite(int32_t g, std::span<int32_t> idx, std::span<uint8_t> bytes) {
  const bool eight = a_.bits == 8;
  const bool all = covers(0, g) && covers(1, g) && covers(2, g);
  if (all) {
    for (size_t k = 0; k < 3; ++k) slots_[k].read_values(g + a_.rowoff[k]);
    const bool with4 = slot4_in_use() && covers(3, g);
    if (with4) slots_[3].read_values(g + a_.rowoff[3]);
    for (size_t i = 0; i < idx.size(); ++i) {
      const auto ii = static_cast<int32_t>(i);
      std::array<int32_t, 3> ch{};
      bool dummy = false;
      for (size_t k = 0; k < 3 && !dummy; ++k) {
        const ComposeSlot& s = slots_[k];
        const int32_t col = s.column(ii, a_.colstep, a_.coloff[k]);
        const ValueRange& r = a_.range[k + 1];
        if (col == 0 || !has_value(s.values[static_cast<size_t>(col - 1)]) || !(r.dz > 0)) {
          dummy = true;
          break;
        }
        float v = std::max(std::min(s.values[static_cast<size_t>(col - 1)], r.zmax), r.zmin);
        const float q = (v - r.zmin) / r.dz;
        int32_t c;
        if (!(q >= 1.0f))
          c = 0;
        else if (q >= 4096.0f)
          c = 255;
        else {
          const auto j = static_cast<int32_t>(q);
          const auto col1 = static_cast<int32_t>(k) + 2;
          if (a_.mapmode[k] == 2)
            c = static_cast<int32_t>(
                static_cast<float>(std::clamp(hist_entry(a_.hist, j, col1) - 1, 0, 4095)) *
                0.0625f);
          else if (a_.mapmode[k] == 3)
            c = static_cast<int32_t>(static_cast<float>(log_index(j)) * 0.0625f);
          else
            c = static_cast<int32_t>(0.0625f * static_cast<float>(j));
        }
        ch[k] = a_.invert[k] == 2 ? 255 - c : c;
      }
      if (dummy) {
        idx[i] = -1;
        continue;
      }
      const ComposeSlot& s4 = slots_[3];
      const int32_t col4 = with4 ? s4.column(ii, a_.colstep, a_.coloff[3]) : 0;
      if (col4 != 0) {
        const float u4 = s4.values[static_cast<size_t>(col4 - 1)];
        const ValueRange& r = a_.range[4];
        if (has_value(u4) && r.dz > 0) {
          const float u = std::max(std::min(u4, r.zmax), r.zmin);
          const float q = (u - r.zmin) / r.dz;
          float f;
          if (!(q >= 1.0f))
            f = 0.0f;
          else if (q >= 4096.0f)
            f = 1.0f;
          else {
            const auto j4 = static_cast<int32_t>(q);
            // Every mapping brings the intensity to 0..1.
            if (a_.mapmode[3] == 2)
              f = static_cast<float>(std::clamp(hist_entry(a_.hist, j4, 5) - 1, 0, 4096)) / 4096.0f;
            else if (a_.mapmode[3] == 3)
              f = static_cast<float>(log_index(j4)) / 4096.0f;
            else
              f = static_cast<float>(j4) / 4095.0f;
          }
          if (a_.invert[3] == 2) f = 1.0f - f;
          Rgb c{static_cast<float>(ch[0]) / 255.0f, static_cast<float>(ch[1]) / 255.0f,
                static_cast<float>(ch[2]) / 255.0f};
          if (a_.style < 10) {
            float h = std::sqrt(f) - 0.70710677f;
            h = h > 0 ? 2.6f * h : 1.25f * h;
            float s = (h + 1.0f) * 0.5f;
            if (!a_.older) s = a_.smin > s ? a_.smin : std::min(a_.smax, s);
            Cylinder cy = rgb_to_cylinder(c);
            cy.v = a_.style % 10 == 1 ? s * cy.v : s;
            c = cylinder_to_rgb(cy);
          } else {
            float t = 1.0f - f;
            if (!a_.older) t = a_.smin > t ? a_.smin : std::min(a_.smax, t);
            auto inv = [t](float x) {
              return std::min(1.0f, std::max(0.0f, 1.0f - (5.0f - t) * x - t));
            };
            c = {inv(c.r), inv(c.g), inv(c.b)};
          }
          ch = {static_cast<int32_t>(255.0f * c.r), static_cast<int32_t>(255.0f * c.g),
                static_cast<int32_t>(255.0f * c.b)};
          for (int32_t& v : ch) v = std::clamp(v, 0, 255);
        }
      } else if (a_.style >= 10) {
        for (int32_t& v : ch) v = 255 - v;
      }
      if (ch[0] == 255 && ch[1] == 255 && ch[2] == 255) ch = {254, 254, 254};
      if (eight) {
        auto level = [](int32_t x) {
          return std::clamp(static_cast<int32_t>((static_cast<float>(x) / 255.0f + 0.1f) / 0.2f), 0,
                            5);
        };
        if (i < bytes.size())
          bytes[i] = static_cast<uint8_t>(level(ch[2]) + 6 * level(ch[1]) + 36 * level(ch[0]) + 1);
        idx[i] = level(ch[0]);
      } else {
        uint8_t* px = &bytes[i * static_cast<size_t>(fmt_.bpp)];
        if (i * static_cast<size_t>(fmt_.bpp) + 3 > bytes.size()) continue;
        if (fmt_.tiff) {
          px[0] = static_cast<uint8_t>(ch[0]), px[1] = static_cast<uint8_t>(ch[1]),
          px[2] = static_cast<uint8_t>(ch[2]), px[3] = 255;
        } else {
          px[0] = static_cast<uint8_t>(ch[2]), px[1] = static_cast<uint8_t>(ch[1]),
          px[2] = static_cast<uint8_t>(ch[0]);
        }
        idx[i] = ch[0];
      }
    }
  }
  // Dummy pixels, also of rows the three grids do not all cover.
  for (size_t i = 0; i < idx.size(); ++i) {
    if (all && idx[i] != -1) continue;
    idx[i] = -1;
    if (eight) {
      if (i < bytes.size()) bytes[i] = fmt_.dummy_byte;
      continue;
    }
    const size_t at = i * static_cast<size_t>(fmt_.bpp);
    if (at + 3 > bytes.size()) continue;
    bytes[at] = bytes[at + 1] = bytes[at + 2] = fmt_.dummy_byte;
    if (fmt_.tiff) bytes[at + 3] = 0;
  }
  return true;
}

}  // namespace qel::render
