// How a writer reports its run through the program's progress service: the busy
// pointer while the run lasts, its progress-log entries as the status text, the
// readings written so far on the progress bar, and the user's request to stop.
#pragma once

#include "base/yield_pacer.h"
#include "progress/progress.h"

#include <cstdint>
#include <string_view>

namespace orvex::output {

class OutputProgress {
 public:
  // Busy from here to the end of the scope. `total` is the number of readings the run
  // will write, 0 when it is not known beforehand.
  explicit OutputProgress(int64_t total = 0);
  OutputProgress(const OutputProgress&) = delete;
  OutputProgress& operator=(const OutputProgress&) = delete;

  // A progress-log entry ("Open the file ...").
  void log(std::string_view entry);
  // One more reading written; the bar moves when the total is known, on the clock of
  // the window's passes (util::paced_yield_interval) and at the last reading: each move
  // lets the window repaint.
  void reading_written();
  int64_t written() const { return written_; }
  // True once the user asked to stop; a writer that stops leaves its unfinished files
  // unwritten (OutputFile) and ends with OutputStatus::Stopped.
  bool cancelled();

 private:
  kestrine::progress::BusyScope busy_;
  int64_t total_ = 0;
  int64_t written_ = 0;
  kestrine::base::YieldPacer bar_pacer_;
};

}  // namespace orvex::output
