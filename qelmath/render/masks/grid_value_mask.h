// Masks of a grid file, in place, by the values of a second grid: where the mask grid has
// no value, has one, or lies below or above a limit (the depth-relative form is in
// depth_mask.h).
#pragma once

#include <cstdint>
#include <string>

#include "common/grid_header.h"

namespace qel::render {

// Whether a mask value z removes what lies at its point. Operations: 0 (and any unknown
// one) z is a dummy; 1 z is a value; 2 z is a dummy or below `lower`; 3 z is a dummy or
// above `upper`. Dummy and value are both strict distances from the dummy band.
class MaskOperation {
 public:
  MaskOperation(int32_t op, double dummy, double lower, double upper);
  bool removes(float z) const;

 private:
  int32_t op_;
  double lower_, upper_;
  double dummy_, tolerance_;
};

// Blanks cells of the target grid by the operation applied to the mask grid's value at
// their centres (sampled from the mask held in memory); target rows north or south of
// the mask grid are blanked whole except by operation 1. 0; -1 for blank or missing names,
// extents that do not overlap, a file whose own header does not hold its records' 4-byte
// cells, or a mask grid too large to hold (no file changed then); otherwise the
// point-value service's last status.
int32_t grid_value_mask(int32_t op, const std::string& target, const Ihdr& ih1, const Dhdr& dh1,
                        const std::string& mask, const Ihdr& ih2, const Dhdr& dh2);

}  // namespace qel::render
