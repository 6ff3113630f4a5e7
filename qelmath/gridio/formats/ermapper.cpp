// ER Mapper ".ers" headers: keyword = value lines in nested blocks.
#include <cmath>

#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

namespace {

bool has(const std::string& line, const char* key) { return line.find(key) != std::string::npos; }

// The text after the first "=", or from the given 1-based column when there is none.
std::string value_of(const std::string& line, size_t column) {
  size_t eq = line.find('=');
  if (eq != std::string::npos) return std::string(trim(line.substr(eq + 1)));
  if (column > line.size()) return {};
  return std::string(trim(line.substr(column - 1)));
}

// Datum and projection names, with or without their quotes.
std::string quoted_or_value(const std::string& line, size_t column) {
  size_t q = line.find('"');
  std::string t;
  if (q != std::string::npos) {
    t = std::string(trim(line.substr(q + 1)));
    if (!t.empty()) t.pop_back();
    t = std::string(trim(t));
  } else {
    t = value_of(line, column);
  }
  return upper(t.substr(0, 80));
}

// Degrees, or degrees:minutes:seconds.
std::optional<double> angle(const std::string& value) {
  double part[3] = {0, 0, 0};
  size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    size_t colon = value.find(':', start);
    std::string_view field = std::string_view(value).substr(
        start, colon == std::string::npos ? std::string::npos : colon - start);
    auto v = parse_real(field);
    if (!v) return std::nullopt;
    part[k] = *v;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  const double frac = (part[1] + part[2] / 60.0) / 60.0;
  // "-0:30:00" lies west or south of zero: the sign is the degrees' own, -0 included.
  return std::signbit(part[0]) ? part[0] - frac : part[0] + frac;
}

void default_band_names(GridHeader& h, int32_t bands) {
  for (int32_t b = 1; b <= bands && b + 1 <= kHeaderTextLines; ++b)
    h.text[b] = b <= 9 ? "Band  " + std::to_string(b) : "Band 1" + std::to_string(b - 10);
}

}  // namespace

int parse_ermapper_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  double reg_x = 0, reg_y = 0;
  bool registration = false, geographic = false, msb = false, skipping = false;
  std::string datum, projection;
  int counted = 0, band_block = 0;

  std::string raw;
  while (src.text->next(raw)) {
    const std::string line = normalise(raw);
    if (skipping) {
      if (has(line, "WARPCONTROL END") || has(line, "REGIONINFO END")) skipping = false;
      continue;
    }
    if (has(line, "HEADEROFFSET")) {
      if (auto v = parse_int(value_of(line, 14))) ih[ih::DATA_OFFSET] = *v;
    } else if (has(line, "COORDINATETYPE")) {
      std::string v = value_of(line, 15);
      if (has(v, "LATLONG") || has(v, "LL")) geographic = true;
    } else if (has(line, "NULLCELLVALUE")) {
      std::string v = value_of(line, 15);
      if (has(v, "E+75")) {
        dh[dh::DUMMY] = -1.0E32;
      } else if (auto d = parse_real(v)) {
        dh[dh::DUMMY] = *d < -1.0E32 ? -1.0E32 : *d;
      }
      ++counted;
    } else if (has(line, "CELLTYPE")) {
      std::string v = value_of(line, 10);
      int size = 0;
      if (has(v, "8BYTEREAL")) {
        ih[ih::ELEMENT_SIZE] = 8;
        ih[ih::NUMBER_TYPE] = 2;
      } else if (has(v, "8BITINTEGER")) {
        size = 1;
      } else if (has(v, "16BITINTEGER")) {
        size = 2;
      } else if (has(v, "INTEGER")) {
        size = 4;
      } else {
        ih[ih::NUMBER_TYPE] = 2;
      }
      if (size > 0) {
        ih[ih::ELEMENT_SIZE] = size;
        ih[ih::NUMBER_TYPE] = has(v, "UNSIGNED") ? 0 : 1;
      }
      ++counted;
    } else if (has(line, "BYTEORDER")) {
      msb = has(value_of(line, 12), "MSB");
    } else if (has(line, "XDIMENSION")) {
      if (auto v = parse_real(value_of(line, 12))) dh[dh::DX] = *v;
      ++counted;
    } else if (has(line, "YDIMENSION")) {
      if (auto v = parse_real(value_of(line, 12))) dh[dh::DY] = *v;
      ++counted;
    } else if (has(line, "NROFLINES")) {
      if (auto v = parse_int(value_of(line, 11))) ih[ih::NY] = *v;
      ++counted;
    } else if (has(line, "NROFCELLSPERLINE")) {
      if (auto v = parse_int(value_of(line, 17))) ih[ih::NX] = *v;
      ++counted;
    } else if (has(line, "DATUM")) {
      datum = quoted_or_value(line, 8);
    } else if (!has(line, "PROJECTION")) {
      if (has(line, "EASTINGS") || has(line, "METERSX")) {
        if (auto v = parse_real(value_of(line, 10))) dh[dh::X0] = *v;
        ++counted;
      } else if (has(line, "NORTHINGS") || has(line, "METERSY")) {
        if (auto v = parse_real(value_of(line, 10))) dh[dh::Y0] = *v;
        ++counted;
      } else if (geographic && (has(line, "LONGITUDE") || has(line, "LATITUDE"))) {
        if (auto v = angle(value_of(line, 10))) dh[has(line, "LONGITUDE") ? dh::X0 : dh::Y0] = *v;
        ++counted;
      } else if (has(line, "ORIGINCELLX") || has(line, "REGISTRATIONCELLX")) {
        if (auto v = parse_real(value_of(line, 12))) reg_x = *v;
        registration = true;
      } else if (has(line, "ORIGINCELLY") || has(line, "REGISTRATIONCELLY")) {
        if (auto v = parse_real(value_of(line, 12))) reg_y = *v;
        registration = true;
      } else if (has(line, "NROFBANDS")) {
        if (auto v = parse_int(value_of(line, 11))) {
          ih[ih::BANDS] = *v;
          default_band_names(h, *v);
        }
      } else if (has(line, "BANDID") && has(line, "BEGIN")) {
        std::string next;
        if (!src.text->next(next) || trim(next).empty()) break;
        std::string v(trim(value_of(normalise(next), 11)));
        ++band_block;
        if (band_block + 1 <= kHeaderTextLines)
          h.text[band_block] = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
      } else if (has(line, "WARPCONTROL BEGIN") || has(line, "REGIONINFO BEGIN")) {
        skipping = true;
      }
    } else {
      projection = quoted_or_value(line, 13);
    }
    if (has(line, "DATASETHEADER END")) break;
  }

  if (counted < 7) return -2005;
  // Without a registration cell the coordinates belong to the top-left corner. (Raw
  // headers used to keep a marker value here, which threw the grid far off.)
  if (!registration) reg_x = reg_y = 0;
  ih[ih::SENSE] = -2;
  dh[dh::Y0] -= (ih[ih::NY] - 0.5 - reg_y) * dh[dh::DY];
  dh[dh::X0] -= (reg_x - 0.5) * dh[dh::DX];
  dh[dh::X1] = dh[dh::X0] + (ih[ih::NX] - 1) * dh[dh::DX];
  dh[dh::Y1] = dh[dh::Y0] + (ih[ih::NY] - 1) * dh[dh::DY];
  // The null value is kept as stored: cells are compared with it unscaled.
  if (msb) ih[ih::ELEMENT_SIZE] = -ih[ih::ELEMENT_SIZE];
  if (!trim(datum).empty() && !trim(projection).empty())
    h.text[0] = std::string(trim(datum)) + "/" + std::string(trim(projection));
  return 0;
}

namespace {

int32_t by_extension(HeaderSource& src, GridHeader&) {
  return src.ext == ".ERS" ? GRID_FORMAT_ERMAPPER : 0;
}

// The data file beside the header: the header's name without extension, else that
// base with ".erm", else with ".dat".
std::optional<std::filesystem::path> data_file(const std::string& header) {
  const size_t slash = header.find_last_of("/\\");
  const size_t dot = header.find_last_of('.');
  const std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                               ? header.substr(0, dot)
                               : header;
  for (const char* ext : {"", ".erm", ".dat"})
    if (auto p = find_side_file(to_path(base + ext))) return p;
  return std::nullopt;
}

// Bands are stored line after line, the header offset includes any line prefix, and
// the values are delivered as stored: west to east, without base or multiplier.
void layout(const Ihdr& ih, CellLayout& L) {
  L.first = ih[ih::DATA_OFFSET];
  L.stride = L.raw_bytes;
  L.interleave = ih[ih::BANDS];
  L.band = ih[ih::BAND] - 1;
  if (!L.columns) L.east_first = false;
  L.scaled = false;
}

}  // namespace

const GridDriver ermapper_driver{
    .format = {GRID_FORMAT_ERMAPPER, "Ermapper", "*.ers"},
    .header_file = always<HeaderFile::Text>,
    .parse = parse_ermapper_header,
    .extension = by_extension,
    .cells = {.store = always_store<CellStore::Binary>,
              .data_file = data_file,
              .layout = layout,
              .read = read_binary_cells},
};

}  // namespace qel::gridio
