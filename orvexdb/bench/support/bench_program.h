// The program as a benchmark drives it: what it installs at start-up (its hooks), a
// quiet prompt in place of its windows (the first button, the offered text), the data
// units answered as mA and mV, the node choice answered with the survey's own node,
// and the settings and install folders in the run's folder. Survey databases are made,
// opened and filled through the program's own paths.
#pragma once

#include "bench/support/synthetic_instrument_files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::bench {

// A fresh program state with the environment above; run before each case (the survey
// open before is closed).
void reset_bench_program();

// The texts the prompt showed since the last reset, in order.
std::vector<std::string> prompt_texts();

// The next input box is answered with `text` instead of the text it offers.
void queue_prompt_input(const std::string& text);

// A new survey database at `path` (removed first if it is there) with every table in its
// current structure, as "Create Database" leaves it, and the built-in window sets,
// opened as the program's survey, with a node "Survey" under the root for the imports;
// returns that node's ID.
int32_t create_survey(const std::filesystem::path& path);

// Opens an existing survey database as the program's survey, with its recordsets.
void open_survey(const std::filesystem::path& path);

// Closes the program's survey.
void close_survey();

// Imports the files into the open survey as the import window's Import button does (a
// scan, then each file in a transaction of its own) and returns the readings the
// survey holds then. Throws std::runtime_error when the import did not say that it
// stored the files' readings.
int64_t import_files(const std::vector<std::filesystem::path>& files);

// A survey database of `readings` readings made by the program's import of the Prosys
// file with those positions, made at its first call in the run and kept for the rest
// of the run. Work on a copy: copy_of_imported_survey.
const std::filesystem::path& imported_survey(int32_t readings, Positions positions);

// A copy of that survey at `target` (replacing what is there), for a case that opens
// and may change it.
void copy_of_imported_survey(int32_t readings, Positions positions,
                             const std::filesystem::path& target);

// The readings the open survey holds.
int64_t survey_reading_count();

}  // namespace orvex::bench
