// ZMap grids: comma-separated header fields between two lines beginning "@".
#include <algorithm>
#include <cmath>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

namespace {

// Walks the comma-separated fields of one line.
struct Fields {
  std::string_view rest;
  // The text up to the next comma; nullopt when there is no comma or, with
  // `not_first`, when the comma stands in the first column of the line.
  std::optional<std::string_view> next(bool not_first = false) {
    size_t c = rest.find(',');
    if (c == std::string_view::npos || (not_first && c == 0)) return std::nullopt;
    std::string_view f = rest.substr(0, c);
    rest.remove_prefix(c + 1);
    return f;
  }
};

}  // namespace

int parse_zmap_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = 2;
  ih[ih::NUMBER_TYPE] = 2;
  ih[ih::NX] = ih[ih::NY] = 0;

  std::string line;
  int32_t counted = 0;
  for (;;) {
    if (!src.text->next(line) || line.empty()) return -2001;
    ++counted;
    if (line[0] != '!' && !trim(line).empty()) break;
  }
  if (line[0] != '@') return -2002;
  Fields f{line};
  if (!f.next()) return -2003;
  if (normalise(f.rest).rfind("GRID", 0) != 0) return -2004;
  if (!f.next()) return -2005;
  auto per_line = parse_int(f.rest);
  if (!per_line) return -2005;
  ih[ih::PREFIX] = *per_line;

  if (!src.text->next(line) || line.empty()) return -2006;
  f = Fields{line};
  auto width = f.next(true);
  if (!width) return -2007;
  auto w = parse_int(*width);
  if (!w) return -2007;
  ih[ih::SUFFIX] = *w;
  auto null_value = f.next();
  if (!null_value) return -2008;
  if (trim(*null_value).empty()) {
    dh[dh::DUMMY] = -1.0E32;
  } else if (auto v = parse_real(*null_value)) {
    dh[dh::DUMMY] = *v;
  } else {
    return -2008;
  }
  auto null_text = f.next();
  if (!null_text) return -2009;
  h.text[0] = std::string(trim(*null_text));
  if (!f.next()) return -2010;
  auto start = parse_int(f.rest);
  ih[ih::ZMAP_START] = start ? *start : 0;

  if (!src.text->next(line) || line.empty()) return -2011;
  f = Fields{line};
  auto rows = f.next(true);
  if (!rows || !parse_int(*rows)) return -2012;
  ih[ih::NY] = *parse_int(*rows);
  auto cols = f.next();
  if (!cols || !parse_int(*cols)) return -2013;
  ih[ih::NX] = *parse_int(*cols);
  const int order[3] = {dh::X0, dh::X1, dh::Y0};
  for (int k = 0; k < 3; ++k) {
    auto v = f.next();
    auto d = v ? parse_real(*v) : std::nullopt;
    if (!d) return -2014 - k;
    dh[order[k]] = *d;
  }
  auto last = f.next();
  auto y1 = parse_real(last ? *last : f.rest);
  if (!y1) return -2017;
  dh[dh::Y1] = *y1;

  if (!src.text->next(line)) return -2018;  // read and not used
  if (!src.text->next(line) || line.empty()) return -2018;
  if (line[0] != '@') return -2119;

  if (ih[ih::NX] < 1 || ih[ih::NY] < 1) return -2020;
  dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (ih[ih::NX] - 1);
  dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (ih[ih::NY] - 1);
  // A single column or row has no spacing: the division gives no finite size.
  if (!(dh[dh::DX] > 0) || !(dh[dh::DY] > 0) || dh[dh::DX] == HUGE_VAL || dh[dh::DY] == HUGE_VAL)
    return -2021;
  if (ih[ih::PREFIX] < 1) return -2022;
  ih[ih::DATA_OFFSET] = counted + 4;
  for (int k = dh::ZMIN; k <= dh::STDDEV; ++k) dh[k] = dh[dh::DUMMY];
  return 0;
}

namespace {

bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  if (gmt_shaped(b) || b.empty() || (b[0] != '!' && b[0] != '@')) return false;
  std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
  return s.find('@') != std::string_view::npos && s.find("GRID") != std::string_view::npos;
}

// The header ends with its IHDR(4)-th line, which begins "@".
int32_t skip_header(TextGridReader& reader, const Ihdr& ih) {
  constexpr int32_t kNoHeader = -1001;
  const int64_t header_lines = ih[ih::DATA_OFFSET];
  if (header_lines < 1) return kNoHeader;
  std::string line;
  for (int64_t i = 0; i < header_lines; ++i)
    if (!reader.lines().next(line)) return kNoHeader;
  return line.empty() || line[0] != '@' ? kNoHeader : 0;
}

int32_t read_cells(CellSource& src, int32_t k, std::span<float> out) {
  const Dhdr& dh = *src.dh;
  if (int32_t rc = src.text.read_zmap_column(*src.ih, dh, out, k); rc != 0) return rc;
  if (src.layout.stored_reversed()) std::reverse(out.begin(), out.end());
  map_dummies(out, dh[dh::DUMMY]);
  scale_cells(out, dh[dh::BASE], dh[dh::MULT]);
  return 0;
}

}  // namespace

const GridDriver zmap_driver{
    .format = {GRID_FORMAT_ZMAP, "ZMap", "*.dat"},
    .header_file = always<HeaderFile::Text>,
    .parse = parse_zmap_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Text>,
              .skip_header = skip_header,
              .read = read_cells},
};

}  // namespace qel::gridio
