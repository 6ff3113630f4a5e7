#include "mainwin/startup/command_line.h"

#include "commands/plot_point_upkeep.h"
#include "mainwin/startup/batch_em_commands.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_open.h"

#include "db/survey_database.h"
#include "dbmaint/upgrade/upgrade_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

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

std::string trimmed(std::string_view text) {
  return std::string(kestrine::base::trim_blanks(text));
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
bool open_and_update(ShellWindow& window, std::string path, bool unattended) {
  int32_t ierr = 0;
  open_database(window, kOpenDatabase, path, ierr);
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
  return Update_plot_points() == 0;
}

const char* answer_name(kestrine::prompt::Answer answer) {
  using kestrine::prompt::Answer;
  switch (answer) {
    case Answer::Ok:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Abort:
      return "Abort";
    case Answer::Retry:
      return "Retry";
    case Answer::Ignore:
      return "Ignore";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
  }
  return "?";
}

// Nobody answers an unattended run: every text goes to the error stream and the debug
// log, and a question takes its first button (or the offered text), which is logged.
class LoggedQuietPrompt : public kestrine::prompt::Prompt {
 public:
  kestrine::prompt::Answer message_box(std::string_view text, std::string_view title,
                                       kestrine::prompt::Buttons buttons,
                                       kestrine::prompt::Icon icon) override {
    write_debug_log(1, "Batch message: " + std::string(text));
    const kestrine::prompt::Answer answer = quiet_.message_box(text, title, buttons, icon);
    if (buttons != kestrine::prompt::Buttons::Ok)
      write_debug_log(1, std::string("Batch answer: ") + answer_name(answer));
    return answer;
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    write_debug_log(1, "Batch question: " + std::string(text));
    std::optional<std::string> entered = quiet_.input_box(text, title, default_value);
    write_debug_log(1, "Batch answer: " + entered.value_or("(cancelled)"));
    return entered;
  }

 private:
  kestrine::prompt::ScriptedPrompt quiet_{&std::cerr};
};

// The unattended prompt for the length of a run; the previous one comes back after it.
class UnattendedPrompt {
 public:
  UnattendedPrompt()
      : previous_(kestrine::prompt::install_prompt(std::make_shared<LoggedQuietPrompt>())) {}
  ~UnattendedPrompt() { kestrine::prompt::install_prompt(previous_); }
  UnattendedPrompt(const UnattendedPrompt&) = delete;
  UnattendedPrompt& operator=(const UnattendedPrompt&) = delete;

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_;
};

int run_keyword(ShellWindow& window, const CommandPair& pair) {
  UnattendedPrompt unattended;
  write_debug_log(1, "Commandline: " + pair.keyword + " " + pair.value + " " + pair.rest);
  // Refused before the database is touched when the EM runs are not installed.
  if (!em_command_available(pair.keyword)) return run_em_command(window, pair.keyword, pair.rest);
  if (!database_exists(pair.value)) {
    kestrine::prompt::message_box(missing_database_message(pair.value));
    return 1;
  }
  if (!open_and_update(window, pair.value, true)) return 1;
  if (pair.keyword == "UPDATE") return 0;
  return run_em_command(window, pair.keyword, pair.rest);
}

}  // namespace

ParsedCommandLine parse_command_line(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '"', ' ');
  line = trimmed(line);
  ParsedCommandLine parsed;
  if (line.find('=') == std::string::npos) {
    parsed.database_path = line;
    return parsed;
  }
  while (line.find('=') != std::string::npos) {
    const size_t equals = line.find('=');
    CommandPair pair;
    pair.keyword = kestrine::base::ascii_upper(trimmed(std::string_view(line).substr(0, equals)));
    std::string after = line.substr(equals + 1);
    after.erase(0, after.find_first_not_of(' '));
    const size_t blank = after.find(' ');
    pair.value = after.substr(0, blank);
    line = blank == std::string::npos ? std::string() : trimmed(after.substr(blank));
    if (ends_the_line(pair.keyword)) {
      pair.rest = line;
      parsed.pairs.push_back(pair);
      break;
    }
    if (pair.keyword == "EMLAYER") parsed.pairs.push_back(pair);
  }
  return parsed;
}

int run_command_line(ShellWindow& window, std::string& command_line, bool& end_program) {
  const ParsedCommandLine parsed = parse_command_line(command_line);
  if (!parsed.database_path.empty()) {
    if (!database_exists(parsed.database_path)) {
      kestrine::prompt::message_box(missing_database_message(parsed.database_path));
      return 1;
    }
    return open_and_update(window, parsed.database_path, false) ? 0 : 1;
  }
  int status = 0;
  for (const CommandPair& pair : parsed.pairs) {
    write_debug_log(1, "Keywords: " + pair.keyword + " " + pair.value + " " + pair.rest);
    if (pair.keyword == "EMLAYER") {
      UnattendedPrompt unattended;
      if (const int imported = import_emlayer_runs(window, pair.value); imported != 0)
        status = imported;
      continue;
    }
    // An empty value stops the line.
    if (pair.value.empty()) break;
    end_program = true;
    // A failure of any pair stands in the exit status.
    if (const int ran = run_keyword(window, pair); ran != 0) status = ran;
  }
  // The exit that follows closes the database and saves the settings: it asks nobody
  // either.
  if (end_program) kestrine::prompt::install_prompt(std::make_shared<LoggedQuietPrompt>());
  return status;
}

}  // namespace orvex::mainwin
