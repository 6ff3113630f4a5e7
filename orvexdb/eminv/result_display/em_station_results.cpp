#include "eminv/result_display/em_station_results.h"

#include "db/db_helpers.h"
#include "eminv/records/em_blobs.h"
#include "util/numbers/number_format.h"
#include "util/numbers/print_numbers.h"

#include <cmath>
#include <cstddef>

namespace orvex::eminv {

using kestrine::dao::Value;

namespace {

constexpr double kMatch = 0.1;

float transmitter_z(const Value& config) {
  std::array<float, 3> offsets{};
  return decode_singles(config, offsets) ? offsets[2] : missing_elevation;
}

}  // namespace

double station_key(double plot_point) {
  return util::read_plain_number(util::format_pattern(plot_point, "0.0")).value_or(plot_point);
}

StoredStation stored_station(kestrine::dao::Recordset& rs) {
  StoredStation s;
  s.station = rs.Fields("Station").value().as_double();
  s.misfit = rs.Fields("Misfit").value().as_single();
  s.east = rs.Fields("East").value().as_double();
  s.north = rs.Fields("North").value().as_double();
  s.dtm = rs.Fields("DTM").value().as_double();
  s.heliz = rs.Fields("HeliZ").value().as_double();
  s.tx_z = transmitter_z(rs.Fields("TxStationConfig").value());
  return s;
}

std::vector<StoredStation> read_line_stations(kestrine::dao::Database& db,
                                              const std::string& line) {
  std::vector<StoredStation> stations;
  auto rs = db::open_kept(db, "SELECT * FROM [Station Inversions] WHERE Line = ? ORDER BY Station",
                          {Value(line)});
  for (; !rs.IsEOF(); rs.MoveNext()) stations.push_back(stored_station(rs));
  rs.Close();
  return stations;
}

void merge_station_results(std::span<const double> plot_points,
                           std::span<const StoredStation> stations, std::vector<float>& misfit,
                           std::vector<std::array<float, 6>>& geometry) {
  misfit.assign(plot_points.size() + 1, 0.0f);
  geometry.assign(plot_points.size() + 1, {});
  std::size_t row = 0;
  for (std::size_t i = 1; i <= plot_points.size(); ++i) {
    const double p = station_key(plot_points[i - 1]);
    while (row < stations.size() && stations[row].station < p - kMatch) ++row;
    // The row is not passed: it stays the candidate for the next plot point.
    if (row < stations.size() && std::fabs(p - stations[row].station) < kMatch) {
      const StoredStation& s = stations[row];
      misfit[i] = s.misfit;
      geometry[i] = {
          0.0f,
          static_cast<float>(s.east),
          static_cast<float>(s.north),
          static_cast<float>(s.dtm),
          static_cast<float>(s.dtm + s.heliz),
          s.tx_z == missing_elevation ? missing_elevation : static_cast<float>(s.dtm + s.tx_z)};
    } else {
      misfit[i] = missing_misfit;
      geometry[i] = {0.0f,
                     missing_elevation,
                     missing_elevation,
                     missing_elevation,
                     missing_elevation,
                     missing_elevation};
    }
  }
}

bool find_station_row(kestrine::dao::Recordset& rs, const std::string& line, double plot_point) {
  constexpr const char* kCriteria = "Line = ? AND ABS(Station - ?) < 0.1";
  const std::vector<Value> params{Value(line), Value(station_key(plot_point))};
  rs.FindFirst(kCriteria, params);
  if (!rs.NoMatch()) return true;
  // A dynaset does not list rows that statements added after it opened (the runs and
  // the imports store results that way): read the table's rows again before a miss counts.
  rs.Requery();
  rs.FindFirst(kCriteria, params);
  return !rs.NoMatch();
}

}  // namespace orvex::eminv
