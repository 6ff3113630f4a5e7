#include "export/selection/station_order.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
    const HeldValues& held = held_[i];
    const HeldValues::Place above = held.upper_bound(s);
    if (const double* v = held.at(above); v && !(*v - kStationKeyTolerance >= s))
      return std::nullopt;
    p.held_at[i] = above;
    const double* before = held.before(above);
    p.held[i] = before && *before == s;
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
    if (!at.held[i]) held_[i].insert(at.held_at[i], key.stations[i]);
  ++size_;
}

StationOrder::HeldValues::Place StationOrder::HeldValues::upper_bound(double v) const {
  if (blocks_.empty()) return {};
  // Stations mostly come in rising order: a value at or beyond the largest needs no
  // search.
  if (largest_.back() <= v) return {blocks_.size() - 1, blocks_.back().size()};
  const auto b = static_cast<std::size_t>(std::upper_bound(largest_.begin(), largest_.end(), v) -
                                          largest_.begin());
  const std::vector<double>& block = blocks_[b];
  return {
      b, static_cast<std::size_t>(std::upper_bound(block.begin(), block.end(), v) - block.begin())};
}

const double* StationOrder::HeldValues::at(Place p) const {
  if (p.block >= blocks_.size() || p.at >= blocks_[p.block].size()) return nullptr;
  return &blocks_[p.block][p.at];
}

const double* StationOrder::HeldValues::before(Place p) const {
  if (p.block >= blocks_.size()) return nullptr;
  if (p.at > 0) return &blocks_[p.block][p.at - 1];
  if (p.block > 0) return &blocks_[p.block - 1].back();
  return nullptr;
}

void StationOrder::HeldValues::insert(Place p, double v) {
  ++size_;
  if (blocks_.empty()) {
    blocks_.emplace_back(1, v);
    largest_.push_back(v);
    return;
  }
  std::vector<double>& block = blocks_[p.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.at), v);
  largest_[p.block] = block.back();
  if (block.size() < 2 * most_) return;
  // A full block gives its upper half to a new one after it.
  const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
  std::vector<double> upper(half, block.end());
  block.erase(half, block.end());
  largest_[p.block] = block.back();
  const auto next = static_cast<std::ptrdiff_t>(p.block + 1);
  largest_.insert(largest_.begin() + next, upper.back());
  blocks_.insert(blocks_.begin() + next, std::move(upper));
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
