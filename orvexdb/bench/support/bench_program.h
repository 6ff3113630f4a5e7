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
#include <string_view>
#include <vector>

namespace orvex::bench {

// A fresh program state with the environment above; run before each case (the survey
// open before is closed).
void reset_bench_program();

// The processor time of the program, all its threads, which on a shared machine varies
// less than the time that passes: where the two differ, the difference is waiting (for
// the disk, for a core).
double cpu_seconds();
// The same of the calling thread alone: the time a walk on the main thread took, without
// the work it left to others.
double thread_cpu_seconds();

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

// What a crew picks in the import window before Import; an empty text leaves the
// window's first entry ("As Defined in File"). The array type "CSEM" also sets the
// frequency domain and the units, as the window does.
struct ImportChoices {
  std::string array_type;
  std::string line_direction;
};

// Imports the files into the open survey as the import window's Import button does (a
// scan, then each file in a transaction of its own) and returns the readings the
// survey holds then. Throws std::runtime_error when the import did not say that it
// stored the files' readings.
int64_t import_files(const std::vector<std::filesystem::path>& files,
                     const ImportChoices& choices = {});

// Imports a Res2dinv file into the open survey as Import Data > Inversion Data > ResInv2D
// does: the file handed to the import window, the line typed in as its Tx line, Import.
// Returns the readings the survey holds then; throws std::runtime_error when the import
// did not say that it stored the file's data.
int64_t import_res2dinv_file(const std::filesystem::path& file, const std::string& line);

// Imports a TEM processing file into the open survey as the EM import dialog does: its
// folder listed, the file previewed, the transmitter loop typed in, Import. Returns the
// readings the survey holds then; throws std::runtime_error when the import did not say
// that it imported the file's readings.
int64_t import_tem_file(const std::filesystem::path& file);

// What a survey holds: the IP readings of the Prosys file, the CSEM readings of the
// column file (distinct positions only) or the TEM readings of the processing file.
enum class SurveyKind { Ip, Csem, Tem };

// "ip", "csem" or "tem", for file and benchmark names.
const char* survey_kind_name(SurveyKind kind);

// A survey database of `readings` readings made by the program's import of the file of
// that kind with those positions, made at its first call in the run and kept for the
// rest of the run. Work on a copy: copy_of_imported_survey.
const std::filesystem::path& imported_survey(int32_t readings, Positions positions,
                                             SurveyKind kind = SurveyKind::Ip);

// A copy of that survey at `target` (replacing what is there), for a case that opens
// and may change it.
void copy_of_imported_survey(int32_t readings, Positions positions,
                             const std::filesystem::path& target, SurveyKind kind = SurveyKind::Ip);

// The rows the open survey's `table` holds (its name unbracketed).
int64_t survey_row_count(std::string_view table);

// The readings the open survey holds.
int64_t survey_reading_count();

}  // namespace orvex::bench
