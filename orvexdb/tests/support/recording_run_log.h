// A run-folder import log that records what the readers write (the log lines, the
// progress-box lines and the messages an interactive import would show), and the text
// of a run-folder file from its lines.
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

// The lines, each ended as given (CR LF as the outside program writes them).
inline std::string run_file_text(const std::vector<std::string>& lines,
                                 const std::string& ending = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + ending;
  return text;
}

}  // namespace orvex::eminv::testing
