// Rows of [Output Time Windows]: reading a stored set, writing one, finding one by
// name, and whether readings refer to one.
#pragma once

#include "dao/dao.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::processing {

// The set of the current row; none when its lists hold fewer values than NumWindows
// (or, with `exact`, any other number of bytes).
std::optional<TimeWindowSet> read_window_row(kestrine::dao::Recordset& table, bool exact);

// Sets the fields of the row being added or edited from the set and saves it; the
// saved row becomes current. A name longer than the column raises the database error.
void write_window_row(kestrine::dao::Recordset& table, const TimeWindowSet& set);

// Moves to the row of that name (letter case aside, matched as a value); false when
// there is none.
bool find_window_row(kestrine::dao::Recordset& table, const std::string& name);

// True when some reading of the database refers to the set.
bool window_set_in_use(kestrine::dao::Database* database, int32_t id);

// Stores the set by name: the row of that name is replaced, or a row is added. A row
// that readings use is left as it is (false is returned, nothing stored).
bool store_window_set_by_name(kestrine::dao::Recordset& table, const TimeWindowSet& set,
                              kestrine::dao::Database* readings_database);

}  // namespace orvex::processing
