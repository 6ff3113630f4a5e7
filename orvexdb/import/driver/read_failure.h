// The reason a file could not be read. Outside a run of the import command it is shown
// at once; while the command scans a file it is kept, so that the one message of the
// failed file says why ("Data import failed: " and the reason) instead of two boxes.
#pragma once

#include <string>

namespace orvex::import {

void report_read_failure(const std::string& text);

// Puts a lead before the reason already reported for the file (", and" joined), as when
// the file's name says what the reader could not find in it.
void lead_read_failure(const std::string& lead);

// Puts the text in place of the reason already reported for the file, as when the file
// is known as a format the import has no reader for, whatever a reader made of it.
void replace_read_failure(const std::string& text);

// Whether reasons are being kept (a scope lives), and whether one was kept for the file.
bool read_failures_kept();
bool read_failure_kept();

// Keeps the reasons reported while it lives; reason() is the first of them (empty when
// none was reported).
class ReadFailureScope {
 public:
  ReadFailureScope();
  ~ReadFailureScope();
  ReadFailureScope(const ReadFailureScope&) = delete;
  ReadFailureScope& operator=(const ReadFailureScope&) = delete;
  const std::string& reason() const;
};

}  // namespace orvex::import
