// Statements that run with bound values but are kept in current_sql as the user would
// read them, with the values written in: an error report then shows what was meant.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::thresholds {

// Runs `bound` with `params`; current_sql holds `shown` afterwards, also on failure.
void execute_shown(kestrine::dao::Database& db, const std::string& shown, const std::string& bound,
                   const std::vector<kestrine::dao::Value>& params);
// Opens a dynaset on `bound` the same way.
kestrine::dao::Recordset open_shown(kestrine::dao::Database& db, const std::string& shown,
                                    const std::string& bound,
                                    const std::vector<kestrine::dao::Value>& params);

}  // namespace orvex::thresholds

namespace orvex::thresholds {

// Gives the node's [Survey Structure] row a new Revised, leaving current_sql on the
// command's own last statement.
void stamp_revised(int32_t node_id);

}  // namespace orvex::thresholds
