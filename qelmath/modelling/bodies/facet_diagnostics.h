// The diagnostic files of a debugging facet-response call, written into the current
// folder for comparison with an independent calculation: the arguments as received and
// the points with their gravity totals.
#ifndef QELMATH_MODELLING_BODIES_FACET_DIAGNOSTICS_H
#define QELMATH_MODELLING_BODIES_FACET_DIAGNOSTICS_H

#include <cstdint>
#include <string>

#include "modelling/bodies/facet_response.h"

namespace qel::bodies {

// "debug_calc_nnnnn<suffix>.dat" for file number n (five digits, leading zeros).
std::string facet_diagnostic_name(int32_t file_number, const char* suffix);

// The face table and every face's corners.
void write_facet_arguments(const FacetCall& call, int32_t file_number);

// The points and the column-2 totals of OUT.
void write_facet_gravity(const FacetCall& call, int32_t file_number);

}  // namespace qel::bodies

#endif
