// The Res2dinv export of one line pair as the 2-D line loop hands it over: the data
// file's name (asked for when one line is written), the collection with the Res2dinv
// values, the side files and the data file; at the end of a run of every line, the
// batch and collation files.
#pragma once

#include "export/twod/line_collection.h"
#include "export/twod/twod_export_frame.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::output {

// The Res2dinv collection: the reading's own array type leads the order, no moving of
// electrodes or filling of positions, depth 0, the pole rules in drillholes too, and
// the values and voltage errors from the geometric term.
inline constexpr LineCollectionVariant res2d_collection{
    .survey_type_leads_order = true,
    .move_electrodes = false,
    .fill_unset_positions = false,
    .swap_and_depths = false,
    .pole_rules_in_holes = true,
    .dipole = LineCollectionVariant::Dipole::Double,
    .frequency_ip_sign = true,
    .keep_second_lines = true,
    .line_names = false,
    .voltage_error = LineCollectionVariant::VoltageError::OverGeometricTerm,
    .values_from_geometric_term = true};

// A pair's data file name: its base file name, "_emc" for EM-corrected data, ".dat".
std::string res2d_data_file_name(const std::string& base_file_name, const OutputOptions& o);

void write_res2d_pair(TwoDPairContext& pair);

// The body the line loop runs for the Res2dinv writer.
TwoDWriterBody res2d_writer_body();

}  // namespace orvex::output
