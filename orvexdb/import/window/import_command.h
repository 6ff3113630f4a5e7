// The import window's command: the options read from the window, the files of the run,
// the inversion merge through a location table, and each file handed to the import
// driver once or twice with the action the pressed button asks for.
#pragma once

#include "util/runtime/program_version.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// index: kCommandReadNames (-1), kCommandImport (0), kCommandScan (1),
// kCommandExportListing (2) or kCommandImportWithoutScan (3).
void run_import_command(int32_t index);

// The first line of a listing file: the input file's name, the program version and the
// date (a day count) as dd/mm/yyyy.
std::string dump_header_line(const std::string& file_name, const util::ProgramVersion& version,
                             double date);

// The listing file's path: the file-name part of the answer in the folder of the survey
// database, so that a typed answer cannot place the file anywhere else.
std::string dump_file_path(const std::string& database_path, const std::string& answer);

}  // namespace orvex::import
