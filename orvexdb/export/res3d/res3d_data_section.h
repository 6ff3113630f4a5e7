// The data section of a Res3dinv data file, after the mesh section: the measurement
// type, the locations table that lets inversion results find their readings, the point
// electrodes, the number of data, the IP and error declarations, and one line per
// reading or per vector pair.
#pragma once

#include "export/output_file.h"
#include "export/output_left_out.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "export/res3d/res3d_export_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::output {

// The geometric term of four electrodes given in the order C1, C2, P1, P2 (in the
// potential places of the factor routine), each with its elevation as its depth when
// `with_depth`, else 0.
double res3d_geometric_term(const ElectrodePoints& e, bool with_depth);

// Writes the section from the selected records and the run (its vector pairs
// with "Output Vector Data"). Records whose
// geometric term is 0 lose their output flag. [RESINV3D Locations Table] is made again
// and left open in the output window's locations recordset, for the driver to close.
// Each value a written line holds as the file's missing value joins the run's
// written_missing.
// Status 0, or -1 after "An error occurred while writing the res3d data: " (a value that
// does not fit its field is such a failure).
void output_res3d_data(OutputFile& out, Res3dRun& run, int32_t& status);

// The data lines the section would write from the selected records and the run: the records flagged
// for output with a geometric term, or the vector pairs.
int32_t res3d_data_count(const Res3dRun& run);

// The selected records that give no data line, by what keeps each out.
struct Res3dLeftOut {
  enum class Reason : std::size_t {
    None,             // written
    NoVoltage,        // none of its readings holds a primary voltage
    NoResistivity,    // none holds a usable resistivity, and its line would write one
    NoGeometricTerm,  // its electrodes, as written, give no geometric term
    Count
  };
  std::array<int32_t, static_cast<std::size_t>(Reason::Count)> counts{};
};
Res3dLeftOut res3d_left_out(const Res3dRun& run);
// The lines the end message adds for them ("Left out of the file:" and a line a reason)
// after what the selection counted; empty when nothing was left out.
std::string res3d_left_out_text(const Res3dLeftOut& left_out, LeftOutTally selection = {});

// The vector pairs that give a line: both readings still to be written and a primary
// voltage on the first; the number of data of a vector file.
int32_t res3d_written_pair_count(const Res3dRun& run);

}  // namespace orvex::output
