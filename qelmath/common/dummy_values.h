// The band around a grid's dummy value within which a cell counts as that dummy: values
// pass through single precision, so a stored dummy can differ from the header's by its
// rounding.
#pragma once

namespace qel {

// Twice the single-precision spacing at |dummy|; for a dummy of 0 or below the smallest
// normal single, twice that smallest normal; 0 for a dummy that is not finite.
double dummy_tolerance(double dummy);

}  // namespace qel
