// ArcInfo ASCII grids and the ".hdr" beside binary FLT grids: "KEYWORD value" lines.
#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

int parse_arcinfo_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  const bool flt = ih[ih::FORMAT] == GRID_FORMAT_FLT;
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::NUMBER_TYPE] = flt ? 2 : 1;
  dh[dh::DUMMY] = 0;
  ih[ih::SENSE] = -2;
  std::optional<double> x_edge, y_edge;
  int32_t lines = 0;

  std::string raw, line;
  for (;;) {
    if (!src.text->next(raw)) return -2030;
    line = normalise(raw);
    if (line.empty()) {
      ++lines;
      continue;
    }
    auto w = words(line);
    const std::string_view value = w.size() > 1 ? w[1] : std::string_view();
    auto has = [&](const char* k) { return line.find(k) != std::string::npos; };
    const bool ends_header = !(has("NCOLS") || has("NROWS") || has("CELLSIZE") || has("XLLCEN") ||
                               has("YLLCEN") || has("XLLCOR") || has("YLLCOR") || has("NODATA"));
    if (ends_header) break;
    ++lines;
    auto real = parse_real(value);
    if (!real) return -2030;
    if (has("NCOLS") || has("NROWS")) {
      auto n = parse_int(value);
      if (!n) return -2030;
      ih[has("NCOLS") ? ih::NX : ih::NY] = *n;
    } else if (has("CELLSIZE")) {
      dh[dh::DX] = dh[dh::DY] = *real;
    } else if (has("XLLCEN")) {
      dh[dh::X0] = *real;
    } else if (has("YLLCEN")) {
      dh[dh::Y0] = *real;
    } else if (has("XLLCOR")) {
      x_edge = *real;
    } else if (has("YLLCOR")) {
      y_edge = *real;
    } else {
      dh[dh::DUMMY] = *real;
    }
  }

  if (x_edge) dh[dh::X0] = *x_edge + dh[dh::DX] / 2;
  if (y_edge) dh[dh::Y0] = *y_edge + dh[dh::DY] / 2;
  dh[dh::X1] = dh[dh::X0] + (ih[ih::NX] - 1) * dh[dh::DX];
  dh[dh::Y1] = dh[dh::Y0] + (ih[ih::NY] - 1) * dh[dh::DY];
  ih[ih::DATA_OFFSET] = flt ? 0 : lines;
  // FLT cells follow the byte order the header names.
  if (flt && line.rfind("BYTEORDER", 0) == 0 && line.find("MSB") != std::string::npos)
    ih[ih::ELEMENT_SIZE] = -4;
  return 0;
}

namespace {

// ".flt" presets the binary layout its ".hdr" does not give.
int32_t by_extension(HeaderSource& src, GridHeader& h) {
  if (src.ext == ".ARC" || src.ext == ".ASC") return GRID_FORMAT_ARCINFO;
  if (src.ext != ".FLT") return 0;
  h.ihdr[ih::DATA_OFFSET] = 0;
  h.ihdr[ih::ELEMENT_SIZE] = 4;
  h.ihdr[ih::NUMBER_TYPE] = 2;
  return GRID_FORMAT_FLT;
}

bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "ncols") || starts_with(b, "NCOLS");
}

}  // namespace

const GridDriver arcinfo_driver{
    .format = {GRID_FORMAT_ARCINFO, "ArcInfo", "*.arc;*.asc"},
    .header_file = always<HeaderFile::Text>,
    .parse = parse_arcinfo_header,
    .extension = by_extension,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Text>,
              .skip_header = skip_counted_lines,
              .read = read_listed_cells},
};

const GridDriver flt_driver{
    .format = {GRID_FORMAT_FLT, "FLT", "*.flt"},
    .header_file = always<HeaderFile::SideText>,
    .parse = parse_arcinfo_header,
    .extension = by_extension,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
