#include "util/runtime/debug_switch.h"

#include "prompt/prompt.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "debuglog/debug_log.h"
#include "text/text_basics.h"
#include "debuglog/debug_log_state.h"

#include <QLocale>

#include <cstdio>

namespace orvex::util {

using namespace kestrine::debuglog;
using namespace kestrine::text;

namespace {

void stop_debug() {
  DebugLogState& s = debug_log_state();
  write_debug_log(1, "Debug Off");
  kestrine::prompt::message_box("Debug stopped. File is: " + s.debug_log_path);
  s.debug_level = 0;
}

}  // namespace

size_t find_debug_word(std::string_view command_line) {
  const std::string upper = ascii_upper_case(command_line);
  // Only the word itself counts: "DEBUG" inside a path or a longer word is part of it.
  for (size_t pos = upper.find("DEBUG"); pos != std::string::npos;
       pos = upper.find("DEBUG", pos + 1)) {
    const bool starts = pos == 0 || upper[pos - 1] == ' ';
    const bool ends = pos + 5 == upper.size() || upper[pos + 5] == ' ';
    if (starts && ends) return pos;
  }
  return std::string::npos;
}

std::string start_up_line(const ProgramVersion& version, double date) {
  const std::string when = day_month_year_time_text(date);
  return "Start Orvexdb " + std::to_string(version.major) + "." + std::to_string(version.minor) +
         "." + std::to_string(version.revision) + " " + when;
}

char locale_decimal_separator() {
  const QString text = QLocale().toString(1.1);
  return text.size() > 1 ? text.at(1).toLatin1() : '.';
}

char decimal_counterpart(char decimal) { return decimal == '.' ? ',' : '.'; }

void debug_at_program_start(std::string& command_line, bool read_command_line,
                            const ProgramVersion& version) {
  DebugLogState& s = debug_log_state();
  if (read_command_line) {
    s.debug_level = 0;
    s.trace_depth = 0;
    const auto pos = find_debug_word(command_line);
    if (pos != std::string::npos) {
      s.debug_level = 1;
      command_line.replace(pos, 5, "     ");
      command_line = trim(command_line);
    }
  }
  s.debug_log_path = default_debug_log_path();
  if (s.debug_level > 0) write_debug_log(1, start_up_line(version, now_date()));
}

bool debug_menu_clicked(const ProgramVersion& version) {
  DebugLogState& s = debug_log_state();
  if (s.debug_level >= 1) {
    stop_debug();
    return false;
  }
  s.debug_log_path = default_debug_log_path();
  s.debug_level = 1;
  write_debug_log(-1, "");
  write_debug_log(1, start_up_line(version, now_date()));
  const char decimal = locale_decimal_separator();
  write_debug_log(1, std::string("Locale Decimal: ") + decimal);
  write_debug_log(1, std::string("Locale Comma: ") + decimal_counterpart(decimal));
  return true;
}

void debug_at_program_exit() {
  if (kestrine::debuglog::debug_log_state().debug_level > 0) stop_debug();
}

}  // namespace orvex::util
