#include "util/debug_switch.h"

#include "prompt/prompt.h"
#include "util/day_count.h"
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

std::string start_up_line(const ProgramVersion& version, double date) {
  const DateParts p = date_parts(date);
  const std::string month = QLocale().monthName(p.month, QLocale::ShortFormat).toStdString();
  char when[64];
  std::snprintf(when, sizeof when, "%02d-%s-%04d %02d:%02d", p.day, month.c_str(), p.year, p.hour,
                p.minute);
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
    const auto pos = ascii_upper_case(command_line).find("DEBUG");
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
