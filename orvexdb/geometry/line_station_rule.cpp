#include "geometry/line_station_rule.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex::geometry {

namespace {

// The window of a station row on lines of 1 m and wider spacings.
constexpr double kWideRowWindow = 1;

struct LineRow {
  double station;
  kestrine::dao::Bookmark at;
};

// The rows of the line in the recordset's order.
std::vector<LineRow> line_rows(kestrine::dao::Recordset& rs, std::string_view line) {
  std::vector<LineRow> rows;
  const std::vector<kestrine::dao::Value> label{kestrine::dao::Value(line)};
  for (rs.FindFirst("SurveyLine = ?", label); !rs.NoMatch(); rs.FindNext("SurveyLine = ?", label)) {
    const kestrine::dao::Value station = rs.Fields("Station").value();
    if (!station.is_null()) rows.push_back({station.as_double(), rs.GetBookmark()});
  }
  return rows;
}

}  // namespace

std::optional<double> smallest_station_spacing(std::span<const double> stations,
                                               std::optional<double> asked) {
  std::vector<double> sorted(stations.begin(), stations.end());
  std::sort(sorted.begin(), sorted.end());
  std::optional<double> smallest;
  std::size_t distinct = sorted.empty() ? 0 : 1;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const double step = sorted[i] - sorted[i - 1];
    if (!(step >= kOneStation)) continue;
    ++distinct;
    if (!smallest || step < *smallest) smallest = step;
  }
  // A line of one station has no spacing of its own yet: the station about to join it
  // tells it, so that the second electrode of a close line is not taken for the first.
  if (distinct == 1 && asked) {
    const double step = std::fabs(*asked - sorted.front());
    if (step >= kOneStation) smallest = step;
  }
  return smallest;
}

double StationWindow::compared(double asked) const {
  return rounded ? std::round(asked * 10) / 10 : asked;
}

StationWindow station_window(std::optional<double> spacing, double wide, bool rounded_when_wide) {
  if (spacing && *spacing < 1) return {*spacing / 2, false};
  return {wide, rounded_when_wide};
}

StationWindow line_station_window(std::span<const double> stations, double asked, double wide,
                                  bool rounded_when_wide) {
  return station_window(smallest_station_spacing(stations, asked), wide, rounded_when_wide);
}

std::optional<std::size_t> nearest_within(std::span<const double> stations, double asked,
                                          const StationWindow& window) {
  const double compared = window.compared(asked);
  std::optional<std::size_t> best;
  double best_distance = 0;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const double distance = std::fabs(stations[i] - compared);
    if (!(distance < window.window)) continue;
    if (!best || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

bool find_station_of_line(kestrine::dao::Recordset& rs, std::string_view line, double station,
                          StationSearch search, bool after_current) {
  std::optional<kestrine::dao::Bookmark> current;
  if (after_current && !rs.IsEOF() && !rs.IsBOF()) current = rs.GetBookmark();
  const std::vector<LineRow> rows = line_rows(rs, line);
  std::vector<double> stations;
  stations.reserve(rows.size());
  for (const LineRow& r : rows) stations.push_back(r.station);
  std::size_t first = 0;
  if (after_current) {
    // Only the rows after the current one can be the next; the window is the line's.
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&](const LineRow& r) { return current && r.at == *current; });
    first = at == rows.end() ? rows.size() : std::size_t(at - rows.begin()) + 1;
  }
  if (first >= rows.size()) return false;
  const std::span<const double> from(stations.begin() + std::ptrdiff_t(first), stations.end());
  const std::optional<std::size_t> found = nearest_within(
      from, station,
      station_window(smallest_station_spacing(stations, search == StationSearch::Storing
                                                            ? std::optional<double>(station)
                                                            : std::nullopt),
                     kWideRowWindow, true));
  if (!found) return false;
  rs.SetBookmark(rows[first + *found].at);
  return true;
}

}  // namespace orvex::geometry

namespace orvex::geometry {

namespace {

bool indexed(double station) { return !std::isnan(station); }

}  // namespace

std::size_t LineStationIndex::add(double station) {
  stations_.push_back(station);
  insert(stations_.size() - 1);
  return stations_.size() - 1;
}

void LineStationIndex::move(std::size_t row, double station) {
  erase(row);
  stations_[row] = station;
  insert(row);
}

void LineStationIndex::add_step(double step) {
  if (step >= kOneStation) steps_.insert(step);
}

void LineStationIndex::remove_step(double step) {
  if (!(step >= kOneStation)) return;
  const auto at = steps_.find(step);
  if (at != steps_.end()) steps_.erase(at);
}

// The steps between sorted neighbours are those smallest_station_spacing reckons: one
// row coming between two replaces their step by its two.
void LineStationIndex::insert(std::size_t row) {
  const double s = stations_[row];
  if (!indexed(s)) return;
  const auto [at, added] = sorted_.emplace(s, row);
  if (!added) return;
  const bool first = at == sorted_.begin();
  const auto after = std::next(at);
  const bool last = after == sorted_.end();
  if (!first && !last) remove_step(after->first - std::prev(at)->first);
  if (!first) add_step(s - std::prev(at)->first);
  if (!last) add_step(after->first - s);
}

void LineStationIndex::erase(std::size_t row) {
  const double s = stations_[row];
  if (!indexed(s)) return;
  const auto at = sorted_.find({s, row});
  if (at == sorted_.end()) return;
  const bool first = at == sorted_.begin();
  const auto after = std::next(at);
  const bool last = after == sorted_.end();
  if (!first) remove_step(s - std::prev(at)->first);
  if (!last) remove_step(after->first - s);
  if (!first && !last) add_step(after->first - std::prev(at)->first);
  sorted_.erase(at);
}

std::optional<std::size_t> LineStationIndex::find(double station, StationSearch search) const {
  if (sorted_.empty()) return std::nullopt;
  // smallest_station_spacing over the line's stations, from the steps kept.
  std::optional<double> spacing;
  if (!steps_.empty()) {
    spacing = *steps_.begin();
  } else if (search == StationSearch::Storing) {
    // A line of one distinct station: the station about to join it tells the spacing.
    const double step = std::fabs(station - sorted_.begin()->first);
    if (step >= kOneStation) spacing = step;
  }
  const StationWindow window = station_window(spacing, kWideRowWindow, true);
  const double compared = window.compared(station);
  // Every station within the window lies in this range; each is tested as
  // nearest_within tests it.
  const double margin = window.window + 1e-6 * (1 + std::fabs(compared) + window.window);
  std::optional<std::size_t> best;
  double best_distance = 0;
  for (auto at = sorted_.lower_bound({compared - margin, 0});
       at != sorted_.end() && at->first <= compared + margin; ++at) {
    const double distance = std::fabs(at->first - compared);
    if (!(distance < window.window)) continue;
    if (!best || distance < best_distance || (distance == best_distance && at->second < *best)) {
      best = at->second;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace orvex::geometry
