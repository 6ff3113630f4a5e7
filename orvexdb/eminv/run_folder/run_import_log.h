// Where the readers of an EMLayer run folder report: the import log in the run folder,
// the progress box of the run panel and, in an interactive import only, a message box.
// The import supplies the sink; tests record what is written.
#pragma once

#include <stdexcept>
#include <string_view>

namespace orvex::eminv {

class RunImportLog {
 public:
  virtual ~RunImportLog() = default;
  // One line of the import log.
  virtual void log_line(std::string_view text) = 0;
  // A line break and the text appended to the progress box, its caret moved to the end.
  virtual void progress_line(std::string_view text) = 0;
  // The progress box emptied, as the stations of an import start.
  virtual void clear_progress() {}
  // A message box with an OK button in an interactive import; nothing in a batch run.
  virtual void show_message(std::string_view text) = 0;
};

// A message that ends the import before the database is made: in the log and, in an
// interactive import, in a message box.
void report_run_message(RunImportLog& log, std::string_view text);

// A fault of a run-folder file (missing, ending early, a count beyond the records'
// limits) that ends the import through its stage report; what() is the description.
class RunFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvex::eminv
