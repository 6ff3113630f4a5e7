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
    // The walk takes a record's station v as the key's when s > v - 0.01; the order of
    // the keys only when s == v. The smallest held value above s decides: every larger
    // one lies as far below it (v - 0.01 grows with v).
    const HeldValues& held = held_[i];
    const HeldValues::Place above = held.upper_bound(s);
    if (const double* v = held.at(above); v && !(*v - kStationKeyTolerance >= s))
      return std::nullopt;
    p.held_at[i] = above;
    const double* before = held.before(above);
    p.held[i] = before && *before == s;
  }
  const Stations s{key.lead, key.stations};
  // Repeated positions come back in the order they came before: the record after the
  // last one found is tried first.
  p.run = runs_.lower_bound(s, next_run_);
  if (const Record* r = runs_.at(p.run); r && !(s < r->first)) {
    p.same = r->second.last;
    next_run_ = runs_.next(p.run);
    return p;
  }
  // The record before the key's place is where the walk stops.
  const Record* before = runs_.before(p.run);
  if (!before) return p;
  p.new_first_station = before->first.lead == s.lead && before->first.values[0] < s.values[0];
  return p;
}

void StationOrder::insert(const Key& key, const Place& at, int32_t record, bool before_same) {
  if (at.same == 0) {
    runs_.insert(at.run, Record{Stations{key.lead, key.stations}, Run{record, {}}});
    // Only a guess once the block has split: the search tries it and looks further.
    next_run_ = {at.run.block, at.run.at + 1};
  } else if (before_same) {
    runs_.element(at.run).second.earlier.push_back(record);
  } else {
    Run& run = runs_.element(at.run).second;
    run.earlier.push_back(run.last);
    run.last = record;
  }
  for (std::size_t i = 0; i < key.stations.size(); ++i)
    if (!at.held[i]) held_[i].insert(at.held_at[i], key.stations[i]);
  ++size_;
}

std::vector<int32_t> StationOrder::order() const {
  std::vector<int32_t> records;
  records.reserve(static_cast<std::size_t>(size_));
  runs_.for_each([&records](const Record& r) {
    records.insert(records.end(), r.second.earlier.begin(), r.second.earlier.end());
    records.push_back(r.second.last);
  });
  return records;
}

}  // namespace orvex::output
