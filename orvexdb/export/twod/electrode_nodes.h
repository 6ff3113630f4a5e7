// The electrodes of a collected line pair in the forms the 2-D writers need: the
// station and elevation node lists, the topography file ("_topo.dat") and the station
// file (".stn") with the line's section geometry.
#pragma once

#include "export/output_options.h"
#include "export/twod/twod_export_state.h"

#include <filesystem>
#include <string_view>

namespace orvex::output {

// Rebuilds the station and elevation node lists of the line's geometry from the
// records of the output selection. Elevations count only with "Use elevation data";
// a line without any set elevation is flat ground at 0, as without the option.
void build_electrode_nodes(const OutputSelectionState& records, TwoDLineGeometry& geometry,
                           const OutputOptions& o);

// Writes the topography file at the path when elevations are in use and not all equal:
// the electrode count and the highest elevation, then each electrode of the sorted
// electrode list with its elevation. False when the line has no such file; an older
// one is then the caller's to retire (it replaces one only with a whole new file).
bool output_electrode_topo(const OutputSelectionState& records, const TwoDLineGeometry& geometry,
                           const OutputOptions& o, const std::filesystem::path& path);

// Writes "<base>.stn" in the folder (when the line's ends lie apart on the map) and
// sets the line's section in the section grid record; the bottom lies the core depth
// below the lowest electrode. The receiver line's file form is not used. False when no
// file was written, as for the topography.
bool output_electrode_station_file(const OutputSelectionState& records,
                                   const TwoDLineGeometry& geometry, float core_depth,
                                   const std::filesystem::path& folder,
                                   std::string_view base_file_name, std::string_view rx_file_form);

}  // namespace orvex::output
