// The control files of a UBC DAVO2Z line: "<base>_vp.inp" for dcinv2d and, unless only
// resistivity is written, "<base>_ip.inp" for ipinv2d, each also written as the name
// the program looks for by default ("dcinv2d.inp", "ipinv2d.inp"). Version 5.0 reads
// keyword lines, versions 2.0 and 3.0 positional lines with trailing comments.
#pragma once

#include "export/output_writer.h"
#include "export/twod/ubc2d/davo2z_line.h"

#include <string>
#include <vector>

namespace orvex::output {

// The model values and the chi choice the control files take.
struct Davo2zModels {
  float res_initial = 100, res_reference = 100;  // ohm-m; not above 0: the default
  float chg_initial = 1, chg_reference = 1;
  bool null_chi = false;  // "Use NULL chi factor"
};

// The lines of the DC (ip false) or IP control file.
std::vector<std::string> davo2z_control_lines(const Davo2zLine& line, const Davo2zModels& models,
                                              bool ip);

// Writes the line's control files and their copies in its folder.
void write_davo2z_control_files(const Davo2zLine& line, const Davo2zModels& models);

// The window's values: the 2-D model boxes, and the press's chi choice.
Davo2zModels davo2z_window_models(const OutputWindowChoices& choices);

}  // namespace orvex::output
