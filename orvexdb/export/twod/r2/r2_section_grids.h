// The two section grid files (".sct") of a crosshole section, which place the inverted
// resistivity and log resistivity grids between the two drillholes: a vertical section
// from the first hole's collar towards the second, down to the deepest electrode.
#pragma once

#include "export/twod/r2/r2_section.h"

#include <filesystem>

namespace orvex::output {

// "<section>_Res.sct" and "<section>_LogRes.sct" in the folder, naming the grids
// "<section>_Res.grd" and "<section>_LogRes.grd" there (no grid is made). Two collars
// at one position give the section no direction: OutputError, and no file.
void write_r2_section_grids(const std::filesystem::path& folder, const R2Section& section);

}  // namespace orvex::output
