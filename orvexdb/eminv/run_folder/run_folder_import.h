// The import of an EMLayer run folder into a new survey database: the control file, the
// start model, the transmitter and receiver files, then every station with its
// readings and result row, reported in "EMLayer_import.log" in the run folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvex::eminv {

// What the import reaches of the main window.
struct RunFolderImportServices {
  // Makes a new survey database at the path the open one, a file of that name being
  // replaced; status 0 when it is open.
  std::function<void(std::string& path, int32_t& status)> create_database;
  // The date and time the log is stamped with, as a date value.
  std::function<double()> now;
  // A line for the progress box of the run panel.
  std::function<void(std::string_view text)> progress_line;
  // The progress box emptied.
  std::function<void()> clear_progress;
};

// Mode 0 interactive (messages also in message boxes; an existing database is replaced
// only after the user agrees), -1 batch (messages only in the log). An empty line label
// comes from the control file and returns as the survey tree names the line; an empty
// description is the run folder's name; an empty database path is
// "../" + line + "_" + description + ".mdb" from the run folder. ierr is negative when
// the EM tables of the new database could not be made. True when every station was
// walked.
bool import_emlayer_inversion(int32_t imode, const std::string& ctlName, std::string& chline,
                              std::string& chDescr, std::string& dbFile, int32_t& ierr,
                              const RunFolderImportServices& services);

}  // namespace orvex::eminv
