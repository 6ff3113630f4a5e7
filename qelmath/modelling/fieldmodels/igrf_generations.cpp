// The generations of the model the library carries: their tables and date limits.
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

double IgrfGeneration::coefficient(int pos) const { return table[static_cast<size_t>(pos - 1)]; }

// Dates after 2030.0 extrapolate the 2025-2030 secular variation.
const IgrfGeneration& igrf14_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF_GH), 2025.0, 3450, 2035.0};
  return gen;
}

const IgrfGeneration& igrf12_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF12_GH), 2015.0, 3060, 2025.0};
  return gen;
}

const IgrfGeneration& igrf11_generation() {
  static const IgrfGeneration gen{std::span<const float>(IGRF11_GH), 2010.0, 2865, 2020.0};
  return gen;
}

}  // namespace qel::fieldmodels
