#include "modelling/bodies/facet_diagnostics.h"

#include <fstream>

#include "gridio/text/number_editing.h"

namespace qel::bodies {

using qel::modelling::edit_fixed;
using qel::modelling::edit_integer;

std::string facet_diagnostic_name(int32_t file_number, const char* suffix) {
  return "debug_calc_" + edit_integer(file_number, 5, 5) + suffix + ".dat";
}

void write_facet_arguments(const FacetCall& call, int32_t file_number) {
  std::ofstream file(facet_diagnostic_name(file_number, "_args"), std::ios::trunc);
  file << '\n'
       << edit_integer(call.ncorn, 8) << edit_integer(call.ioff, 8) << edit_integer(call.nface, 8)
       << "\n\n";
  for (int32_t j = 0; j < call.nface; ++j) {
    for (int k = 0; k < call.ncorn; ++k) {
      if (k > 0 && k % 5 == 0) file << '\n';
      file << edit_integer(call.faces[static_cast<size_t>(j) * call.ncorn + k], 8);
    }
    file << '\n';
  }
  file << "\n\n";
  for (int32_t j = 0; j < call.nface; ++j) {
    for (int k = 0; k < call.ncorn; ++k) {
      const int64_t v =
          int64_t{call.faces[static_cast<size_t>(j) * call.ncorn + k]} + call.ioff - 1;
      for (int c = 0; c < 3; ++c)
        file << edit_fixed(call.vert[3 * static_cast<size_t>(v) + c], 16, 4);
    }
    file << '\n';
  }
}

void write_facet_gravity(const FacetCall& call, int32_t file_number) {
  std::ofstream file(facet_diagnostic_name(file_number, "_gzz"), std::ios::trunc);
  file << '\n' << edit_integer(call.nprop, 8) << edit_integer(call.nobs, 8) << "\n\n";
  const auto n = static_cast<size_t>(call.nobs > 0 ? call.nobs : 0);
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) file << edit_fixed(call.obs[i + c * n], 16, 4);
    file << edit_fixed(call.out[i + n], 16, 4) << '\n';
  }
}

}  // namespace qel::bodies
