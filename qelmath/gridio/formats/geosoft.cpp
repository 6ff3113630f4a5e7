// Geosoft binary grids (512-byte header) and the variant written as big-endian
// records framed by their lengths.
#include <cmath>
#include <cstring>
#include <utility>

#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

namespace {

// The variant written as big-endian records framed by their lengths.
constexpr int32_t kRecordVariant = 1;

bool columns_first(int32_t sense) { return sense == -1 || sense == 2 || sense == -3 || sense == 4; }

// A statistics field of an integer grid: an integer of the element size at the start
// of the 4-byte field, as the grid's own cells are stored.
int64_t integer_stat(const unsigned char* p, int size, bool is_signed) {
  switch (size) {
    case 1:
      return is_signed ? int64_t{static_cast<int8_t>(p[0])} : int64_t{p[0]};
    case 2: {
      const int16_t v = le_i16(p);
      return is_signed ? int64_t{v} : int64_t{static_cast<uint16_t>(v)};
    }
    default: {
      const int32_t v = le_i32(p);
      return is_signed ? int64_t{v} : int64_t{static_cast<uint32_t>(v)};
    }
  }
}

int parse_records(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[36];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  for (int k = 0; k < 6; ++k) dh[dh::X0 + k] = be_r4(b + 4 + 4 * k);
  dh[dh::DUMMY] = dh[dh::ZMIN] = dh[dh::ZMAX] = be_r4(b + 28);
  ih[ih::DATA_OFFSET] = 36;
  ih[ih::ELEMENT_SIZE] = -4;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  ih[ih::PREFIX] = ih[ih::SUFFIX] = 4;
  // Rounded, not truncated: the single-real extent can fall just short of a whole
  // number of cells, and a lost column would shift every row behind it.
  ih[ih::NX] = int_part(std::nearbyint((dh[dh::X1] - dh[dh::X0]) / dh[dh::DX] + 1));
  ih[ih::NY] = int_part(std::nearbyint((dh[dh::Y1] - dh[dh::Y0]) / dh[dh::DY] + 1));
  return 0;
}

}  // namespace

int parse_geosoft_header(HeaderSource& src, GridHeader& h) {
  if (src.variant == kRecordVariant) return parse_records(src, h);
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[512];
  if (!src.bin->read_at(0, b, 192)) return hs::kCannotOpen;

  const int32_t sf = le_i32(b + 4), ne = le_i32(b + 8), nv = le_i32(b + 12), kx = le_i32(b + 16);
  const int32_t size = b[0];
  ih[ih::DATA_OFFSET] = 512;
  ih[ih::ELEMENT_SIZE] = b[1] != 0 ? -size : size;  // negative: compressed
  ih[ih::NUMBER_TYPE] = sf;
  ih[ih::SENSE] = kx;
  const bool swap = columns_first(kx);
  ih[ih::NX] = swap ? nv : ne;
  ih[ih::NY] = swap ? ne : nv;

  const double de = le_r8(b + 20), dv = le_r8(b + 28);
  const double zbase = le_r8(b + 60), zmult = le_r8(b + 68);
  dh[dh::DX] = swap ? dv : de;
  dh[dh::DY] = swap ? de : dv;
  dh[dh::X0] = le_r8(b + 36);
  dh[dh::Y0] = le_r8(b + 44);
  // Counts straight from the file may be anything: the extent is worked in doubles.
  dh[dh::X1] = dh[dh::X0] + (static_cast<double>(ih[ih::NX]) - 1) * dh[dh::DX];
  dh[dh::Y1] = dh[dh::Y0] + (static_cast<double>(ih[ih::NY]) - 1) * dh[dh::DY];
  dh[dh::BASE] = zbase;
  dh[dh::MULT] = zmult;

  const bool is_signed = sf == 1;
  std::optional<double> int_dummy;
  if (sf == 2) {
    dh[dh::DUMMY] = -1.0E32;
  } else if (size == 4) {
    dh[dh::DUMMY] = is_signed ? -2147483647.0 : 4294967295.0;
    int_dummy = -2147483647.0;
  } else if (size == 2) {
    dh[dh::DUMMY] = is_signed ? -32767.0 : 65535.0;
    int_dummy = -32767.0;
  } else if (size == 1) {
    dh[dh::DUMMY] = is_signed ? -127.0 : 255.0;
    int_dummy = -127.0;
  }
  ih[ih::BAND] = le_i32(b + 184);

  const unsigned char* st = b + 160;
  const unsigned char no_stats[4] = {0x00, 0x80, 0xFF, 0xFF};
  bool known = std::memcmp(st, no_stats, 4) != 0;
  double stats[4] = {0, 0, 0, 0};
  if (known && sf == 2) {
    for (int k = 0; k < 4; ++k) stats[k] = le_r4(st + 4 * k);
    if (!std::isfinite(stats[0]) || stats[0] < -1.0E30) known = false;
  } else if (known) {
    // Integer grids keep their statistics as stored cells of the grid's own size
    // (a 2-byte grid in the first two bytes of each field).
    const int width = (size == 1 || size == 2) ? size : 4;
    if (int_dummy && static_cast<double>(integer_stat(st, width, true)) == *int_dummy)
      known = false;
    for (int k = 0; k < 4; ++k)
      stats[k] = static_cast<double>(integer_stat(st + 4 * k, width, is_signed));
  }
  for (int k = 0; k < 4; ++k) dh[dh::ZMIN + k] = known ? stats[k] / zmult + zbase : dh[dh::DUMMY];
  return 0;
}

namespace {

// An element size of 1, 2, 4 or 8, a compression flag of 0 or 4 and a storage type
// up to 3; or the length words that frame the big-endian records.
bool probe(std::span<const unsigned char> bytes, HeaderSource& src, GridHeader&) {
  const unsigned char* b = bytes.data();
  const size_t n = bytes.size();
  if (n >= 8 && (b[0] == 1 || b[0] == 2 || b[0] == 4 || b[0] == 8) && (b[1] == 0 || b[1] == 4) &&
      static_cast<uint32_t>(le_i32(b + 4)) <= 3)
    return true;
  if (n >= 36 && le_i16(b) == 0 && le_i16(b + 32) == 0 && le_i16(b + 2) == 7168 &&
      le_i16(b + 34) == 7168) {
    src.variant = kRecordVariant;
    return true;
  }
  return false;
}

// A negative element size after the 512-byte header marks compressed blocks.
bool compressed(const Ihdr& ih) { return ih[ih::DATA_OFFSET] == 512 && ih[ih::ELEMENT_SIZE] < 0; }

}  // namespace

const GridDriver geosoft_driver{
    .format = {GRID_FORMAT_GEOSOFT, "Geosoft binary", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_geosoft_header,
    .probe = probe,
    .loose_probe = true,
    .cells = {.store = always_store<CellStore::Binary>,
              .compressed = compressed,
              .layout = framed_vectors,
              .read = read_binary_cells},
};

}  // namespace qel::gridio
