// GXF headers: "#KEYWORD" lines, each followed by a line that holds its value.
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/dummy_values.h"
#include "gridio/formats/grid_driver.h"
#include "gridio/text/text_grid_readers.h"

namespace qel::gridio {

namespace {

enum class Key {
  Title,
  Points,
  Rows,
  PtSep,
  RwSep,
  Rot,
  Sense,
  Unit,
  GType,
  XOr,
  YOr,
  ZMin,
  ZMax,
  Transf,
  Dummy,
  Grid,
  None
};

struct GxfKey {
  const char* word;
  Key key;
  int status;  // when the value line cannot be read
};

// Tested in this order; the first word found anywhere in the line decides.
constexpr GxfKey kKeys[] = {
    {"TITLE", Key::Title, -2006}, {"POINTS", Key::Points, -2701}, {"ROWS", Key::Rows, -2702},
    {"PTSEP", Key::PtSep, -2703}, {"RWSEP", Key::RwSep, -2704},   {"ROT", Key::Rot, -2705},
    {"SENSE", Key::Sense, -2706}, {"UNIT", Key::Unit, -2006},     {"GTYPE", Key::GType, -2707},
    {"XOR", Key::XOr, -2708},     {"YOR", Key::YOr, -2709},       {"ZMIN", Key::ZMin, -2710},
    {"ZMAX", Key::ZMax, -2711},   {"TRANSF", Key::Transf, -2712}, {"DUMMY", Key::Dummy, -2713},
    {"#GRID", Key::Grid, 0},
};

}  // namespace

int parse_gxf_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  dh[dh::X0] = 0;
  dh[dh::Y0] = 0;
  dh[dh::DX] = dh[dh::DY] = 1.0;
  dh[dh::DUMMY] = -1.0E32;
  dh[dh::BASE] = 0;
  dh[dh::MULT] = 1.0;
  ih[ih::ELEMENT_SIZE] = 0;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;

  std::string raw;
  for (;;) {
    if (!src.text->next(raw)) return -2006;
    if (trim(raw).empty()) continue;
    const std::string line = normalise(raw);
    const GxfKey* found = nullptr;
    for (const auto& k : kKeys)
      if (line.find(k.word) != std::string::npos) {
        found = &k;
        break;
      }
    if (found == nullptr) continue;
    if (found->key == Key::Grid) break;

    std::string value;
    if (!src.text->next(value)) return found->status;
    if (found->key == Key::Title || found->key == Key::Unit) continue;
    auto w = words(value, true);
    auto first = w.empty() ? std::nullopt : parse_real(w[0]);
    if (!first) return found->status;
    const double v = *first;
    auto whole = [&](int32_t& slot) {
      if (v != std::floor(v) || std::fabs(v) > 2147483647.0) return false;
      slot = static_cast<int32_t>(v);
      return true;
    };
    switch (found->key) {
      case Key::Points:
        if (!whole(ih[ih::NX])) return found->status;
        break;
      case Key::Rows:
        if (!whole(ih[ih::NY])) return found->status;
        break;
      case Key::PtSep:
        dh[dh::DX] = v;
        break;
      case Key::RwSep:
        dh[dh::DY] = v;
        break;
      case Key::Rot:
        dh[dh::ROTATION] = v;
        break;
      case Key::Sense:
        if (!whole(ih[ih::SENSE])) return found->status;
        break;
      case Key::GType:
        // A wider compressed value than any 64-bit number holds is no grid to decode.
        if (!whole(ih[ih::ELEMENT_SIZE]) || ih[ih::ELEMENT_SIZE] > kGxfMaxCompressedWidth)
          return found->status;
        if (ih[ih::ELEMENT_SIZE] >= 1) ih[ih::NUMBER_TYPE] = 1;
        break;
      case Key::XOr:
        dh[dh::X0] = v;
        break;
      case Key::YOr:
        dh[dh::Y0] = v;
        break;
      case Key::ZMin:
        dh[dh::ZMIN] = v;
        break;
      case Key::ZMax:
        dh[dh::ZMAX] = v;
        break;
      case Key::Transf: {
        const float scale = static_cast<float>(v);
        auto offset = w.size() > 1 ? parse_real(w[1]) : std::optional<double>(0.0);
        if (scale == 0.0f || !offset) return found->status;
        dh[dh::MULT] = 1.0f / scale;
        dh[dh::BASE] = *offset;
        break;
      }
      case Key::Dummy:
        dh[dh::DUMMY] = v;
        break;
      default:
        break;
    }
  }

  if (ih[ih::SENSE] == -1 || ih[ih::SENSE] == 2) {
    std::swap(ih[ih::NX], ih[ih::NY]);
    std::swap(dh[dh::DX], dh[dh::DY]);
  }
  dh[dh::X1] = (ih[ih::NX] - 1) * dh[dh::DX] + dh[dh::X0];
  dh[dh::Y1] = (ih[ih::NY] - 1) * dh[dh::DY] + dh[dh::Y0];
  // Limits the file gave are stored values; unknown ones stay unknown.
  for (int k : {dh::ZMIN, dh::ZMAX})
    if (dh[k] > -1.0E30) dh[k] = dh[k] / dh[dh::MULT] + dh[dh::BASE];
  dh[dh::MEAN] = dh[dh::STDDEV] = dh[dh::DUMMY];
  return 0;
}

namespace {

int32_t by_extension(HeaderSource& src, GridHeader&) {
  return src.ext == ".GXF" ? GRID_FORMAT_GXF : 0;
}

bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return !b.empty() && b[0] == '#';
}

// The values follow the "#GRID" keyword line.
int32_t skip_header(TextGridReader& reader, const Ihdr&) {
  constexpr int32_t kNoGridKeyword = -27;
  return reader.skip_past_line_with("#GRID") ? 0 : kNoGridKeyword;
}

// IHDR(3) of 1 or more: compressed values of that many base-90 characters; otherwise
// plain numbers.
int32_t read_cells(CellSource& src, int32_t k, std::span<float> out) {
  const Ihdr& ih = *src.ih;
  const Dhdr& dh = *src.dh;
  if (ih[ih::ELEMENT_SIZE] < 1) return read_listed_cells(src, k, out);
  src.codes.resize(out.size());
  if (read_gxf_compressed_row(src.text.lines(), ih[ih::ELEMENT_SIZE], src.codes) != 0)
    return -1000 - k;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = src.codes[i] < 0 ? DUMMY_R4 : static_cast<float>(src.codes[i]);
  if (src.layout.stored_reversed()) std::reverse(out.begin(), out.end());
  if (src.layout.columns) map_dummies(out, dh[dh::DUMMY]);
  scale_cells(out, dh[dh::BASE], dh[dh::MULT]);
  return 0;
}

}  // namespace

const GridDriver gxf_driver{
    .format = {GRID_FORMAT_GXF, "GXF", "*.gxf"},
    .header_file = always<HeaderFile::Text>,
    .parse = parse_gxf_header,
    .extension = by_extension,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Text>,
              .skip_header = skip_header,
              .read = read_cells},
};

}  // namespace qel::gridio
