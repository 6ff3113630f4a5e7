// Opening the database that holds a dataset (the EPSG dataset for the projection import)
// and listing its user tables and saved queries, asking for the file when none is given.
// On this system the database is the SQLite form of the dataset, reached through the
// database layer; its saved queries are the file's views.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::database {

inline constexpr const char* kDatasetDialogTitle = "Drill Hole Data Source";
inline constexpr const char* kDatasetDialogFilter =
    "Microsoft Access Database (*.mdb)|*.mdb|All files (*.*)|*.*";

// opened: -1 when the database is open and at least one name was listed, else 0.
// path_used: the path, set once the file is known to exist.
// chosen_path: set only when the path was picked in the file dialog and names were listed.
// name_count, names: the names at positions 1 to name_count; the array grows (its old
//   contents dropped) only when its upper bound is below the number of definitions, and
//   otherwise its entries beyond the count keep their old texts.
// database: the open database, closed on every failure.
// path: the file to open; when empty, the dialog asks for it and the answer is kept here.
void OpenDAODB(int16_t& opened, std::string& path_used, std::string& chosen_path,
               int32_t& name_count, std::vector<std::string>& names,
               kestrine::dao::Database& database, std::string& path);

// Whether a table or query name is the engine's own rather than the user's.
bool is_engine_object_name(const std::string& name);

// The grid viewer's sink for the trace lines of the projection panel it shares with the
// main program, which writes them to its debug log: the viewer keeps no debug log, so
// they are dropped here.
void debug_message_stub(int32_t mode, const std::string& message);

}  // namespace qelgrid::database
