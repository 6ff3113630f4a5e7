// Arguments of the image composers with usable defaults, and the calls through the
// exported entries.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "qelmath/qel_colour.h"

namespace render_test {

// A shading-derivative file: records given north row first, each x codes then y codes.
inline void write_sun(const std::filesystem::path& p,
                      const std::vector<std::vector<int16_t>>& records) {
  qel::ByteFile f;
  f.open(p, qel::ByteFile::Mode::Create);
  std::vector<uint8_t> header(512, ' ');
  f.write(header.data(), header.size());
  for (const auto& r : records) f.write(r.data(), r.size() * 2);
}

struct ComposeCall {
  std::string grids, suns, image;
  int32_t ncols = 1, nrows = 1, colstep = 1, rowstep = 1;
  std::array<int32_t, 4> slotuse{2, 0, 0, 0}, coloff{}, rowoff{}, invert{}, mapmode{1, 1, 1, 1};
  int32_t dummysel = 0, npal = 225, ncolt = 0, mode = 1, keep = 0, style = 0, bits = 24, epsg = 0;
  std::vector<int32_t> ipal = std::vector<int32_t>(768, 0);
  std::vector<float> table = std::vector<float>(4096 * 3, 0.0f);
  float smin = 0, smax = 1;
  // Range 0..4095 in steps of 1: a value is its own index.
  std::array<float, 5> zmin{}, zmax{4095, 4095, 4095, 4095, 4095}, dz{1, 1, 1, 1, 1};
  std::vector<int32_t> hist = std::vector<int32_t>(4096 * 5);
  std::array<float, 4> zoff{};
  float sx = 0, sy = 0, sz = 1, c0 = 0, c1 = 1;
  std::array<float, 64> tilt{};
  int32_t indexed = 0;
  std::vector<int32_t> ihdr = std::vector<int32_t>(17 * 4, 0);
  std::vector<double> dhdr = std::vector<double>(22 * 4, 0.0);

  ComposeCall() {
    for (int e = 0; e < 5; ++e)
      for (int i = 0; i < 4096; ++i) hist[size_t(e * 4096 + i)] = i + 1;
  }

  int32_t image_to_bmp() {
    int32_t unused = 0, spare = 0, st = 99;
    IMAGE_TO_BMP(grids.data(), int32_t(grids.size()), suns.data(), int32_t(suns.size()),
                 image.data(), int32_t(image.size()), &ncols, &nrows, &colstep, &rowstep,
                 slotuse.data(), coloff.data(), rowoff.data(), &unused, &dummysel, invert.data(),
                 &npal, ipal.data(), &ncolt, table.data(), &mode, &keep, &style, &smin, &smax,
                 mapmode.data(), zmin.data(), zmax.data(), hist.data(), dz.data(), zoff.data(), &sx,
                 &sy, &sz, &c0, &c1, tilt.data(), &bits, &epsg, &spare, &st);
    return st;
  }

  template <typename Header>
  int32_t img2bmp_with(const Header* hdr) {
    int32_t st = 99;
    const int32_t unused = 0;
    if constexpr (sizeof(Header) == 8) {
      IMG2BMP(&mode, &keep, &style, &unused, &unused, &dummysel, &sx, &sy, &sz, &c0, &c1,
              tilt.data(), &bits, invert.data(), &npal, &unused, &indexed, &ncolt, table.data(),
              slotuse.data(), grids.data(), int32_t(grids.size()), suns.data(),
              int32_t(suns.size()), ihdr.data(), hdr, &ncols, &nrows, &colstep, &rowstep,
              coloff.data(), rowoff.data(), &unused, mapmode.data(), hist.data(), dz.data(),
              zmin.data(), zmax.data(), zoff.data(), image.data(), int32_t(image.size()), &st);
    } else {
      IMG2BMPS(&mode, &keep, &style, &unused, &unused, &dummysel, &sx, &sy, &sz, &c0, &c1,
               tilt.data(), &bits, invert.data(), &npal, &unused, &indexed, &ncolt, table.data(),
               slotuse.data(), grids.data(), int32_t(grids.size()), suns.data(),
               int32_t(suns.size()), ihdr.data(), hdr, &ncols, &nrows, &colstep, &rowstep,
               coloff.data(), rowoff.data(), &unused, mapmode.data(), hist.data(), dz.data(),
               zmin.data(), zmax.data(), zoff.data(), image.data(), int32_t(image.size()), &st);
    }
    return st;
  }
  int32_t img2bmp() { return img2bmp_with(dhdr.data()); }
};

}  // namespace render_test
