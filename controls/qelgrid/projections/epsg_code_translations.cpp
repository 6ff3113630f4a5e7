#include "qelgrid/projections/epsg_code_translations.h"

#include "base/text.h"
#include "text/null_text.h"

#include <array>
#include <span>
#include <utility>

namespace qelgrid::projections {

namespace {

struct CodePair {
  int32_t from;
  int32_t to;
};

int32_t look_up(std::span<const CodePair> table, int32_t code, int32_t none) {
  for (const CodePair& p : table)
    if (p.from == code) return p.to;
  return none;
}

constexpr CodePair kProjectionIndex[] = {
    {9807, 2}, {9808, 2}, {9824, 2}, {1051, 3}, {9802, 3},
    {9803, 3}, {9826, 3}, {9822, 4}, {1119, 5}, {1024, 6},
};

constexpr CodePair kMapinfoProjection[] = {
    {9804, 10}, {9805, 10}, {9806, 30}, {9807, 8},  {9811, 18}, {9812, 7},  {9814, 25},
    {9817, 3},  {9818, 27}, {9819, 32}, {9820, 29}, {9822, 9},  {9823, 33}, {9832, 28},
    {9834, 2},
};

// EPSG ellipsoid code to the system's ellipsoid code.
constexpr CodePair kEllipsoidCode[] = {
    {7003, 1},  {7022, 2},  {7008, 3},  {7012, 4},  {7004, 5},  {7001, 6},
    {7036, 10}, {7049, 11}, {7019, 12}, {7053, 14}, {7024, 15}, {7050, 16},
    {7025, 18}, {7043, 19}, {7030, 20}, {7015, 21}, {7018, 22}, {7059, 23},
};

// Tested in this order; the first match wins.
constexpr CodePair kMapinfoDatum[] = {
    {6201, 1},    {6205, 2},    {6204, 3},    {6708, 4},    {6209, 5},    {6210, 6},
    {6712, 7},    {6709, 8},    {6707, 9},    {6710, 10},   {6711, 11},   {6202, 12},
    {6203, 13},   {6714, 14},   {6218, 16},   {6221, 17},   {6715, 18},   {6222, 19},
    {6717, 20},   {6223, 21},   {6672, 22},   {6224, 23},   {6225, 24},   {6813, 25},
    {6722, 26},   {6719, 27},   {6230, 28},   {6668, 29},   {6685, 30},   {6272, 31},
    {6036, 32},   {6019, 33},   {6675, 34},   {-1, 35},     {6254, 36},   {6558, 37},
    {6738, 38},   {6236, 39},   {6131, 40},   {6300, 42},   {6725, 44},   {6244, 45},
    {6698, 46},   {6245, 47},   {1100, 48},   {6251, 49},   {6253, 50},   {6256, 52},
    {6616, 53},   {6262, 54},   {6261, 55},   {6727, 56},   {6263, 57},   {6270, 58},
    {6158, 61},   {6267, 62},   {6268, 73},   {6269, 74},   {6182, 75},   {6199, 76},
    {6135, 77},   {1147, 78},   {6277, 79},   {6728, 80},   {6729, 81},   {6248, 82},
    {6139, 83},   {6614, 84},   {6287, 85},   {6626, 86},   {6806, 87},   {6208, 88},
    {6184, 89},   {6292, 90},   {6293, 91},   {6291, 92},   {6185, 94},   {6183, 95},
    {6298, 96},   {6301, 97},   {6734, 98},   {6731, 99},   {6732, 100},  {6760, 102},
    {6322, 103},  {6030, 104},  {6309, 105},  {6311, 106},  {6231, 108},  {6289, 109},
    {6215, 110},  {5209, 112},  {6803, 113},  {6274, 114},  {1178, 115},  {6283, 116},
    {6167, 117},  {6169, 118},  {6601, 119},  {6713, 120},  {6219, 121},  {6155, 123},
    {6736, 124},  {6255, 127},  {6312, 128},  {6239, 130},  {6240, 132},  {6238, 133},
    {6735, 135},  {6250, 136},  {6604, 137},  {6266, 138},  {6304, 139},  {6620, 141},
    {6282, 142},  {6615, 143},  {6175, 145},  {6156, 146},  {6297, 147},  {6307, 149},
    {6148, 150},  {6612, 152},  {6121, 153},  {6214, 154},  {6754, 155},  {6317, 156},
    {6149, 158},  {6212, 167},  {6213, 168},  {6315, 169},  {6316, 170},  {6228, 171},
    {6132, 172},  {6257, 173},  {6260, 174},  {6746, 1000}, {6284, 1001}, {6807, 1002},
    {6237, 1004}, {6124, 1011}, {6740, 1012}, {6200, 1014}, {6123, 1016}, {6610, 1017},
    {6313, 1019}, {6805, 1020}, {1031, 1021},
};
static_assert(std::size(kMapinfoDatum) == 147);

}  // namespace

int32_t projection_index_for_method(int32_t method_code) {
  return look_up(kProjectionIndex, method_code, -1);
}

int32_t mapinfo_projection_type(int32_t method_code) {
  return look_up(kMapinfoProjection, method_code, 0);
}

int32_t mapinfo_datum_number(int32_t datum_code) { return look_up(kMapinfoDatum, datum_code, 0); }

int32_t ellipsoid_code_for_datum(const EpsgDefinitionTables& tables, int32_t datum_position) {
  if (datum_position <= 0) return -1;
  const auto& datums = tables.datums.records;
  if (static_cast<size_t>(datum_position) >= datums.size()) return -1;
  const int32_t ellipsoid = datums[static_cast<size_t>(datum_position)].ellipsoid_code;
  if (ellipsoid <= 0) return -1;
  return look_up(kEllipsoidCode, ellipsoid, -1);
}

int32_t ellipsoid_code_for_datum(int32_t datum_position) {
  return ellipsoid_code_for_datum(epsg_definitions(), datum_position);
}

std::string split_at_separator(std::string_view separator, std::string_view text,
                               std::string& rest) {
  const std::string_view trimmed = kestrine::base::trim_blanks(text);
  rest.clear();
  const size_t p = separator.empty() ? std::string_view::npos : trimmed.find(separator);
  if (p == std::string_view::npos) return std::string(trimmed);
  // The rest starts right after the separator's first character, as callers with a
  // one-character separator expect.
  if (p + 1 < trimmed.size()) rest = std::string(kestrine::base::trim_blanks(trimmed.substr(p + 1)));
  if (p == 0) return {};
  return std::string(kestrine::base::trim_blanks(trimmed.substr(0, p)));
}

void cut_at_null_trimmed(std::string& text) { text = kestrine::text::text_before_null(text); }

}  // namespace qelgrid::projections
