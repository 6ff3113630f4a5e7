// Surfer grids of version 6: the text form "DSAA" and the binary form "DSBB".
#include <cstring>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

namespace {

// The text form "DSAA" rather than the binary "DSBB".
constexpr int32_t kTextForm = 1;

constexpr int kSurferTextUnreadable = -2028;
// The blank value of Surfer grids, a single real.
constexpr float kSurferBlank = 1.70141E38f;

int parse_text(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  TextLines text;
  if (!text.open(src.path)) return kSurferTextUnreadable;
  std::string line;
  if (!text.next(line)) return kSurferTextUnreadable;  // the signature
  double v[8];
  for (int k = 0; k < 4; ++k) {
    if (!text.next(line)) return kSurferTextUnreadable;
    auto w = words(line, true);
    if (w.size() < 2) return kSurferTextUnreadable;
    auto a = parse_real(w[0]), b = parse_real(w[1]);
    if (!a || !b) return kSurferTextUnreadable;
    v[2 * k] = *a;
    v[2 * k + 1] = *b;
  }
  ih[ih::NX] = int_part(v[0]);
  ih[ih::NY] = int_part(v[1]);
  // One column or row gives no spacing to describe the grid with.
  if (ih[ih::NX] < 2 || ih[ih::NY] < 2) return kSurferTextUnreadable;
  dh[dh::X0] = v[2];
  dh[dh::X1] = v[3];
  dh[dh::Y0] = v[4];
  dh[dh::Y1] = v[5];
  dh[dh::ZMIN] = v[6];
  dh[dh::ZMAX] = v[7];
  ih[ih::DATA_OFFSET] = 5;
  ih[ih::ELEMENT_SIZE] = 1;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = kSurferBlank;
  dh[dh::BASE] = 0;
  dh[dh::MULT] = 1;
  dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (ih[ih::NX] - 1);
  dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (ih[ih::NY] - 1);
  return 0;
}

int parse_binary6(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[56];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  ih[ih::DATA_OFFSET] = 56;
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  ih[ih::NX] = le_i16(b + 4);
  ih[ih::NY] = le_i16(b + 6);
  for (int k = 0; k < 4; ++k) dh[dh::X0 + k] = le_r8(b + 8 + 8 * k);
  dh[dh::ZMIN] = le_r8(b + 40);
  dh[dh::ZMAX] = le_r8(b + 48);
  dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (ih[ih::NX] - 1);
  dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (ih[ih::NY] - 1);
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = kSurferBlank;
  return 0;
}

}  // namespace

int parse_surfer_header(HeaderSource& src, GridHeader& h) {
  if (src.variant == kTextForm) {
    src.bin->close();  // read again as text
    return parse_text(src, h);
  }
  return parse_binary6(src, h);
}

namespace {

bool probe(std::span<const unsigned char> b, HeaderSource& src, GridHeader&) {
  if (!starts_with(b, "DSAA") && !starts_with(b, "DSBB")) return false;
  src.variant = b[2] == 'A' ? kTextForm : 0;
  return true;
}

// The text form has 1 in IHDR(3); the binary form the size of its elements.
bool text_form(const Ihdr& ih) { return ih[ih::ELEMENT_SIZE] == 1; }

CellStore store(const Ihdr& ih) {
  if (text_form(ih)) return CellStore::Text;
  return ih[ih::ELEMENT_SIZE] >= 2 ? CellStore::Binary : CellStore::None;
}

// The text form's values follow its five header lines.
int32_t skip_header(TextGridReader& reader, const Ihdr&) {
  reader.skip_lines(5);
  return 0;
}

int32_t read_cells(CellSource& src, int32_t k, std::span<float> out) {
  return text_form(*src.ih) ? read_listed_cells(src, k, out) : read_binary_cells(src, k, out);
}

}  // namespace

const GridDriver surfer6_driver{
    .format = {GRID_FORMAT_SURFER6, "Surfer V6", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_surfer_header,
    .probe = probe,
    .cells = {.store = store, .skip_header = skip_header, .read = read_cells},
};

}  // namespace qel::gridio
