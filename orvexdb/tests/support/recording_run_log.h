// A run-folder import log that records what the readers write: the log lines, the
// progress-box lines and the messages an interactive import would show.
#pragma once

#include "eminv/run_folder/run_import_log.h"

#include <string>
#include <vector>

namespace orvex::eminv::testing {

class RecordingRunLog : public RunImportLog {
 public:
  void log_line(std::string_view text) override { log.emplace_back(text); }
  void progress_line(std::string_view text) override { progress.emplace_back(text); }
  void show_message(std::string_view text) override { shown.emplace_back(text); }

  std::vector<std::string> log;
  std::vector<std::string> progress;
  std::vector<std::string> shown;
};

}  // namespace orvex::eminv::testing
