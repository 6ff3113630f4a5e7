// The fuzz targets of the program's readers hand their input to the reader the way the
// program does: the instrument and column files to the import driver as the import
// window's "Scan File" does (decoded and listed, nothing stored), the other files to the
// command or dialog that reads them. Each input starts from a fresh import state with the
// program's readers and hooks installed, as the program sets them up at its start.
#pragma once

#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::fuzz {

using kestrine::fuzz::Choice;
using kestrine::fuzz::clear_work_folder;
using kestrine::fuzz::Pair;
using kestrine::fuzz::split_choice;
using kestrine::fuzz::split_pair;
using kestrine::fuzz::work_folder;

// Writes the input as the named file of the process's work folder; returns its path.
std::string write_input(const std::string& name, const uint8_t* data, std::size_t size);

// Fresh import state with the program's readers and hooks installed and a prompt that
// shows nothing and takes the first button and any offered text. The open survey
// database (open_survey) stays open.
void start_input();

// A new survey database with every table at `file`, opened as the program opens one and
// made the survey of the process; status 0 when it is open.
void create_survey(const std::string& file, int32_t& status);

// A survey database with every table, made in the work folder and opened as the
// program opens one, at the first call; it stays open for the whole run. Targets only
// scan and read, so what one input leaves there is what the next one finds.
void open_survey();

// The ELREC format code the detection finds in the file (-1 none); it also sets the
// state the detection leaves for the readers, as the import window's run does.
int32_t detect_elrec(const std::string& path);

// The whole import-window detection of the file's format (-1 unknown).
int32_t detect_format(const std::string& path);

// Runs the file through the import driver as the given format code: a scan unless
// another action (kReadNamesOnly) is given.
void scan(const std::string& path, int32_t code);
void scan(const std::string& path, int32_t code, int32_t action);

}  // namespace orvex::fuzz
