// Where every importer hands its readings: files each reading under its line node,
// writes a new row or repeats a stored one, matches its window set, records its
// stations, stores its decay and comment, and indexes every row it adds. Inversion
// results take a road of their own through it (inversion_merge.h).
#pragma once

#include "db/readings/reading_record.h"
#include "import/import_reasons.h"

#include <cstdint>

namespace orvex::import {

// Import file types of inversion results, which update the stored readings they
// belong to.
bool is_inversion_result_type(int32_t import_file_type);

// Counts the stored reading `r` into the file's tally by the reasons marked on it, then
// clears them, so that no later reading is counted by them. Stored off whole, it is counted
// under the reasons that turned it off whole alone; with its resistivity off, under each
// reason of the import that turns the resistivity off, or as the file gives it when it had
// none (a mark whose resistivity a later rule turned back on, a use-resistivity column,
// counts for nothing). Values stored otherwise than the file gives them are counted apart.
void count_reading_reasons(const db::ReadingWithTexts& r, ReadingReasons& reasons,
                           ReasonTally& tally);

// status: 0 when the reading was stored, -1 on failure (shown, except a failed window
// match, which has shown its own, and an inversion datum that belongs to no stored
// reading). owner_id 0 lets an inversion datum without stored reading ask for a node.
void store_data_record(int32_t& owner_id, int32_t survey_file_id, int32_t import_file_type,
                       int16_t add_new, int16_t interactive, int16_t merge_by_location_table,
                       int32_t matched_downhole_type, int32_t data_part,
                       db::ReadingWithTexts& reading, int32_t& status);

}  // namespace orvex::import
