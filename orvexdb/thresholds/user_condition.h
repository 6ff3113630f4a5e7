// What a threshold accepts from the user before it reaches a statement: the name of the
// flag to turn off, and an SQL condition over the readings. The condition is pasted into
// "... AND (" condition ") AND Owner = ?", so it must stand as one closed expression:
// text that closes the parenthesis early ("1=1) OR (1=1") would widen the statement to
// readings of other nodes. The threshold rules and the SQL threshold window share this
// one check.
#pragma once

#include "dao/dao.h"

#include <array>
#include <string>
#include <string_view>

namespace orvex::thresholds {

// The flags a threshold may turn off, as their column names in [Readings Data Table].
inline constexpr std::array<std::string_view, 4> kThresholdFlags = {"UseReading", "UseRes", "UseIP",
                                                                    "DataMask"};

// Whether the text is exactly one of the four flag names.
bool is_threshold_flag(std::string_view chflag);

// Why the condition cannot be used, or empty when it can: it must not be blank, must
// hold one expression (no ";" and no "?" placeholder), its parentheses must balance
// without ever closing one it did not open, and "SELECT 1 FROM [Readings Data Table]
// WHERE (" condition ")" must compile on the database. Nothing is run.
std::string user_condition_problem(kestrine::dao::Database& db, std::string_view condition);

// The same check, raising a syntax error of the database layer with the problem.
void require_user_condition(kestrine::dao::Database& db, std::string_view condition);

}  // namespace orvex::thresholds
