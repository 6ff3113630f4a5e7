#include "gridio/geosoft_grid.h"

#include <bit>
#include <cstring>

namespace qel::geosoft {

static_assert(std::endian::native == std::endian::little,
              "grid files are little-endian and are moved as they stand");

namespace {

// 0-based offsets of the header fields.
constexpr size_t kEs = 0, kSf = 4, kNe = 8, kNv = 12, kKx = 16, kDe = 20, kDv = 28, kX0 = 36,
                 kY0 = 44, kRot = 52, kZbase = 60, kZmult = 68, kLabel = 76, kZmin = 160,
                 kZmax = 164, kZmed = 168, kZmean = 172, kZvar = 176, kPrcs = 184, kUser = 188;
constexpr size_t kLabelBytes = 48 + 16;  // LABEL and MAPNO, both blank

template <typename T>
void put(HeaderBytes& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}
template <typename T>
T get(const HeaderBytes& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

}  // namespace

HeaderBytes encode_header(const Header& h) {
  HeaderBytes b{};
  const int32_t es = (h.es == 1 || h.es == 2 || h.es == 4) ? h.es : 4;
  put<int32_t>(b, kEs, es);
  put<int32_t>(b, kSf, h.sf);
  put<int32_t>(b, kNe, h.ne);
  put<int32_t>(b, kNv, h.nv);
  put<int32_t>(b, kKx, h.kx == 1 ? 1 : -2);
  put<double>(b, kDe, h.de);
  put<double>(b, kDv, h.dv);
  put<double>(b, kX0, h.x0);
  put<double>(b, kY0, h.y0);
  put<double>(b, kRot, 0.0);
  put<double>(b, kZbase, h.zbase);
  put<double>(b, kZmult, h.zmult);
  std::memset(b.data() + kLabel, ' ', kLabelBytes);
  // PROJ, UNITX, UNITY, UNITZ and NVPTS stay 0.
  put<float>(b, kZmin, h.zmin);
  put<float>(b, kZmax, h.zmax);
  put<float>(b, kZmed, h.zmed);
  put<float>(b, kZmean, h.zmean);
  put<double>(b, kZvar, ZVAR_WRITTEN);
  put<int32_t>(b, kPrcs, h.prcs);
  std::memset(b.data() + kUser, ' ', HEADER_BYTES - kUser);
  return b;
}

Header decode_header(const HeaderBytes& b) {
  Header h;
  h.es_word = get<int32_t>(b, kEs);
  h.es = get<int16_t>(b, kEs);
  h.sf = get<int32_t>(b, kSf);
  h.ne = get<int32_t>(b, kNe);
  h.nv = get<int32_t>(b, kNv);
  h.kx = get<int32_t>(b, kKx);
  h.de = get<double>(b, kDe);
  h.dv = get<double>(b, kDv);
  h.x0 = get<double>(b, kX0);
  h.y0 = get<double>(b, kY0);
  h.rotation = get<double>(b, kRot);
  h.zbase = get<double>(b, kZbase);
  h.zmult = get<double>(b, kZmult);
  h.zmin = get<float>(b, kZmin);
  h.zmax = get<float>(b, kZmax);
  h.zmed = get<float>(b, kZmed);
  h.zmean = get<float>(b, kZmean);
  h.zvar = get<double>(b, kZvar);
  h.prcs = get<int32_t>(b, kPrcs);
  return h;
}

bool header_is_plausible(const Header& h) {
  if (h.es != 1 && h.es != 2 && h.es != 4) return false;
  if (h.ne < 1 || h.nv < 1) return false;
  // Written so that a NaN spacing fails too.
  return h.de > 0.0 && h.dv > 0.0;
}

bool write_header(ByteFile& file, const Header& h) {
  const HeaderBytes b = encode_header(h);
  return file.write_at(0, b.data(), b.size());
}

bool read_header(ByteFile& file, Header& h) {
  HeaderBytes b;
  if (!file.read_at(0, b.data(), b.size())) return false;
  h = decode_header(b);
  return true;
}

bool write_range(ByteFile& file, float zmin, float zmax) {
  const float v[2] = {zmin, zmax};
  return file.write_at(kZmin, v, sizeof v);
}

bool write_integer_statistics(ByteFile& file, std::optional<std::pair<int32_t, int32_t>> range,
                              int32_t unknown) {
  int32_t v[4] = {NO_STATISTICS_MARK, unknown, unknown, unknown};
  if (range) {
    v[0] = range->first;
    v[1] = range->second;
  }
  return file.write_at(kZmin, v, sizeof v);
}

int64_t element_position(int32_t sense, int64_t header, int32_t es, int32_t ne, int32_t nv,
                         int32_t row, int32_t column) {
  const int64_t before = sense == 1 ? int64_t{row} - 1 : int64_t{nv} - row;
  return header + before * ne * es + (int64_t{column} - 1) * es + 1;
}

float element_value(int32_t column, int32_t row, int32_t es, int32_t sense, bool in_memory,
                    ByteFile* file, int32_t ne, int32_t nv, std::span<const float> values4,
                    std::span<const int16_t> values2) {
  if (es != 2 && es != 4) return DUMMY_R4;
  const int64_t index = int64_t{file_row_of(sense, nv, row)} * ne + column;
  if (index < 0) return DUMMY_R4;
  if (in_memory) {
    const auto i = static_cast<size_t>(index);
    if (es == 4) return i < values4.size() ? values4[i] : DUMMY_R4;
    if (i >= values2.size()) return DUMMY_R4;
    return values2[i] == DUMMY_I2 ? DUMMY_R4 : static_cast<float>(values2[i]);
  }
  if (file == nullptr) return DUMMY_R4;
  const int64_t offset = HEADER_BYTES + es * index;
  if (es == 4) {
    float v;
    return file->read_at(offset, &v, sizeof v) ? v : DUMMY_R4;
  }
  int16_t v;
  if (!file->read_at(offset, &v, sizeof v) || v == DUMMY_I2) return DUMMY_R4;
  return static_cast<float>(v);
}

bool file_holds(const ByteFile& file, int64_t offset, int64_t row_bytes, int64_t rows) {
  if (row_bytes < 0 || rows < 0) return false;
  const int64_t room = file.size() - offset;
  if (room < 0) return false;
  // Divided rather than multiplied, so that no count can overflow.
  return row_bytes == 0 || rows == 0 || room / row_bytes >= rows;
}

}  // namespace qel::geosoft
