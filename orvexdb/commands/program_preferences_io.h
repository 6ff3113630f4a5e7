// Reading and saving the program preferences: each preference is stored under a fixed
// name in the settings section PlotPreferences and as a row of the open database's
// [Database Display Settings]; the database's row wins over the settings. Every read
// starts from the defaults, except the "kept" preferences, which keep their values.
#pragma once

#include "dao/dao.h"
#include "settings/application_keys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::commands {

// The text that stands for an absent value in both stores.
inline constexpr std::string_view kNoValue = "<no value>";
inline constexpr std::string_view kPreferencesApplication = kestrine::settings::program_application;
inline constexpr std::string_view kPreferencesSection = "PlotPreferences";

// The stored names of the 46 preferences, in reading order.
std::vector<std::string> preference_names();

// The Setting of the row named `name`, or the default when there is no recordset, no
// such row, a Null Setting or any error.
std::string get_database_setting(kestrine::dao::Recordset* recordset, std::string_view name,
                                 std::string_view default_value);
// Updates or adds the row; false when no database is open or the write failed.
bool put_database_setting(kestrine::dao::Recordset* recordset, std::string_view name,
                          std::string_view setting);

// Fills the preferences from the settings and the open database, then sets the six
// main-window check boxes through the window's services.
void read_program_preferences();

// Writes every preference to the settings and, while a database is open, to its table.
// Each failed write is logged; the result is 0 when every write worked, else -1.
int32_t save_current_program_settings();

// The preference save that the defaults dialog's "Done" and the exit run, passed to them:
// the program's own is save_current_program_settings(); tests pass a recording one.
using SavePreferences = std::function<void()>;
SavePreferences program_save_preferences();

}  // namespace orvex::commands
