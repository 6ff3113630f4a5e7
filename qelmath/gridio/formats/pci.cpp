// PCI image files: fixed-width text fields in 512-byte blocks, band headers and a
// georeferencing segment found through the segment pointers.
#include <cstring>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

namespace {

constexpr int kUnreadable = -2007;
constexpr int kNoGeoSegment = -2008;
constexpr int kNotPolynomial = -2009;
constexpr int64_t kBlock = 512;

// A numeric field (1-based byte, width) of a text block: blank reads as 0.
std::optional<double> number(std::string_view block, size_t first, size_t width) {
  return parse_field(columns(block, first, first + width - 1));
}

}  // namespace

int parse_pci_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::ELEMENT_SIZE] = 2;
  ih[ih::SENSE] = 1;
  dh[dh::DUMMY] = 0;

  char block[kBlock];
  if (!src.bin->read_at(0, block, kBlock)) return kUnreadable;
  const std::string_view b1(block, kBlock);
  auto s = number(b1, 305, 16), hb = number(b1, 337, 16), d = number(b1, 353, 8);
  auto p = number(b1, 441, 16), q = number(b1, 457, 8);
  auto bands = number(b1, 377, 8), nx = number(b1, 385, 8), ny = number(b1, 393, 8);
  // The x size is read over 17 characters, into the first of the y size's field;
  // that character belongs to the x size only when it does not start the y size.
  const bool dy_starts_at_once = b1[424] != ' ';
  auto dx = number(b1, 409, dy_starts_at_once ? 16 : 17), dy = number(b1, 425, 16);
  if (!s || !hb || !d || !p || !q || !bands || !nx || !ny || !dx || !dy) return kUnreadable;
  const int64_t H = int_part(*hb), D = int_part(*d), P = int_part(*p), Q = int_part(*q);
  ih[ih::DATA_OFFSET] = int_part(*s * 1024);
  ih[ih::DATA_OFFSET] = trim(columns(b1, 353, 360)).empty() ? 512 : int_part((H + D - 1) * 512.0);
  const std::string interleave(trim(columns(b1, 361, 368)));
  if (interleave == "FILE")
    ih[ih::ELEMENT_SIZE] = 3;
  else if (interleave == "BAND")
    ih[ih::ELEMENT_SIZE] = 2;
  else if (interleave == "LINE")
    ih[ih::ELEMENT_SIZE] = 1;
  else if (interleave == "PIXEL")
    ih[ih::ELEMENT_SIZE] = 0;
  if (!trim(columns(b1, 457, 464)).empty()) ih[ih::DATA_OFFSET] = int_part((P + D - 1) * 512.0);
  ih[ih::BANDS] = int_part(*bands);
  ih[ih::NX] = int_part(*nx);
  ih[ih::NY] = int_part(*ny);
  dh[dh::DX] = *dx;
  dh[dh::DY] = *dy;

  // Band names: the first half of each band's 1024-byte header.
  if (H < 1) {
    h.text[1] = "Band  1";
  } else {
    for (int32_t b = 1; b <= ih[ih::BANDS] && b + 1 <= kHeaderTextLines; ++b) {
      char name[kBlock];
      if (!src.bin->read_at((H - 1) * kBlock + (b - 1) * 1024, name, kBlock)) return kUnreadable;
      h.text[b] = std::string(name, kBlock);
    }
  }

  if (P >= 1) {
    // Segment pointers: 32 bytes each, 16 to a block.
    int64_t seg_block = 0, seg_size = 0;
    bool found = false;
    char ptrs[kBlock];
    for (int64_t k = 0; k < Q * 16 - 1; ++k) {
      if (k % 16 == 0 && !src.bin->read_at((P - 1 + k / 16) * kBlock, ptrs, kBlock))
        return kUnreadable;
      std::string_view ptr(ptrs + (k % 16) * 32, 32);
      if (ptr.substr(0, 4) != "L150") continue;
      auto start = number(ptr, 13, 11), size = number(ptr, 24, 9);
      if (!start || !size) return kNoGeoSegment;
      seg_block = int_part(*start);
      seg_size = int_part(*size);
      found = true;
      break;
    }
    if (!found || seg_block < 1 || seg_size < 1) return kNoGeoSegment;

    // The segment's data follow its 1024-byte segment header.
    const int64_t at = seg_block * kBlock + kBlock;
    constexpr size_t kField = 26, kFields = 55, kHead = 212;
    std::string seg(kHead + 2 * kFields * kField, ' ');
    if (!src.bin->read_at(at, seg.data(), kHead)) return kUnreadable;
    if (seg.compare(0, 4, "POLY") != 0 || seg.compare(16, 3, "PIX") != 0) return kNotPolynomial;
    if (!src.bin->read_at(at + kHead, seg.data() + kHead, 2 * kFields * kField)) return kUnreadable;
    // The corner is kept in double precision: metre northings need more digits than a
    // single real holds.
    auto x = parse_field(std::string_view(seg).substr(kHead, kField));
    auto y = parse_field(std::string_view(seg).substr(kHead + kFields * kField, kField));
    if (!x || !y) return kUnreadable;
    dh[dh::X0] = *x;
    dh[dh::Y1] = *y;
    dh[dh::X1] = dh[dh::X0] + (ih[ih::NX] - 1) * dh[dh::DX];
    dh[dh::Y0] = dh[dh::Y1] - (ih[ih::NY] - 1) * dh[dh::DY];
  }
  for (int k = dh::ZMIN; k <= dh::STDDEV; ++k) dh[k] = dh[dh::DUMMY];
  return 0;
}

namespace {
int32_t by_extension(HeaderSource& src, GridHeader&) {
  return src.ext == ".PIX" ? GRID_FORMAT_PCI : 0;
}
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "PCIDSK  ");
}

// IHDR(3) of a PCI image holds its interleave code.
ImageInterleave interleave_of(const Ihdr& ih) {
  switch (ih[ih::ELEMENT_SIZE]) {
    case 0:
      return ImageInterleave::PixelPadded;
    case 1:
      return ImageInterleave::Line;
    case 2:
      return ImageInterleave::BandSequential;
    case 3:
      return ImageInterleave::FileInterleaved;
    default:
      return ImageInterleave::Pixel;
  }
}
}  // namespace

const GridDriver pci_driver{
    .format = {GRID_FORMAT_PCI, "PCI", "*.pix"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_pci_header,
    .extension = by_extension,
    .probe = probe,
    .image = true,
    .interleave = interleave_of,
};

}  // namespace qel::gridio
