#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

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
    {9804, 10}, {9805, 10}, {9806, 30}, {9807, 8}, {9811, 18}, {9812, 7},  {9814, 25}, {9817, 3},
    {9818, 27}, {9819, 32}, {9820, 29}, {9822, 9}, {9823, 33}, {9832, 28}, {9834, 2},
};

// EPSG ellipsoid code to the system's ellipsoid code.
constexpr CodePair kEllipsoidCode[] = {
    {7003, 1},  {7022, 2},  {7008, 3},  {7012, 4},  {7004, 5},  {7001, 6},
    {7036, 10}, {7049, 11}, {7019, 12}, {7053, 14}, {7024, 15}, {7050, 16},
    {7025, 18}, {7043, 19}, {7030, 20}, {7015, 21}, {7018, 22}, {7059, 23},
};

}  // namespace

int32_t projection_index_for_method(int32_t method_code) {
  return look_up(kProjectionIndex, method_code, -1);
}

int32_t mapinfo_projection_type(int32_t method_code) {
  return look_up(kMapinfoProjection, method_code, 0);
}

// The datum list is the one table of MapInfo datum numbers and their EPSG codes.
int32_t mapinfo_datum_number(int32_t datum_code) {
  return mapinfo_datum_for_epsg_datum(datum_code);
}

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
  if (p + 1 < trimmed.size())
    rest = std::string(kestrine::base::trim_blanks(trimmed.substr(p + 1)));
  if (p == 0) return {};
  return std::string(kestrine::base::trim_blanks(trimmed.substr(0, p)));
}

void cut_at_null_trimmed(std::string& text) { text = kestrine::text::text_before_null(text); }

}  // namespace qelgrid::projections
