// The program's command line at start-up: a survey database to open, or keyword pairs
// (KEYWORD=value): EMLAYER imports finished EM runs into new databases; UPDATE, EMPROCESS,
// EMINVERT and EMOUTPUT open a database, recompute its plot points, run their EM work and
// end the program. Quotes group nothing: they become blanks, and a value ends at the next
// blank; only a database path alone may hold blanks.
#pragma once

#include "commands/batch_em_services.h"
#include "mainwin/shell/node_show_services.h"
#include "mainwin/shell/shell_window.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

struct CommandPair {
  // Upper case.
  std::string keyword;
  std::string value;
  // The words after the value, for the keywords that take them.
  std::string rest;
};

struct ParsedCommandLine {
  // "--help", "-h", "-?" or "/?" alone: the usage is printed and the program ends.
  bool usage_requested = false;
  // A line without "=": the database to open (empty when the line is empty).
  std::string database_path;
  // The pairs in order. EMINVERT, EMPROCESS, EMOUTPUT and UPDATE take the rest of the
  // line and end it; unknown keywords are dropped with their values.
  std::vector<CommandPair> pairs;
};

ParsedCommandLine parse_command_line(std::string_view text);

// A line of keyword pairs: the run is unattended from the start-up's first step.
bool is_batch_command_line(std::string_view text);

// What --help prints.
const char* command_line_usage();

// Runs the start-up command line. end_program is set when a keyword that ends the
// program was taken; the result is the program's exit status then (0 only when the
// work succeeded). While keyword pairs run, messages go to the error stream and the
// debug log and questions take their first answer: no user waits at a batch run. An
// EMLAYER value that names no runs (missing, a folder, another extension) ends the
// program too, with status 1; --help prints the usage and ends it with 0.
// `show` finds and shows the first node of the database opened; `em` runs the EM keywords.
int run_command_line(ShellWindow& window, std::string& command_line, bool& end_program,
                     const NodeShowServices& show, const commands::BatchEmServices& em);
// The same with the program's own: the display's routines and program_batch_em_services().
int run_command_line(ShellWindow& window, std::string& command_line, bool& end_program);

}  // namespace orvex::mainwin
