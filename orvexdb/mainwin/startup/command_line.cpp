#include "mainwin/startup/command_line.h"

#include "commands/plot_point_upkeep.h"
#include "mainwin/startup/batch_em_commands.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_open.h"
#include "mainwin/startup/unattended_prompt.h"

#include "db/survey_database.h"
#include "dbmaint/upgrade/upgrade_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

namespace orvex::mainwin {

using kestrine::debuglog::write_debug_log;

namespace {

bool ends_the_line(std::string_view keyword) {
  return keyword == "EMINVERT" || keyword == "EMPROCESS" || keyword == "EMOUTPUT" ||
         keyword == "UPDATE";
}

// The path looked up, with the folder it was looked up in when it is relative.
std::string missing_database_message(const std::string& path) {
  std::string text = "The specified database file doesn't exist: " + path;
  std::error_code ec;
  if (std::filesystem::path(path).is_relative())
    text += " (in " + std::filesystem::current_path(ec).string() + ")";
  return text;
}

bool database_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Opens the database and, only when the open worked, brings the geometry of its readings
// up to date: the whole upkeep, whose location lookup gives the electrodes the map
// positions that the plot points are formed from. True when both worked and every
// reading was placed; every failure has been reported once.
bool open_and_update(ShellWindow& window, std::string path, bool unattended,
                     const NodeShowServices& show) {
  int32_t ierr = 0;
  open_database(window, kOpenDatabase, path, ierr, show);
  write_debug_log(1, "open_database");
  db::SurveyDatabase& survey = db::survey_database();
  if (ierr != 0 || !survey.open) return false;
  if (survey.database.ReadOnly()) {
    // The open has said so on screen; an unattended run names the refused work too.
    if (unattended)
      kestrine::prompt::message_box("The plot points of " + path +
                                    " were not updated: the survey is open read-only.");
    return false;
  }
  // The open recomputed them already, and that failed and was reported.
  if (dbmaint::upgrade_state().plot_points_need_update) return false;
  return commands::Update_plot_points() == 0;
}

int run_keyword(ShellWindow& window, const CommandPair& pair, const NodeShowServices& show,
                const commands::BatchEmServices& em) {
  write_debug_log(1, "Commandline: " + pair.keyword + " " + pair.value + " " + pair.rest);
  // Refused before the database is touched when the EM runs are not installed.
  if (!em_command_available(pair.keyword, em))
    return run_em_command(window, pair.keyword, pair.rest, em);
  if (!database_exists(pair.value)) {
    kestrine::prompt::message_box(missing_database_message(pair.value));
    return 1;
  }
  if (!open_and_update(window, pair.value, true, show)) return 1;
  if (pair.keyword == "UPDATE") return 0;
  return run_em_command(window, pair.keyword, pair.rest, em);
}

}  // namespace

ParsedCommandLine parse_command_line(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '"', ' ');
  line = kestrine::text::trim(line);
  ParsedCommandLine parsed;
  if (line == "--help" || line == "-h" || line == "-?" || line == "/?") {
    parsed.usage_requested = true;
    return parsed;
  }
  if (line.find('=') == std::string::npos) {
    parsed.database_path = line;
    return parsed;
  }
  while (line.find('=') != std::string::npos) {
    const size_t equals = line.find('=');
    CommandPair pair;
    pair.keyword =
        kestrine::base::ascii_upper(kestrine::text::trim(std::string_view(line).substr(0, equals)));
    std::string after = line.substr(equals + 1);
    after.erase(0, after.find_first_not_of(' '));
    const size_t blank = after.find(' ');
    pair.value = after.substr(0, blank);
    line = blank == std::string::npos ? std::string() : kestrine::text::trim(after.substr(blank));
    if (ends_the_line(pair.keyword)) {
      pair.rest = line;
      parsed.pairs.push_back(pair);
      break;
    }
    if (pair.keyword == "EMLAYER") parsed.pairs.push_back(pair);
  }
  return parsed;
}

bool is_batch_command_line(std::string_view text) { return text.find('=') != text.npos; }

const char* command_line_usage() {
  return "Usage: Orvexdb [DEBUG] [survey database]\n"
         "       Orvexdb [DEBUG] KEYWORD=value [...]\n"
         "\n"
         "Without keywords the program opens the survey database (a path with blanks may\n"
         "stand alone) and waits for the user. Keywords run without a user:\n"
         "  EMLAYER=<file.ctl | list.bat>  import finished EM layered-earth runs, each into a\n"
         "                                 new survey database beside its run folder\n"
         "  UPDATE=<survey>                recompute the electrode positions and plot points\n"
         "  EMPROCESS=<survey>             invert every line of the process control table\n"
         "  EMINVERT=<survey> <line> [RESUME] [FORWARD=n] [PREVIOUSMODEL=misfit]\n"
         "                    [control name] [model name]\n"
         "                                 invert one line\n"
         "  EMOUTPUT=<survey> <line> <output definitions file>\n"
         "                                 write the inversion results of one line\n"
         "UPDATE, EMPROCESS, EMINVERT and EMOUTPUT end the program with status 0 when the\n"
         "work was done; messages go to the error stream. DEBUG writes the debug log\n"
         "orvexdb.debug in the current folder. --help shows this text.\n";
}

int run_command_line(ShellWindow& window, std::string& command_line, bool& end_program) {
  return run_command_line(window, command_line, end_program, program_node_show_services(),
                          program_batch_em_services(window));
}

int run_command_line(ShellWindow& window, std::string& command_line, bool& end_program,
                     const NodeShowServices& show, const commands::BatchEmServices& em) {
  const ParsedCommandLine parsed = parse_command_line(command_line);
  if (parsed.usage_requested) {
    std::cout << command_line_usage() << std::flush;
    end_program = true;
    return 0;
  }
  if (!parsed.database_path.empty()) {
    if (!database_exists(parsed.database_path)) {
      kestrine::prompt::message_box(missing_database_message(parsed.database_path));
      return 1;
    }
    return open_and_update(window, parsed.database_path, false, show) ? 0 : 1;
  }
  if (parsed.pairs.empty()) return 0;
  UnattendedPrompt unattended;
  int status = 0;
  for (const CommandPair& pair : parsed.pairs) {
    write_debug_log(1, "Keywords: " + pair.keyword + " " + pair.value + " " + pair.rest);
    if (pair.keyword == "EMLAYER") {
      // A value that names no runs at all ends the program with a failure, said: nobody
      // may be left at a window that shows nothing of what was asked.
      if (const std::optional<std::string> refusal = emlayer_source_refusal(pair.value)) {
        kestrine::prompt::message_box(*refusal);
        status = 1;
        end_program = true;
        continue;
      }
      if (const int imported = import_emlayer_runs(window, pair.value, em); imported != 0)
        status = imported;
      continue;
    }
    // An empty value stops the line.
    if (pair.value.empty()) break;
    end_program = true;
    // A failure of any pair stands in the exit status.
    if (const int ran = run_keyword(window, pair, show, em); ran != 0) status = ran;
  }
  // The exit that follows closes the database and saves the settings: it asks nobody
  // either.
  if (end_program) unattended.keep_for_exit();
  return status;
}

}  // namespace orvex::mainwin
