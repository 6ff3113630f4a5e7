// The pairs of readings that a Res3dinv vector export writes as two-component data: two
// readings of one transmitter whose receiver dipoles share a potential electrode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::output {

// One pair: the rows' five columns.
struct VectorPair {
  int32_t kind = 0;               // 1 lines of one direction (or coordinates); -1 crossing lines
  int32_t first = 0;              // the first reading's number
  int32_t transmitter_order = 0;  // 1 the transmitters match in order; -1 reversed
  int32_t second = 0;             // the second reading's number
  // Which potential electrodes coincide: 1 P1 of the first with P1 of the second, 2 P1
  // with P2, -1 P2 with P1, -2 P2 with P2.
  int32_t common = 0;
};

class VectorPairTable {
 public:
  // Empty, with room for a pair per reading.
  void reset(int32_t readings);
  void add(const VectorPair& pair) { pairs_.push_back(pair); }
  int32_t count() const { return static_cast<int32_t>(pairs_.size()); }
  // Pair r, 1 to count().
  const VectorPair& pair(int32_t r) const { return pairs_.at(static_cast<std::size_t>(r - 1)); }
  const std::vector<VectorPair>& pairs() const { return pairs_; }

 private:
  std::vector<VectorPair> pairs_;
};

}  // namespace orvex::output
