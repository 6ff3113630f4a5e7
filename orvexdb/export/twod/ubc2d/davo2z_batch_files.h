// The batch files of a UBC DAVO2Z line: "<base>_run.bat" runs both inversions,
// "<base>_run_VP.bat" the DC one and "<base>_run_IP.bat" the IP one, each keeping the
// programs' results under the line's name; and the line's entries of "run_all.bat".
#pragma once

#include "export/output_file.h"
#include "export/twod/ubc2d/davo2z_line.h"

#include <string_view>

namespace orvex::output {

// The three files in the line's folder; with "Resistivity Only" the IP file is empty.
void write_davo2z_batch_files(const Davo2zLine& line);

// The run-all file's lines that enter the line's folder (an empty line and "cd"), and
// those that run the line and come back.
void start_run_all_entry(OutputFile& run_all, std::string_view base);
void end_run_all_entry(OutputFile& run_all, std::string_view base);

}  // namespace orvex::output
