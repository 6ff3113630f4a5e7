// The two switches of the File menu, both off when the program starts and not kept in
// the settings: "&Explain" (the survey database's explain flag: deleting a data file
// first shows the plan of its query) and "&Profile".
#pragma once

namespace orvex::mainwin {

struct ShellSwitches {
  bool profile_mode = false;
};
ShellSwitches& shell_switches();
void reset_shell_switches();

// Flip a switch; each gives its new state.
bool menu_explain();
bool menu_profile();

}  // namespace orvex::mainwin
