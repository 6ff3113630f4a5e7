// The generations of the model the library carries and where their tables come from.
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

namespace {
// Positions of the 2015.0 and 2010.0 sets: the first value after the sets before them.
constexpr int kSet2015Offset = 3060;
constexpr int kSet2010Offset = 2865;
constexpr int kSet2005End = 2865;
}  // namespace

double IgrfGeneration::coefficient(int pos) const {
  const auto index = static_cast<size_t>(pos - 1);
  if (index < head.size()) return head[index];
  return tail[index - head.size()];
}

// The definitive sets reach 2015.0; the 2020.0 and 2025.0 sets and the 2025-2030 secular
// variation are not in this build, so dates from 2015.0 on are not served.
const IgrfGeneration& igrf14_generation() {
  static const IgrfGeneration gen{
      std::span<const float>(kDefinitiveSets, kDefinitiveCount), {}, 2025.0, 3450, 2035.0};
  return gen;
}

const IgrfGeneration& igrf12_generation() {
  static const IgrfGeneration gen{std::span<const float>(kDefinitiveSets, kSet2015Offset),
                                  std::span<const float>(kTwelfthGenerationTail, kTwelfthTailCount),
                                  2015.0, kSet2015Offset, 2025.0};
  return gen;
}

// The eleventh generation's own provisional 2010.0 set and its secular variation are not
// in this build: its definitive sets serve dates before 2005.0.
const IgrfGeneration& igrf11_generation() {
  static const IgrfGeneration gen{
      std::span<const float>(kDefinitiveSets, kSet2005End), {}, 2010.0, kSet2010Offset, 2020.0};
  return gen;
}

}  // namespace qel::fieldmodels
