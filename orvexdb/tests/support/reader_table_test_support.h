// Tests that put their own entry points into the import's reader table, and the table
// put back as it was when the test ends.
#pragma once

#include "import/driver/reader_table.h"

#include "desktop/desktop.h"
#include "desktop/file_requests.h"
#include "text/section_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import::testing {

// Every entry of every record the import dialogs list stands in the request, and each of
// its patterns in the first entry, the one of all the formats.
inline void expect_every_import_filter(const kestrine::desktop::FileDialogRequest& request) {
  ASSERT_GE(request.filters.size(), 2u);
  EXPECT_EQ(request.filters.front().description, "IP Files");
  EXPECT_EQ(request.filters.back().description, "All Files");
  const std::string all = ";" + request.filters.front().pattern + ";";
  for (const ReaderRecord& record : reader_table()) {
    if (record.filter_dialog != FilterDialog::Import) continue;
    for (const kestrine::desktop::FileFilter& entry :
         kestrine::desktop::parse_filter_list(record.file_filter)) {
      const auto shown =
          std::find_if(request.filters.begin(), request.filters.end(), [&](const auto& f) {
            return f.description == entry.description && f.pattern == entry.pattern;
          });
      EXPECT_NE(shown, request.filters.end()) << record.code << ": " << entry.description;
      for (const std::string& pattern : kestrine::text::split_list(entry.pattern, ';'))
        EXPECT_NE(all.find(";" + pattern + ";"), std::string::npos) << record.code << pattern;
    }
  }
}

// Every entry of every record the inversion-result commands read stands in one of their
// dialogs' requests, after the dialog's own prefix and before "All Files".
inline void expect_every_inversion_filter(
    const std::vector<kestrine::desktop::FileDialogRequest>& requests) {
  for (const ReaderRecord& record : reader_table()) {
    if (record.filter_dialog != FilterDialog::InversionCommands) continue;
    for (const kestrine::desktop::FileFilter& entry :
         kestrine::desktop::parse_filter_list(record.file_filter)) {
      const auto shown = std::find_if(requests.begin(), requests.end(), [&](const auto& r) {
        return r.filters.size() == 2 && r.filters.back().description == "All Files" &&
               r.filters.front().pattern == entry.pattern &&
               r.filters.front().description.ends_with(entry.description);
      });
      EXPECT_NE(shown, requests.end()) << record.code << ": " << entry.description;
    }
  }
}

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
