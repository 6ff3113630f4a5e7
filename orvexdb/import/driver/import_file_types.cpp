#include "import/driver/import_file_types.h"

#include <array>

namespace orvex::import {

namespace {

struct CodeRange {
  int32_t first;
  int32_t last;
  FileTypeRoute route;
};

constexpr std::string_view kGeosoftFile = "Geosoft File";
constexpr std::string_view kElrecFile = "Elrec/Iris File";

// First match wins; the last rows of each band cover the codes the rows above leave.
constexpr std::array kRanges{
    CodeRange{3, 3, {ReaderRoute::Scintrex, InputOpening::Text, kGeosoftFile}},
    CodeRange{5, 5, {ReaderRoute::Zonge, InputOpening::Text, kGeosoftFile}},
    CodeRange{6, 6, {ReaderRoute::Scintrex, InputOpening::Text, kGeosoftFile}},
    CodeRange{7, 7, {ReaderRoute::Geoterrex, InputOpening::Text, kGeosoftFile}},
    CodeRange{8, 8, {ReaderRoute::ZongeAvg, InputOpening::Text, kGeosoftFile}},
    CodeRange{0, 99, {ReaderRoute::ColumnFile, InputOpening::Text, kGeosoftFile}},
    CodeRange{100, 100, {ReaderRoute::UbcData, InputOpening::Text, "IP2D OBS File"}},
    CodeRange{101, 101, {ReaderRoute::UbcData, InputOpening::Text, "IP2D PRE File"}},
    CodeRange{103, 103, {ReaderRoute::UbcData, InputOpening::Text, "IP3D OBS File"}},
    CodeRange{104, 104, {ReaderRoute::UbcData, InputOpening::Text, "IP3D PRE File"}},
    CodeRange{106, 106, {ReaderRoute::InversionResults, InputOpening::Text, "RESINV2D File"}},
    CodeRange{107, 107, {ReaderRoute::InversionResults, InputOpening::Text, "RESINV3D File"}},
    CodeRange{100, 199, {ReaderRoute::UbcData, InputOpening::Text, kGeosoftFile}},
    CodeRange{200, 204, {ReaderRoute::Elrec, InputOpening::Text, kElrecFile}},
    CodeRange{210, 210, {ReaderRoute::Elrec, InputOpening::Text, kElrecFile}},
    CodeRange{205, 299, {ReaderRoute::Elrec, InputOpening::Binary, kElrecFile}},
    CodeRange{300,
              INT32_MAX,
              {ReaderRoute::GeosoftDatabase, InputOpening::None, "Geosoft Database File"}},
};

}  // namespace

FileTypeRoute file_type_route(int32_t code) {
  for (const CodeRange& r : kRanges)
    if (code >= r.first && code <= r.last) return r.route;
  return {};
}

bool is_preset_inversion_type(int32_t code) { return code >= 100 && code <= 107; }

}  // namespace orvex::import
