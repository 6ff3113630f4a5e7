// $$BINARY$$ grids in two layouts: a 512-byte header of big-endian fields ("$$BGD"), and
// the little-endian records framed by their lengths that the grid viewer's Save Grid
// writes ("$$BINARY"), the binary twin of its $$GRID$$ text grid.
#include <array>
#include <cstring>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

namespace {

// The framed records ahead of the rows: their offsets and lengths.
constexpr std::array<std::pair<int64_t, int32_t>, 4> kRecords{
    {{0, 72}, {80, 44}, {132, 80}, {220, 52}}};
constexpr int64_t kRecordRowsStart = 280;
constexpr int32_t kRecordFrame = 4;

bool record_form(std::span<const unsigned char> b) {
  return b.size() >= 12 && le_i32(b.data()) == kRecords[0].second &&
         std::memcmp(b.data() + 4, "$$BINARY", 8) == 0;
}

// Each record begins and ends with its length; one that does not is no such file.
int parse_records(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[kRecordRowsStart];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  for (const auto& [at, length] : kRecords)
    if (le_i32(b + at) != length || le_i32(b + at + kRecordFrame + length) != length)
      return hs::kUnknown;
  ih[ih::NX] = le_i32(b + 12);
  ih[ih::NY] = le_i32(b + 16);
  // Record 2 gives the centres of the north-west and the south-east cells.
  dh[dh::X0] = le_r4(b + 104);
  dh[dh::Y1] = le_r4(b + 108);
  dh[dh::X1] = le_r4(b + 116);
  dh[dh::Y0] = le_r4(b + 120);
  dh[dh::DX] = le_r4(b + 224);
  dh[dh::DY] = le_r4(b + 228);
  dh[dh::ZMIN] = le_r4(b + 244);
  dh[dh::ZMAX] = le_r4(b + 248);
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = le_r4(b + 272);
  // One record per row from the north, each framed like the header's.
  ih[ih::DATA_OFFSET] = static_cast<int32_t>(kRecordRowsStart);
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = -2;
  ih[ih::NUMBER_TYPE] = 2;
  ih[ih::PREFIX] = ih[ih::SUFFIX] = kRecordFrame;
  return 0;
}

}  // namespace

int parse_bgd_header(HeaderSource& src, GridHeader& h) {
  unsigned char lead[12];
  if (!src.bin->read_at(0, lead, sizeof lead)) return hs::kCannotOpen;
  // Either layout may carry either name; its first bytes tell them apart.
  if (record_form(lead)) return parse_records(src, h);
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::DATA_OFFSET] = 512;
  ih[ih::ELEMENT_SIZE] = -4;
  ih[ih::SENSE] = -2;
  ih[ih::NUMBER_TYPE] = 2;
  unsigned char b[236];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  for (int k = 0; k < 4; ++k) dh[dh::X0 + k] = be_r4(b + 88 + 4 * k);
  const unsigned char* w = b + 112;
  ih[ih::NY] = be_i32(w);
  ih[ih::NX] = be_i32(w + 4);
  dh[dh::DX] = be_r4(w + 8);
  dh[dh::DY] = be_r4(w + 12);
  dh[dh::ZMIN] = be_r4(w + 32);
  dh[dh::ZMAX] = be_r4(w + 36);
  // The header gives the outer edges; the grid is described by its cell centres.
  dh[dh::X0] += dh[dh::DX] / 2;
  dh[dh::X1] -= dh[dh::DX] / 2;
  dh[dh::Y0] += dh[dh::DY] / 2;
  dh[dh::Y1] -= dh[dh::DY] / 2;
  dh[dh::ROTATION] = be_r4(b + 216);
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = be_r4(b + 232);
  return 0;
}

namespace {
int32_t by_extension(HeaderSource& src, GridHeader&) {
  return src.ext == ".BGD" ? GRID_FORMAT_BINARY_TEXT : 0;
}
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "$$BGD") || record_form(b);
}
}  // namespace

const GridDriver bgd_driver{
    .format = {GRID_FORMAT_BINARY_TEXT, "$$BINARY$$", "*.bgd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_bgd_header,
    .extension = by_extension,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>,
              .layout = framed_vectors,
              .read = read_binary_cells},
};

}  // namespace qel::gridio
