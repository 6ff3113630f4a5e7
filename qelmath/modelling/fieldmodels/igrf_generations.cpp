// The generations of the model the library carries: their tables and date limits.
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

namespace {
// The older generations' own sets start after the definitive sets they share.
constexpr int kTwelfthOwn = kIgrf12Count - kProvisionalTailCount;
constexpr int kEleventhOwn = kIgrf11Count - kProvisionalTailCount;
}  // namespace

double IgrfGeneration::coefficient(int pos) const {
  const auto index = static_cast<size_t>(pos - 1);
  if (index < head.size()) return head[index];
  return tail[index - head.size()];
}

// Dates after 2030.0 extrapolate the 2025-2030 secular variation.
const IgrfGeneration& igrf14_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF_GH), {}, 2025.0, 3450, 2035.0};
  return gen;
}

const IgrfGeneration& igrf12_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF_GH, kTwelfthOwn),
                                  std::span<const float>(kTwelfthGenerationTail), 2015.0,
                                  kTwelfthOwn, 2025.0};
  return gen;
}

const IgrfGeneration& igrf11_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF_GH, kEleventhOwn),
                                  std::span<const float>(kEleventhGenerationTail), 2010.0,
                                  kEleventhOwn, 2020.0};
  return gen;
}

}  // namespace qel::fieldmodels
