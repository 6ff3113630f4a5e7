// "ResImager2D.dat", the data file of ResistivityImager2D for a crosshole section: the
// electrode positions in the section plane and one line per written record with its
// transfer resistance, its negated chargeability and whether it has an IP value.
#pragma once

#include "export/selection/select_output_dataset.h"
#include "export/twod/r2/r2_section.h"

#include <filesystem>

namespace orvex::output {

// `z_step` is the run's elevation rounding; `choices` the press's.
void write_resimager2d_data(const OutputSelectionState& records,
                            const std::filesystem::path& folder, const R2Section& section,
                            float z_step, const SelectionChoices& choices, double now);

}  // namespace orvex::output
