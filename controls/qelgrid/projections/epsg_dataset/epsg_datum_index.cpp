#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"

#include <set>

namespace qelgrid::projections {

namespace {
// WGS 84 reached through a base system is filed under the ensemble's datum code.
constexpr int32_t kWgs84Datum = 6326;
constexpr int32_t kWgs84EnsembleDatum = 1152;
// Lambert Conic Conformal (1SP), which the system's projections do not cover.
constexpr int32_t kLambertOneParallel = 9801;
constexpr int32_t kNaturalOriginRows = 5;
constexpr int32_t kFalseOriginRows = 6;
}  // namespace

ResolvedDatum resolve_datum(int32_t own_datum_code, int32_t base_crs_code, const CrsLookup& find) {
  ResolvedDatum r{own_datum_code, base_crs_code};
  // A chain that loops back on itself in a damaged dataset must not hang the import.
  std::set<int32_t> visited;
  while (r.datum_code < 0 && r.base_crs_code >= 1) {
    if (!visited.insert(r.base_crs_code).second) {
      r.base_crs_code = 0;
      break;
    }
    const std::optional<CrsDatumLink> base = find(r.base_crs_code);
    if (!base) {
      r.base_crs_code = 0;
      break;
    }
    r.datum_code = base->datum_code == kWgs84Datum ? kWgs84EnsembleDatum : base->datum_code;
    if (base->datum_code < 0) r.base_crs_code = base->base_crs_code;
  }
  return r;
}

bool parameters_complete(int32_t method_code, int32_t length_unit_position,
                         int32_t natural_origin_rows, int32_t false_origin_rows) {
  return method_code != kLambertOneParallel && length_unit_position > 0 &&
         (natural_origin_rows == kNaturalOriginRows || false_origin_rows == kFalseOriginRows);
}

void build_datum_index(EpsgDefinitionTables& t) {
  auto& datums = t.datums.records;
  auto& systems = t.projected_crss.records;
  const auto datum_of = [&](const EpsgProjectedCrs& s) {
    return s.datum >= 1 && s.datum <= t.datums.count ? s.datum : 0;
  };
  for (auto& d : datums) d.index_row = d.crs_count = 0;
  for (int32_t i = 1; i <= t.projected_crss.count; ++i)
    if (const int32_t d = datum_of(systems[static_cast<size_t>(i)]))
      ++datums[static_cast<size_t>(d)].crs_count;

  t.datum_crs_index.assign(1, DatumCrsRow{});
  for (int32_t d = 1; d <= t.datums.count; ++d) {
    EpsgDatum& datum = datums[static_cast<size_t>(d)];
    if (datum.crs_count <= 0) continue;
    DatumCrsRow row;
    row.first = t.datum_crs_index.back().last + 1;
    row.last = row.first + datum.crs_count - 1;
    row.datum = d;
    datum.index_row = static_cast<int32_t>(t.datum_crs_index.size());
    t.datum_crs_index.push_back(row);
  }
  t.datum_index_rows = static_cast<int32_t>(t.datum_crs_index.size()) - 1;

  t.crs_by_datum.assign(static_cast<size_t>(t.projected_crss.count) + 1, 0);
  for (int32_t i = 1; i <= t.projected_crss.count; ++i) {
    const int32_t d = datum_of(systems[static_cast<size_t>(i)]);
    if (!d) continue;
    DatumCrsRow& row =
        t.datum_crs_index[static_cast<size_t>(datums[static_cast<size_t>(d)].index_row)];
    ++row.filled;
    t.crs_by_datum[static_cast<size_t>(row.first + row.filled - 1)] = i;
  }
}

}  // namespace qelgrid::projections
