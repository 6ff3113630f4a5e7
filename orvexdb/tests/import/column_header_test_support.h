// Header scans of column files given as text. The column mapping has tests of its own: a
// small stand-in maps "VP" to field 7 and records the flag it was handed.
#pragma once

#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The column mapping's stand-in: "VP" supplies field 7; the flags it was handed are kept.
inline ColumnMappingCalls mapping_stand_in(std::vector<int32_t>& flags) {
  ColumnMappingCalls r;
  r.map_column_names = [&flags](int32_t, int32_t flag, int16_t, int32_t& status) {
    flags.push_back(flag);
    ColumnMapping& m = import_state().column_mapping;
    for (int32_t i = 1; i <= m.column_count; ++i)
      if (m.column_names[static_cast<size_t>(i)] == "VP") {
        m.column_field_code[static_cast<size_t>(i)] = 7;
        m.field_code_column[7] = i;
      }
    status = 0;
    return std::string();
  };
  r.check_required_columns = [](int32_t&) { return std::string(); };
  r.check_data_names = [](int32_t&) {};
  return r;
}

// Scans the text as a file, from its first line or from the given header line.
inline ReaderCall scan_text(std::istringstream& stream, const std::string& text, int32_t action,
                            const std::string& current, const ColumnMappingCalls& mapping) {
  stream.clear();
  stream.str(text);
  ReaderCall call;
  call.action = action;
  call.file = &stream;
  call.current_line = current;
  scan_data_file_header(call, mapping);
  return call;
}

class ColumnHeaderTest : public util::testing::UtilTest {
 protected:
  ReaderCall scan(const std::string& text, int32_t action = kScan,
                  const std::string& current = {}) {
    return scan_text(stream_, text, action, current, mapping_);
  }

  static std::vector<std::string> names() {
    const ColumnMapping& m = import_state().column_mapping;
    return {m.column_names.begin() + 1, m.column_names.begin() + 1 + m.column_count};
  }
  static std::vector<std::string> samples() {
    const ColumnMapping& m = import_state().column_mapping;
    return {m.column_samples.begin() + 1, m.column_samples.begin() + 1 + m.column_count};
  }
  static const processing::TimeWindowSet& windows() { return processing::current_window_set(); }
  static const std::string& pane() { return import_window_state().text_pane; }

  std::vector<int32_t> mapped_flags;
  ColumnMappingCalls mapping_ = mapping_stand_in(mapped_flags);
  std::istringstream stream_;
};

inline void expect_floats(const std::vector<float>& got, const std::vector<float>& want,
                          const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " " << i;
}

}  // namespace orvex::import::testing
