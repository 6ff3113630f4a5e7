// Small 8-bit rasters written for the raster rendering tests, with their header records.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "common/grid_header.h"
#include "render_test_util.h"

namespace render_test {

// A pixel-interleaved raster (format 6) of nb bands; sample(c, t, b) gives the byte of
// column c, file row t (1 = north) and band b, all 1-based. Cells are one unit square,
// the south-west cell centred on (0.5, 0.5).
struct Raster {
  qel::Ihdr ih{};
  qel::Dhdr dh{};
  Raster(const std::filesystem::path& p, int ne, int nv, int nb,
         const std::function<int(int, int, int)>& sample, int format = 6) {
    ih[qel::ih::FORMAT] = format;
    ih[qel::ih::BANDS] = nb;
    ih[qel::ih::NX] = ne, ih[qel::ih::NY] = nv;
    ih[9] = 1, ih[10] = nb >= 2 ? 2 : 1, ih[11] = nb >= 3 ? 3 : 1;
    dh[qel::dh::X0] = 0.5, dh[qel::dh::X1] = ne - 0.5, dh[qel::dh::Y0] = 0.5,
    dh[qel::dh::Y1] = nv - 0.5, dh[qel::dh::DX] = 1, dh[qel::dh::DY] = 1;
    std::vector<uint8_t> bytes;
    const bool lines = format == 1 || format == 5;
    for (int t = 1; t <= nv; ++t) {
      if (lines) {
        for (int b = 1; b <= nb; ++b)
          for (int c = 1; c <= ne; ++c) bytes.push_back(uint8_t(sample(c, t, b)));
      } else {
        for (int c = 1; c <= ne; ++c)
          for (int b = 1; b <= nb; ++b) bytes.push_back(uint8_t(sample(c, t, b)));
        // PCI pixel-interleaved rows fill whole 512-byte blocks.
        if (format == 4) bytes.resize((bytes.size() + 511) / 512 * 512, 0);
      }
    }
    write_all(p, bytes);
  }
};

}  // namespace render_test
