#include "render/work_grid_access.h"

#include <cmath>
#include <limits>
#include <vector>

#include "render/le_bytes.h"

namespace qel::render {

int32_t read_work_grid_header(const std::filesystem::path& path, Ihdr& ih, Dhdr& dh) {
  ByteFile f;
  uint8_t h[512];
  if (!f.open(path, ByteFile::Mode::Read) || !f.read_at(0, h, sizeof h)) return -1;
  auto f64 = [&](int at) {
    const uint64_t bits = get_u32(h + at) | (static_cast<uint64_t>(get_u32(h + at + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  };
  const int32_t es = static_cast<int32_t>(get_u32(h + 0));
  const int32_t ne = static_cast<int32_t>(get_u32(h + 8));
  const int32_t nv = static_cast<int32_t>(get_u32(h + 12));
  const int32_t kx = static_cast<int32_t>(get_u32(h + 16));
  const double de = f64(20), dv = f64(28), x0 = f64(36), y0 = f64(44);
  if ((es != 1 && es != 2 && es != 4 && es != 8) || ne < 1 || nv < 1 || !(de > 0) || !(dv > 0))
    return -1;
  ih = {};
  dh = {};
  ih[ih::FORMAT] = 2;
  ih[ih::BANDS] = 1;
  ih[ih::DATA_OFFSET] = 512;
  ih[ih::ELEMENT_SIZE] = es;
  ih[ih::SENSE] = kx == 1 ? 1 : -2;
  ih[ih::NUMBER_TYPE] = static_cast<int32_t>(get_u32(h + 4));
  ih[ih::NX] = ih[ih::NX_OUT] = ne;
  ih[ih::NY] = ih[ih::NY_OUT] = nv;
  dh[dh::X0] = dh[dh::OUT_X0] = x0;
  dh[dh::X1] = dh[dh::OUT_X1] = x0 + (ne - 1) * de;
  dh[dh::Y0] = dh[dh::OUT_Y0] = y0;
  dh[dh::Y1] = dh[dh::OUT_Y1] = y0 + (nv - 1) * dv;
  dh[dh::DX] = dh[dh::OUT_DX] = de;
  dh[dh::DY] = dh[dh::OUT_DY] = dv;
  dh[dh::DUMMY] = DUMMY_R4;
  dh[dh::BASE] = f64(60);
  dh[dh::MULT] = f64(68);
  return 0;
}

int64_t work_row_offset(const Ihdr& ih, int32_t row) {
  const int64_t nc = ih[ih::NX], nr = ih[ih::NY], es = ih[ih::ELEMENT_SIZE];
  const int64_t stored = ih[ih::SENSE] == 1 ? row : nr - 1 - row;
  return ih[ih::DATA_OFFSET] + stored * nc * es;
}

bool work_grid_range(ByteFile& grid, const Ihdr& ih, float& zmin, float& zmax) {
  const int32_t nc = ih[ih::NX], nr = ih[ih::NY];
  std::vector<float> row(static_cast<size_t>(nc));
  float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
  bool any = false;
  for (int32_t r = 0; r < nr; ++r) {
    if (!grid.read_at(work_row_offset(ih, r), row.data(), row.size() * 4)) return false;
    for (float v : row) {
      if (!(v > -1.0E30f) || !std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      any = true;
    }
  }
  if (!any) return false;
  zmin = lo;
  zmax = hi;
  return true;
}

bool write_work_header(ByteFile& f, const WorkHeader& h) {
  LeBytes b;
  b.u32(static_cast<uint32_t>(h.es == 1 || h.es == 2 || h.es == 4 ? h.es : 4));
  b.u32(static_cast<uint32_t>(h.sf));
  b.u32(static_cast<uint32_t>(h.ne));
  b.u32(static_cast<uint32_t>(h.nv));
  b.u32(static_cast<uint32_t>(h.kx == 1 ? 1 : -2));
  for (double v : {h.de, h.dv, h.x0, h.y0, 0.0, h.zbase, h.zmult}) b.f64(v);
  for (int i = 0; i < 64; ++i) b.u8(' ');  // label and map number
  for (int i = 0; i < 5; ++i) b.u32(0);
  for (float v : {h.zmin, h.zmax, h.zmed, h.zmean}) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    b.u32(bits);
  }
  b.f64(static_cast<double>(DUMMY_R4));
  b.u32(static_cast<uint32_t>(h.prcs));
  while (b.size() < 512) b.u8(' ');
  f.seek(0);
  return f.write(b.bytes().data(), b.size());
}

double dummy_tolerance(double dummy) {
  const float d = std::fabs(static_cast<float>(dummy));
  if (!std::isfinite(d)) return 0.0;
  return 2.0 * (static_cast<double>(std::nextafter(d, std::numeric_limits<float>::infinity())) - d);
}

}  // namespace qel::render
