// Taking the opened survey database to ready (its recordsets open, orphaned readings
// gone, the survey transform loaded, the elevations triangulated) and back to closed.
#pragma once

#include "db/survey_database.h"

#include <cstdint>

namespace orvex::dbmaint {

// Opens the main tables' recordsets at stages 2001 to 2015, filling an empty [Output
// Time Windows] with the default sets, then the EM inversion tables'. Status 0; errors
// pass to the caller with the stage of the failed step kept.
void open_db_tables(db::SurveyDatabase& survey, int32_t& status);

// Opens the shared recordset of [Topography Grids] again and counts its rows as the
// stored grids; none is loaded, so the next elevation look-up reads them all.
void open_topography_grids(db::SurveyDatabase& survey);

// Makes the open database ready. Status 0, or -1 after showing "An error occurred while
// opening the database: " and the error.
void Open_MDB(db::SurveyDatabase& survey, int32_t& status);

// Closes every open recordset, ignoring their errors, and ends the working copy (an
// edited copy is written back first).
void close_db_tables();

// Writes the closing audit row, closes the recordsets and the file; in every case
// leaves the record closed with path "" and the elevation look-up cleared. A last commit
// that fails is shown: the last changes may not be saved.
void close_db();

}  // namespace orvex::dbmaint
