// Making sure an opened or new survey database holds every main and EM inversion
// table. Each missing table is made with its index and default rows in one
// transaction, so a table is either whole or absent; tables already listed are left
// as they are (adding columns to older tables is the upgrade's work).
#pragma once

#include "db/schema/default_window_sets_hook.h"
#include "db/survey_database.h"

#include "dao/dao.h"

#include <cstdint>

namespace orvex::db {

// Modes: 0 a new file (the windows loader fills the window sets: the one given, else
// the one installed by the program, see default_window_sets_hook.h); 1 an
// opened file ([Database Display Settings] is left to the upgrade); 2 and -1 as 0
// without window sets. On failure the error is shown, the database closed, its open
// flag cleared and status set to -1; otherwise status is left as it was. Ends by
// calling create_db_inversion_tables.
void create_db_tables(int16_t mode, SurveyDatabase& survey, int32_t& status,
                      const DefaultWindowsLoader& load_default_windows = {});

// The six EM inversion tables; the mode does not change what is made.
void create_db_inversion_tables(int16_t mode, SurveyDatabase& survey, int32_t& status);

}  // namespace orvex::db
