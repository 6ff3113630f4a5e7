#include "mainwin/merge/open_stations.h"

#include "text/text_basics.h"

#include <cmath>
#include <limits>

namespace orvex::mainwin {

namespace dao = kestrine::dao;

OpenStations::OpenStations(dao::Database& db) {
  // Only the rows a range of finite bounds can take: NULL, text or bytes in the station
  // column (which the engine orders above every number) and infinities are never found,
  // so the engine sorts them out, as it compares, before they are read as numbers.
  constexpr double kLargest = std::numeric_limits<double>::max();
  auto rs = db.OpenRecordset(
      "SELECT SurveyLine, Station FROM [Stations Table] WHERE Station >= ? AND Station <= ?",
      dao::RecordsetType::Snapshot, {dao::Value(-kLargest), dao::Value(kLargest)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const dao::Value line = rs.Fields(0).value();
    // A NULL line equals nothing.
    if (line.kind() == dao::ValueKind::Text) add(line.as_text(), rs.Fields(1).value().as_double());
  }
}

bool OpenStations::has(std::string_view line, double station) const {
  if (std::isnan(station)) return false;  // the engine binds it as NULL
  const auto found = by_line_.find(kestrine::text::ascii_upper_case(line));
  if (found == by_line_.end()) return false;
  // The bounds computed as the query's bound values are.
  const double low = station - 1, high = station + 1;
  const auto above = found->second.upper_bound(low);
  return above != found->second.end() && *above < high;
}

void OpenStations::add(std::string_view line, double station) {
  // The engine stores a NaN as NULL, which no range takes; nor may the ordered set hold one.
  if (std::isnan(station)) return;
  by_line_[kestrine::text::ascii_upper_case(line)].insert(station);
}

}  // namespace orvex::mainwin
