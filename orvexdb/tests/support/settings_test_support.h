// Settings tests run against a config folder of their own, so nothing of the user's
// settings is read or changed.
#pragma once

#include "config_folder_override.h"
#include "settings/registry.h"
#include "util_test_support.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::util::testing {

class SettingsTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    config_.emplace(path("config"));
  }
  void TearDown() override {
    config_.reset();
    UtilTest::TearDown();
  }

  // A value written as another program would: exactly these bytes.
  void put_raw(kestrine::settings::HKey hive, const std::string& key_path, const std::string& name,
               const std::string& bytes) {
    namespace reg = kestrine::settings;
    reg::HKey key = 0;
    ASSERT_EQ(reg::reg_create_key(hive, key_path, reg::KEY_ALL_ACCESS, key), reg::ERROR_SUCCESS);
    ASSERT_EQ(reg::reg_set_value(key, name, reg::REG_SZ, bytes), reg::ERROR_SUCCESS);
    reg::reg_close_key(key);
  }
  void make_key(kestrine::settings::HKey hive, const std::string& key_path) {
    namespace reg = kestrine::settings;
    reg::HKey key = 0;
    ASSERT_EQ(reg::reg_create_key(hive, key_path, reg::KEY_ALL_ACCESS, key), reg::ERROR_SUCCESS);
    reg::reg_close_key(key);
  }
  // The stored bytes, or nothing when the value is absent.
  std::optional<std::string> stored(kestrine::settings::HKey hive, const std::string& key_path,
                                    const std::string& name) {
    namespace reg = kestrine::settings;
    reg::HKey key = 0;
    if (reg::reg_open_key(hive, key_path, reg::KEY_READ, key) != reg::ERROR_SUCCESS)
      return std::nullopt;
    std::string buffer(8192, '\0');
    uint32_t size = 8192;
    const auto rc = reg::reg_query_value(key, name, nullptr, &buffer, size);
    reg::reg_close_key(key);
    if (rc != reg::ERROR_SUCCESS) return std::nullopt;
    return buffer.substr(0, size - 1);  // less the end mark the store adds
  }
  std::string config_file(const std::string& name) const {
    return read_file("config/kestrine/" + name);
  }

  // Switches the debug log on into a file of the scratch folder.
  void log_on() {
    kestrine::debuglog::debug_log_state().debug_level = 1;
    kestrine::debuglog::debug_log_state().debug_log_path = path("debug.log");
  }
  // The log's entries without their "N : " numbers.
  std::vector<std::string> log_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file("debug.log"));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto colon = line.find(" : ");
      if (colon != std::string::npos) lines.push_back(line.substr(colon + 3));
    }
    return lines;
  }
  bool logged(const std::string& text) const {
    for (const auto& l : log_lines())
      if (l == text) return true;
    return false;
  }

 private:
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

}  // namespace orvex::util::testing
