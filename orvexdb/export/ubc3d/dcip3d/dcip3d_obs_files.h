// The data part of the UBC DCIP3D file set, written from the selected output records in
// one run: the DC and IP observation files, their lookup and data-import companions,
// the electrode list "electrodes.dat" and one row of the locations table per receiver
// written.
#pragma once

#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/definition/ubc3d_definitions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace orvex::output {

// The locations table the run adds its rows to; the export makes it anew first.
inline constexpr const char* kDcip3dLocationsTable = "UBC3D Locations Table";

// The names in the output folder of the DC and the IP observation files: the file-name
// part of the stored names (entries 0 and 2), or "vp3d.obs" and "vs3d.obs" when a name
// is empty. The control files name the same.
struct Dcip3dObsFileNames {
  std::string dc, ip;
};
Dcip3dObsFileNames dcip3d_obs_file_names(const UBC3DInversionDefinitions& definitions);

// The coordinate header of the lookup files: c1x, c1y, [c1z,] c2x, ... p2y, [p2z,] each
// right-aligned in 12 columns, the z names only when `depth_mode`.
std::string dcip3d_coordinate_header(bool depth_mode);

// The data lines the files would hold from the selected records: a DC line for each
// record flagged with a resistivity whose readings hold a voltage, an IP line (unless
// `resistivity_only`) for each one with a chargeability that is no missing marker.
int32_t dcip3d_data_count(const OutputSelectionState& selection, bool resistivity_only);

// What those files leave out, counted into the tally by the same tests: the DC file the
// records without a DC datum, the IP file (unless `resistivity_only`) those without a
// chargeability, and both a record without a voltage, as one datum.
void count_dcip3d_left_out(LeftOutTally& tally, const OutputSelectionState& selection,
                           bool resistivity_only, const OutputOptions& o);

// Writes the files from records 1 to output_reading_count of the selection, reading
// the output options, the error definitions' Vp sign rule, the stored observed-data
// names and the press's array type (7: Downhole Pole-Pole). The depth range is the
// selection's. `numres`, `numip` return the counts of the last transmitter group (0
// when records that open no group follow it); `numResTot`, `numIPTot` the DC and IP
// data lines written; `chlkup` the coordinate header. `resistivity_only` is the
// "Output Data" list on "Resistivity Only": no IP file is written. `now` is the clock
// the headers' dates come from.
//
// A failure ends the run with "An error occurred while writing the UBC obs data: " and
// its description; every file is then closed with what was written so far, and the
// caller goes on. program_busy is raised for the run and put back afterwards.
void create_dcip3d_obs_files(const std::filesystem::path& folder, OutputSelectionState& selection,
                             float depthMin, float depthMax, int32_t& numres, int32_t& numip,
                             int32_t& numResTot, int32_t& numIPTot, std::string& chlkup,
                             bool resistivity_only, int32_t survey_type, const OutputOptions& o,
                             const std::function<double()>& now);

}  // namespace orvex::output
