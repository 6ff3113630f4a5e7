#include "export/selection/station_order.h"

#include <cmath>

namespace orvex::output {

bool StationOrder::Stations::operator<(const Stations& o) const {
  if (lead != o.lead) return lead > o.lead;
  return values < o.values;
}

bool StationOrder::exact_for(const Key& key) const {
  for (std::size_t i = 0; i < key.stations.size(); ++i) {
    const double s = key.stations[i];
    if (std::isnan(s)) return false;
    // The walk takes a record's station v as the key's when s > v - 0.01; the tree only
    // when s == v. The smallest held value above s decides: every larger one lies as
    // far below it (v - 0.01 grows with v).
    const auto above = held_[i].upper_bound(s);
    if (above != held_[i].end() && !(*above - kStationKeyTolerance >= s)) return false;
  }
  return true;
}

StationOrder::Place StationOrder::place(const Key& key) const {
  Place p;
  const Stations s{key.lead, key.stations};
  auto at = runs_.lower_bound(s);
  if (at != runs_.end() && !(s < at->first)) {
    p.same = at->second.back();
    return p;
  }
  if (at == runs_.begin()) return p;
  // The record before the key's place is where the walk stops.
  const Stations& before = std::prev(at)->first;
  p.new_first_station = before.lead == s.lead && before.values[0] < s.values[0];
  return p;
}

void StationOrder::insert(const Key& key, int32_t record, bool before_same) {
  std::vector<int32_t>& run = runs_[Stations{key.lead, key.stations}];
  if (before_same && !run.empty())
    run.insert(run.end() - 1, record);
  else
    run.push_back(record);
  for (std::size_t i = 0; i < key.stations.size(); ++i) held_[i].insert(key.stations[i]);
  ++size_;
}

std::vector<int32_t> StationOrder::order() const {
  std::vector<int32_t> records;
  records.reserve(static_cast<std::size_t>(size_));
  for (const auto& [stations, run] : runs_) records.insert(records.end(), run.begin(), run.end());
  return records;
}

}  // namespace orvex::output
