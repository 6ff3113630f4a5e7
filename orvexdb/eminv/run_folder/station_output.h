// The output file "emlayer.out" that the outside inversion program leaves in each
// station folder of a run: the misfit of every iteration, the elapsed time, the final
// layered model and the modelled value, misfit and misfit flag of every channel of
// every transmitter/receiver pair. A file that ends early or is malformed gives the
// station no inversion result and is reported; it never ends the import.
#pragma once

#include "eminv/run_folder/run_file_lines.h"
#include "eminv/run_folder/run_import_log.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::eminv {

// The end-of-file-guarded line reader of the output file (luf) of station chstn: 0 in
// ierr and the next line in chstr; at the end of the file "The inversion output file is
// invalid for station " + chstn in the import log (luerr) and the progress box, the
// program-wide iteration_count 0, ierr -1 and chstr unchanged.
void check_inv_input_file(RunFileLines& luf, RunImportLog& luerr, const std::string& chstn,
                          std::string& chstr, int32_t& ierr);

// Reads the open output file of the station into the program-wide station result (the
// iterations, elapsed time and layers) and values 6 to 8 of the station data table, by
// the current control's pairs and receivers' channel counts. A layer takes the values
// the file does not give (the thickness when its line has none, values 4 to 8) from
// the start model's layer of the same number, and beyond it 0 with vary flags 1; the
// first iteration's values after the misfit are 0. An invalid file is reported once
// and leaves iteration_count 0, keeping the layers read; status 0 for a file read
// whole, -1 for an invalid one.
int32_t read_inversion_output(RunFileLines& file, const std::string& station, RunImportLog& log);

// Clears the station result and reads the station folder's "emlayer.out" as above.
// RunFileError when the file cannot be opened.
int32_t read_station_output(const std::filesystem::path& station_folder, const std::string& station,
                            RunImportLog& log);

}  // namespace orvex::eminv
