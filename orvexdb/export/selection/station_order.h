// Where a reading goes in a line's order of records by its electrodes' stations (C1, C2,
// P1, P2), as the exports have always found it: walking back from the last record to the
// first that does not come after the reading, a station up to 0.01 below the record's
// counting as the same. A reading at the stations of a record joins it or, when records
// are not merged, takes its place, the record moving up.
//
// That walk costs a pass over a run of records with one C1 for every reading; this keeps
// the order in sorted blocks instead (sorted_blocks.h), with the same result wherever no
// station of a reading lies within the tolerance below a different station of another
// record. Where one does, the order is handed back as it stands (order()) and the caller
// walks from then on.
#pragma once

#include "export/selection/sorted_blocks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::output {

class StationOrder {
 public:
  // The order is kept by a leading number (larger first, as the readings' own survey
  // type leads some orders; 0 for every reading where none leads), then the stations.
  struct Key {
    int32_t lead = 0;
    std::array<double, 4> stations{};
  };

  struct Stations {
    int32_t lead;
    std::array<double, 4> values;
    bool operator<(const Stations& o) const;
  };
  // The records of one key in order: the last one apart, as most keys hold one record.
  struct Run {
    int32_t last = 0;
    std::vector<int32_t> earlier;
  };

  // Every station value held by an electrode, each once, in ascending order.
  using HeldValues = SortedBlocks<double, double, std::identity>;
  // Each key's records, by the key's stations.
  using Record = std::pair<Stations, Run>;
  struct StationsOf {
    const Stations& operator()(const Record& r) const { return r.first; }
  };
  using Runs = SortedBlocks<Record, Stations, StationsOf>;

  // What the walk back finds for the key, and where the blocks hold its place.
  struct Place {
    // The last record of the key's stations (the one the walk meets first), 0 without
    // one.
    int32_t same = 0;
    // The record the walk stops at comes before the key in its first station: the
    // reading starts a transmitter position.
    bool new_first_station = false;

    // For insert(): the key's run or the one after its place, and each station's place
    // among the held values and whether it is held already.
    Runs::Place run;
    std::array<HeldValues::Place, 4> held_at{};
    std::array<bool, 4> held{};
  };

  // The walk's result for the key where the blocks give it; none when one of the key's
  // stations lies within the tolerance below another record's, or is no number. Once
  // none for a key the caller walks, for that key and every later one.
  std::optional<Place> find(const Key& key);

  // A new record at the place find() gave for the key, with nothing inserted since:
  // after the records of equal stations, or, with `before_same`, just before the last
  // of them (where the walk puts a repeat it does not merge).
  void insert(const Key& key, const Place& at, int32_t record, bool before_same);

  // The records in order, first to last.
  std::vector<int32_t> order() const;
  int32_t size() const { return size_; }

 private:
  // Each key's records, found by one search a reading. A record moves with the 40 bytes of
  // its key: its blocks are kept short.
  Runs runs_{32};
  // Where the next key's search starts.
  Runs::Place next_run_;
  // Every station value held, by electrode: a key's station just below one of them is
  // compared with a tolerance the order of the keys does not know.
  std::array<HeldValues, 4> held_;
  int32_t size_ = 0;
};

// The tolerance of the walk: a station up to this below a record's is the record's.
inline constexpr double kStationKeyTolerance = 0.01;

}  // namespace orvex::output
