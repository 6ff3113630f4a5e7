// The default window file TimeWindows.dat in the install folder and the window files
// the user reads and writes: filling a table of stored sets from them, and writing the
// stored sets back.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::processing {

// The default file's path in the install folder.
std::string default_window_file_path();

// Fills `table` ([Output Time Windows]) with every set of the default file or, when it
// is missing or not valid, with the built-in sets, stored by name. Rows that readings of
// `readings_database` use are left as they are. Leaves the current set holding the
// ELREC code-6 set. Database errors pass to the caller.
void load_default_time_windows(kestrine::dao::Recordset& table,
                               kestrine::dao::Database* readings_database = nullptr);

// Asks for a window file and stores its sets by name in `table`, asking before a set
// replaces a stored one; sets that readings use are skipped.
void read_time_window_file(kestrine::dao::Recordset& table,
                           kestrine::dao::Database* readings_database = nullptr);

// Mode 0: the default file, keeping the previous one as TimeWindows.bak; the sets of
// the previous file that `table` lacks are kept in it. Mode 1: a file the user chooses.
// The file is written under a temporary name and then put in place, so a failed write
// leaves the previous file whole. Failures pass to the caller.
void save_time_window_file(int32_t mode, kestrine::dao::Recordset& table);

}  // namespace orvex::processing
