#include "mainwin/shell/shell_switches.h"

#include "db/survey_database.h"

namespace orvex::mainwin {

ShellSwitches& shell_switches() {
  static ShellSwitches switches;
  return switches;
}

void reset_shell_switches() { shell_switches() = ShellSwitches{}; }

bool menu_explain() {
  bool& explain = db::survey_database().explain;
  explain = !explain;
  return explain;
}

bool menu_profile() {
  bool& profile = shell_switches().profile_mode;
  profile = !profile;
  return profile;
}

}  // namespace orvex::mainwin
