// Running the TEM file reader over files written in the test's own folder, which is the
// current folder while the test runs (the channel-file search looks there).
#pragma once

#include "../support/util_test_support.h"

#include "import/tem/tem_file_reader.h"
#include "import/tem/tem_import_state.h"
#include "util/coordinate_system.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::import::testing {

class TemReaderTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    std::filesystem::current_path(dir_);
  }

  // One pass over the file: 0 counting, 1 full read. Returns the status (5 when the
  // reader left it untouched).
  int32_t tem_pass(const std::string& name, int32_t mode) {
    tem_import_state().tem_file_path = name;
    int32_t status = 5;
    open_tem_file(mode, status, tem_projection);
    return status;
  }

  // The counting pass and, as the callers do, the full read when the counting pass found
  // readings and channels. Returns the last status.
  int32_t read_tem(const std::string& name) {
    const int32_t counted = tem_pass(name, kTemCountingPass);
    const TemImportState& s = tem_import_state();
    if (counted < 0 || s.tem_channel_count < 1 || s.tem_reading_count < 1) return counted;
    return tem_pass(name, kTemFullRead);
  }

  // Writes the file and reads it with both passes.
  int32_t write_and_read_tem(const std::string& name, const std::string& text) {
    write_file(name, text);
    return read_tem(name);
  }

  std::vector<std::string> shown_texts() const { return prompt_->texts(); }
  void clear_shown() { prompt_->clear(); }

  util::CoordinateSystemRecord tem_projection;
};

// A file with a title, one header line, the column-names line and the body lines.
inline std::string tem_file_text(const std::string& header, const std::string& columns,
                                 const std::string& body) {
  return "Gilvane processing file\r\n" + header + "\r\n" + columns + "\r\n" + body;
}

}  // namespace orvex::import::testing
