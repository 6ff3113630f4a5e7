// Tests that put their own entry points into the import's reader table, and the table
// put back as it was when the test ends.
#pragma once

#include "import/driver/reader_table.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import::testing {

class ReaderTableScope {
 public:
  ReaderTableScope() : saved_(reader_table()) {}
  ~ReaderTableScope() { reader_table() = std::move(saved_); }
  ReaderTableScope(const ReaderTableScope&) = delete;
  ReaderTableScope& operator=(const ReaderTableScope&) = delete;

 private:
  std::vector<ReaderRecord> saved_;
};

// The ELREC whole-file test replaced by one that answers by the path: a code of 0 or
// more claims the file, as the real test does. A null test turns the ELREC test off.
inline void replace_elrec_format_test(std::function<int32_t(const std::string&)> test) {
  ReaderRecord& elrec = find_reader("elrec");
  if (!test) {
    elrec.identify = nullptr;
    return;
  }
  elrec.identify = [test = std::move(test)](const FileSample& sample) -> std::optional<ProbeMatch> {
    const int32_t code = test(sample.path());
    if (code < 0) return std::nullopt;
    ProbeMatch match;
    match.code = code;
    match.rank = {ProbeStage::WholeFile};
    return match;
  };
}

}  // namespace orvex::import::testing
