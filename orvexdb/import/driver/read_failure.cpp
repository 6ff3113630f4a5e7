#include "import/driver/read_failure.h"

#include "import/import_state.h"
#include "prompt/prompt.h"

namespace orvex::import {

void report_read_failure(const std::string& text) {
  ImportState& s = import_state();
  if (!s.keep_read_failure) {
    kestrine::prompt::message_box(text);
    return;
  }
  if (s.read_failure.empty()) s.read_failure = text;
}

void lead_read_failure(const std::string& lead) {
  ImportState& s = import_state();
  if (!s.keep_read_failure) {
    kestrine::prompt::message_box(lead);
    return;
  }
  s.read_failure = s.read_failure.empty() ? lead : lead + ": " + s.read_failure;
}

void replace_read_failure(const std::string& text) {
  ImportState& s = import_state();
  if (!s.keep_read_failure) {
    kestrine::prompt::message_box(text);
    return;
  }
  s.read_failure = text;
}

bool read_failures_kept() { return import_state().keep_read_failure; }

bool read_failure_kept() {
  const ImportState& s = import_state();
  return s.keep_read_failure && !s.read_failure.empty();
}

ReadFailureScope::ReadFailureScope() {
  import_state().keep_read_failure = true;
  import_state().read_failure.clear();
}

ReadFailureScope::~ReadFailureScope() { import_state().keep_read_failure = false; }

const std::string& ReadFailureScope::reason() const { return import_state().read_failure; }

}  // namespace orvex::import
