// Header scans of column files given as text. The column mapping is another area's: a
// small stand-in in its slot maps "VP" to field 7 and records the flag it was handed.
#pragma once

#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/driver/import_readers.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/column_header_scan.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The column mapping's stand-in: "VP" supplies field 7; the flags it was handed are kept.
inline void install_mapping_stand_in(std::vector<int32_t>& flags) {
  ImportReaders& r = import_readers();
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
}

// Scans the text as a file, from its first line or from the given header line.
inline ReaderCall scan_text(std::istringstream& stream, const std::string& text, int32_t action,
                            const std::string& current) {
  stream.clear();
  stream.str(text);
  ReaderCall call;
  call.action = action;
  call.file = &stream;
  call.current_line = current;
  scan_data_file_header(call);
  return call;
}

class ColumnHeaderTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    saved_ = import_readers();
    install_mapping_stand_in(mapped_flags);
  }
  void TearDown() override {
    import_readers() = saved_;
    UtilTest::TearDown();
  }

  ReaderCall scan(const std::string& text, int32_t action = kScan,
                  const std::string& current = {}) {
    return scan_text(stream_, text, action, current);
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
  std::istringstream stream_;

 private:
  ImportReaders saved_;
};

inline void expect_floats(const std::vector<float>& got, const std::vector<float>& want,
                          const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " " << i;
}

}  // namespace orvex::import::testing
