// Registering the file a reading comes from in [Survey Data Files]: one row per file
// name, found again when the same name is imported a second time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::db {

// The ID of the [Survey Data Files] row of the file being imported; the readers pass it
// to the reading store.
int32_t& current_survey_file_id();

// The name a file is registered under: trimmed, every other character (apostrophes and
// quotes included) as it stands.
std::string stored_file_name(std::string_view file_name);

// The ID of the row of the file name (trimmed), added with the
// trimmed instrument text ("Zodude VOR" when blank) when there is none. -1 with no
// database open (silently) or when the row cannot be stored (with a message).
int32_t store_file_name(std::string_view file_name, std::string_view instrument);

// Registers the file name of the path and keeps its ID in current_survey_file_id.
// 0 when registered, -1 otherwise.
int32_t store_data_record_setup(std::string_view path, std::string_view instrument);

void reset_survey_file_registration();

}  // namespace orvex::db
