// $$GRID$$ text grids: a header of fixed-column fields on three lines plus comments.
#include <cmath>
#include <cstdlib>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

int parse_grid_text_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  std::string line;
  auto field = [&](size_t first, size_t last, double& out) {
    auto v = parse_field(columns(line, first, last));
    if (v) out = *v;
    return v.has_value();
  };
  auto int_field = [&](size_t first, size_t last, int32_t& out) {
    double v = 0;
    if (!field(first, last, v) || v != std::floor(v)) return false;
    out = int_part(v);
    return true;
  };

  if (!src.text->next(line)) return -2023;
  double unused = 0;
  if (!int_field(9, 12, ih[ih::NX]) || !int_field(13, 16, ih[ih::NY])) return -2023;
  for (size_t c = 17; c < 33; c += 4)
    if (!field(c, c + 3, unused)) return -2023;

  int32_t comments = 0;
  if (!src.text->next(line)) return -2024;
  if (!int_field(15, 18, ih[ih::ELEMENT_SIZE]) || !int_field(19, 22, comments) ||
      !field(41, 50, dh[dh::X0]) || !field(51, 60, dh[dh::Y1]) || !field(71, 80, dh[dh::X1]) ||
      !field(81, 90, dh[dh::Y0]))
    return -2024;

  for (int32_t k = 0; k < comments; ++k)
    if (!src.text->next(line)) return -2025;
  ih[ih::DATA_OFFSET] = comments + 3;

  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  if (!src.text->next(line)) return -2026;
  if (!field(1, 10, dh[dh::DX]) || !field(11, 20, dh[dh::DY]) || !field(31, 35, dh[dh::ROTATION]) ||
      !field(41, 50, dh[dh::ZMIN]) || !field(51, 60, dh[dh::ZMAX]) || !field(81, 90, unused))
    return -2026;

  // Corners that span whole cells are cell edges: move them to the cell centres.
  if (dh[dh::DX] > 0 && int_part((dh[dh::X1] - dh[dh::X0]) / dh[dh::DX]) == ih[ih::NX]) {
    dh[dh::X0] += dh[dh::DX] / 2;
    dh[dh::X1] -= dh[dh::DX] / 2;
    dh[dh::Y0] += dh[dh::DY] / 2;
    dh[dh::Y1] -= dh[dh::DY] / 2;
  }

  dh[dh::DUMMY] = -1.0E32;
  double levels = 0;
  switch (ih[ih::ELEMENT_SIZE]) {
    case 1:
      levels = 63;
      break;
    case 2:
      levels = 4000;
      break;
    case 3:
      levels = 250000;
      break;
    default:
      return -2027;
  }
  dh[dh::BASE] = dh[dh::ZMIN];
  dh[dh::MULT] = levels / (dh[dh::ZMAX] - dh[dh::ZMIN]);
  dh[dh::MEAN] = dh[dh::STDDEV] = dh[dh::DUMMY];
  return 0;
}

namespace {

bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "$$GRID$$");
}

// Each value is IHDR(3) characters of base 64 in rows laid out as IHDR(4) says.
int32_t read_cells(CellSource& src, int32_t k, std::span<float> out) {
  const Ihdr& ih = *src.ih;
  const Dhdr& dh = *src.dh;
  const int32_t w = std::abs(ih[ih::ELEMENT_SIZE]);
  if (read_dollar_grid_row(src.text.lines(), ih[ih::DATA_OFFSET], w, src.layout.length,
                           src.chars) != 0)
    return -1000 - k;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = decode_dollar_grid_value(std::string_view(src.chars).substr(i * w, w), dh[dh::BASE],
                                      dh[dh::MULT]);
  return 0;
}

}  // namespace

const GridDriver grid_text_driver{
    .format = {GRID_FORMAT_GRID_TEXT, "$$GRID$$", "*.grd"},
    .header_file = always<HeaderFile::Text>,
    .parse = parse_grid_text_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Text>,
              .skip_header = skip_counted_lines,
              .read = read_cells},
};

}  // namespace qel::gridio
