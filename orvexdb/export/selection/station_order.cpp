#include "export/selection/station_order.h"

#include <cmath>

namespace orvex::output {

bool StationOrder::Stations::operator<(const Stations& o) const {
  if (lead != o.lead) return lead > o.lead;
  // No station of a key is NaN (find() turns those away): the first unequal one decides.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] != o.values[i]) return values[i] < o.values[i];
  return false;
}

std::optional<StationOrder::Place> StationOrder::find(const Key& key) {
  Place p;
  for (std::size_t i = 0; i < key.stations.size(); ++i) {
    const double s = key.stations[i];
    if (std::isnan(s)) return std::nullopt;
    // The walk takes a record's station v as the key's when s > v - 0.01; the tree only
    // when s == v. The smallest held value above s decides: every larger one lies as
    // far below it (v - 0.01 grows with v).
    const std::pmr::set<double>& held = held_[i];
    // Stations mostly come in rising order: a value at or beyond the largest needs no
    // search.
    const auto above = held.empty() || *held.rbegin() <= s ? held.end() : held.upper_bound(s);
    if (above != held.end() && !(*above - kStationKeyTolerance >= s)) return std::nullopt;
    p.held_at[i] = above;
    p.held[i] = above != held.begin() && *std::prev(above) == s;
  }
  const Stations s{key.lead, key.stations};
  // So do the keys, mostly: one after the last needs no search either.
  p.run = !runs_.empty() && std::prev(runs_.end())->first < s ? runs_.end() : runs_.lower_bound(s);
  if (p.run != runs_.end() && !(s < p.run->first)) {
    p.same = p.run->second.last;
    return p;
  }
  if (p.run == runs_.begin()) return p;
  // The record before the key's place is where the walk stops.
  const Stations& before = std::prev(p.run)->first;
  p.new_first_station = before.lead == s.lead && before.values[0] < s.values[0];
  return p;
}

void StationOrder::insert(const Key& key, const Place& at, int32_t record, bool before_same) {
  if (at.same == 0) {
    runs_.emplace_hint(at.run, Stations{key.lead, key.stations}, Run{record, {}});
  } else if (before_same) {
    at.run->second.earlier.push_back(record);
  } else {
    Run& run = at.run->second;
    run.earlier.push_back(run.last);
    run.last = record;
  }
  for (std::size_t i = 0; i < key.stations.size(); ++i)
    if (!at.held[i]) held_[i].emplace_hint(at.held_at[i], key.stations[i]);
  ++size_;
}

std::vector<int32_t> StationOrder::order() const {
  std::vector<int32_t> records;
  records.reserve(static_cast<std::size_t>(size_));
  for (const auto& [stations, run] : runs_) {
    records.insert(records.end(), run.earlier.begin(), run.earlier.end());
    records.push_back(run.last);
  }
  return records;
}

}  // namespace orvex::output
