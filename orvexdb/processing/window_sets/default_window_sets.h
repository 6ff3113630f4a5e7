// The stored window sets of a new database: the [Output Time Windows] table with its
// index and, for a database created from scratch, the default sets.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::processing {

// The loader a new database's window sets come from: load_default_time_windows on the
// new table (no readings can use its rows yet).
void load_new_database_window_sets(kestrine::dao::Recordset& table);

// Installs load_new_database_window_sets as the loader the table creation calls.
void install_default_window_sets();

// Creates the table and its index and, in mode 0 only, the default sets, in one
// transaction: a failure leaves no table behind and passes to the caller.
void create_output_time_windows_table(kestrine::dao::Database& database, int16_t mode);

}  // namespace orvex::processing
