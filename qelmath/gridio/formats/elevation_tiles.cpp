// Elevation tiles whose position is in the file name (SRTM ".hgt", Geodysy) or in the
// first record of the file (DTED ".dt1", ".dt2"): SRTM-3, SRTM-1 and Geodysy share the
// reading of the position from the name.
#include <algorithm>
#include <cmath>

#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

namespace {

constexpr int kNoPosition = -2020;

struct NamePosition {
  double lat = 0, lon = 0;
};

// "N45E006": hemisphere letter, latitude, "E" (or else "W"), longitude.
std::optional<NamePosition> position_from_name(const std::string& name, bool upper_case) {
  std::string s(base_name(name));
  if (size_t dot = s.rfind('.'); dot != std::string::npos) s.resize(dot);
  if (upper_case) {
    s = upper(s);
    std::replace(s.begin(), s.end(), '_', ' ');
  }
  if (s.size() < 2) return std::nullopt;
  const char hemisphere = s[0];
  const std::string rest = s.substr(1);
  size_t sep = rest.find('E');
  if (sep == std::string::npos) sep = rest.find('W');
  if (sep == std::string::npos) return std::nullopt;
  const std::string lat_text = rest.substr(0, sep), lon_text = rest.substr(sep + 1);
  auto lat_words = words(lat_text);
  auto lon_words = words(lon_text);
  if (lat_words.empty() || lon_words.empty()) return std::nullopt;
  auto lat = parse_real(lat_words[0]);
  auto lon = parse_real(lon_words[0]);
  if (!lat || !lon) return std::nullopt;
  NamePosition p;
  p.lat = hemisphere == 'S' ? -*lat : *lat;
  p.lon = rest[sep] == 'W' ? -*lon : *lon;
  return p;
}

// A one-degree tile: far corners and cell sizes from the south-west corner.
void one_degree(GridHeader& h) {
  auto& dh = h.dhdr;
  dh[dh::X1] = dh[dh::X0] + 1;
  dh[dh::Y1] = dh[dh::Y0] + 1;
  dh[dh::DX] = 1.0 / (h.ihdr[ih::NX] - 1);
  dh[dh::DY] = 1.0 / (h.ihdr[ih::NY] - 1);
}

// "DDDMMSS" of a DTED record: degrees, minutes and seconds.
std::optional<double> dted_angle(std::string_view field) {
  if (field.size() != 7) return std::nullopt;
  for (char c : field)
    if (c < '0' || c > '9') return std::nullopt;
  auto num = [&](size_t at, size_t n) { return *parse_int(field.substr(at, n)); };
  return num(0, 3) + num(3, 2) / 60.0 + num(5, 2) / 3600.0;
}

int parse_dted(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[56];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  std::string_view rec(reinterpret_cast<const char*>(b), sizeof b);
  auto lon = dted_angle(rec.substr(4, 7));
  auto lat = dted_angle(rec.substr(12, 7));
  auto nx = parse_int(rec.substr(47, 4));
  auto ny = parse_int(rec.substr(51, 4));
  if (!lon || !lat || !nx || !ny || *nx < 2 || *ny < 2) return kNoPosition;
  dh[dh::X0] = rec[11] == 'W' ? -*lon : *lon;
  dh[dh::Y0] = rec[19] == 'S' ? -*lat : *lat;
  ih[ih::NX] = *nx;
  ih[ih::NY] = *ny;
  ih[ih::ELEMENT_SIZE] = -2;
  ih[ih::SENSE] = -1;
  // Elevations are stored as sign and magnitude; the null 0xFFFF reads as -32767.
  ih[ih::NUMBER_TYPE] = kSignedMagnitude;
  dh[dh::DUMMY] = decode_signed_magnitude16(0xFFFF);
  one_degree(h);
  return 0;
}

}  // namespace

int parse_tile_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  if (ih[ih::DATA_OFFSET] != 0) return parse_dted(src, h);
  ih[ih::NX] = ih[ih::NY] = ih[ih::FORMAT] == GRID_FORMAT_SRTM3 ? 1201 : 3601;
  ih[ih::ELEMENT_SIZE] = -2;
  ih[ih::SENSE] = -2;
  ih[ih::NUMBER_TYPE] = 1;
  dh[dh::DUMMY] = -32768;
  auto pos = position_from_name(src.name, true);
  if (!pos) return kNoPosition;
  dh[dh::X0] = pos->lon;
  dh[dh::Y0] = pos->lat;
  one_degree(h);
  return 0;
}

int parse_geodysy_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::SENSE] = -1;
  auto pos = position_from_name(src.name, false);
  if (!pos) return kNoPosition;
  dh[dh::X0] = pos->lon;
  dh[dh::Y0] = pos->lat;
  dh[dh::DX] = dh[dh::DY] = 0.002;
  dh[dh::X1] = dh[dh::X0] + 5;
  dh[dh::Y1] = dh[dh::Y0] + 5;
  dh[dh::DUMMY] = ih[ih::ELEMENT_SIZE] == -2 ? -32768.0 : -2147483648.0;
  return 0;
}

namespace {

// ".hgt" tiles are told apart by their size; DTED ".dt1" and ".dt2" by the name and
// their fixed record layout.
int32_t srtm_extension(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  const std::string& e = src.ext;
  if (e == ".HGT") {
    const int n = static_cast<int>(std::sqrt(static_cast<float>(src.size) * 0.5f));
    ih[ih::DATA_OFFSET] = 0;
    if (n == 1201) return GRID_FORMAT_SRTM3;
    if (n == 3601) return GRID_FORMAT_SRTM1;
    return hs::kUnknown;
  }
  if (e == ".DT1" || e == ".DT2") {
    ih[ih::DATA_OFFSET] = 3428;
    ih[ih::PREFIX] = 8;
    ih[ih::SUFFIX] = 4;
    return e == ".DT1" ? GRID_FORMAT_SRTM3 : GRID_FORMAT_SRTM1;
  }
  return 0;
}

// A ".hgt" tile is read from its name and size alone; DTED from its first record.
HeaderFile srtm_header_file(const GridHeader& h) {
  return h.ihdr[ih::DATA_OFFSET] == 0 ? HeaderFile::None : HeaderFile::Binary;
}

// The extension names the quantity: 4-byte ".ga", ".ha", 2-byte ".dg", ".xi", ".eta".
int32_t geodysy_extension(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  const std::string& e = src.ext;
  auto begins = [&](const char* s) { return e.rfind(s, 0) == 0; };
  if (!(begins(".GA") || begins(".HA") || begins(".DG") || begins(".XI") || begins(".ETA")))
    return 0;
  ih[ih::ELEMENT_SIZE] = (begins(".GA") || begins(".HA")) ? -4 : -2;
  ih[ih::NUMBER_TYPE] = 1;
  ih[ih::NX] = 2500;
  ih[ih::NY] = 2500;
  return GRID_FORMAT_GEODYSY;
}

constexpr CellFormat kTileCells{
    .store = always_store<CellStore::Binary>, .layout = framed_vectors, .read = read_binary_cells};

}  // namespace

const GridDriver srtm3_driver{
    .format = {GRID_FORMAT_SRTM3, "SRTM-3", "*.hgt;*.dt1;*.dt2"},
    .header_file = srtm_header_file,
    .parse = parse_tile_header,
    .extension = srtm_extension,
    .cells = kTileCells,
};

const GridDriver srtm1_driver{
    .format = {GRID_FORMAT_SRTM1, "SRTM-1", "*.hgt;*.dt1;*.dt2"},
    .header_file = srtm_header_file,
    .parse = parse_tile_header,
    .extension = srtm_extension,
    .cells = kTileCells,
};

const GridDriver geodysy_driver{
    .format = {GRID_FORMAT_GEODYSY, "Geodysy binary", "*.ga;*.ha;*.dg;*.xi;*.eta"},
    .header_file = always<HeaderFile::None>,
    .parse = parse_geodysy_header,
    .extension = geodysy_extension,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
