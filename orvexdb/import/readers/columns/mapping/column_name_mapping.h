// Gives every input column of the file being imported its field code, by its name and the
// alias table, and settles the range of decay windows the columns hold.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

inline constexpr const char* kTooFewColumnsMessage =
    "There are not enough data columns to create database (eg file may not contain enough "
    "data channels)";

// Maps column_names(1..column_count) of import_state().column_mapping; with
// `use_user_names` the names the user chose (user_database_name) instead. Returns the
// message to show, empty on success; status 0, or -1 with the message.
std::string map_column_names(int32_t line_direction, bool range_from_columns, bool use_user_names,
                             int32_t& status);

}  // namespace orvex::import
