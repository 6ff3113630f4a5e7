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

// The listing file's path where the answer puts it: a name or a relative path in the
// folder of the survey database, an absolute path as it stands ("\" read as "/"); empty
// for an empty answer. Whether the open survey or one of its files is named is the
// caller's check, made on this path.
std::string dump_file_path(const std::string& database_path, const std::string& answer);

}  // namespace orvex::import
