// The settings tree on disk: files per store and hive, the text layout, and the size
// rules of reads and enumerations.
#include "settings/registry.h"
#include "settings/settings_files.h"
#include "settings/settings_store.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sstream>

#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrine::settings {
namespace {

namespace fs = std::filesystem;

class SettingsRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old, had_old_ = true;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (had_old_)
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  fs::path settings_path(const std::string& name) const { return dir_ / "kestrine" / name; }
  std::string file(const std::string& name) {
    std::ifstream in(settings_path(name), std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    return whole.str();
  }
  HKey create(HKey hive, const std::string& path) {
    HKey key = 0;
    EXPECT_EQ(reg_create_key(hive, path, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
    return key;
  }
  kestrine::testing::ScratchFolder scratch_;
  const fs::path& dir_ = scratch_.path();
  std::string old_;
  bool had_old_ = false;
};

TEST_F(SettingsRegistryTest, TextLayoutKeepsEveryByte) {
  auto root = std::make_unique<KeyNode>();
  KeyNode& k = root->add_child("App").add_child("Sec ]x");
  const std::string odd("a\0b\\\"c\r\n\t\x01 ", 12);
  k.values.push_back({"Name", REG_SZ, odd});
  k.values.push_back({"", REG_SZ, ""});
  k.values.push_back({"Bin=\"", REG_BINARY, std::string("\x00\xff\x10", 3)});
  root->add_child("Empty");
  const std::string text = write_settings_text(*root, "test");
  auto back = read_settings_text(text);
  ASSERT_TRUE(back->child("app"));
  const KeyNode* sec = back->child("APP")->child("sec ]X");
  ASSERT_TRUE(sec);
  ASSERT_EQ(sec->values.size(), 3u);
  EXPECT_EQ(sec->values[0].data, odd);
  EXPECT_EQ(sec->values[1].name, "");
  EXPECT_EQ(sec->values[2].name, "Bin=\"");
  EXPECT_EQ(sec->values[2].type, REG_BINARY);
  EXPECT_EQ(sec->values[2].data, std::string("\x00\xff\x10", 3));
  EXPECT_TRUE(back->child("Empty"));
  EXPECT_EQ(write_settings_text(*back, "test"), text);

  // A damaged line costs itself only.
  auto damaged = read_settings_text("[A]\n\"x\"=sz:\"broken\n\"y\"=sz:\"ok\"\r\n\"z\"=hex(3):0\n");
  ASSERT_TRUE(damaged->child("A"));
  ASSERT_EQ(damaged->child("A")->values.size(), 1u);
  EXPECT_EQ(damaged->child("A")->values[0].data, "ok");
}

TEST_F(SettingsRegistryTest, StoresAndHivesUseTheirOwnFiles) {
  struct Case {
    HKey hive;
    std::string path, file, section;
  };
  const std::vector<Case> cases{
      {HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\Vantorel\\MRU",
       "vb-program-settings.ini", "[Vantorel\\MRU]"},
      {HKEY_CURRENT_USER, "software\\Vantorel\\MRU", "software.ini", "[Vantorel\\MRU]"},
      {HKEY_CURRENT_USER, "Environment", "hkcu.ini", "[Environment]"},
      {HKEY_LOCAL_MACHINE, "SYSTEM\\Env", "hklm.ini", "[SYSTEM\\Env]"},
      {HKEY_CLASSES_ROOT, ".mdb", "hkcr.ini", "[.mdb]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HKey key = create(c.hive, c.path);
    ASSERT_EQ(reg_set_value(key, "V", REG_SZ, "1"), ERROR_SUCCESS);
    reg_close_key(key);
    EXPECT_NE(file(c.file).find(c.section + "\n\"V\"=sz:\"1\""), std::string::npos) << file(c.file);
  }
  // The stores show up as sub-keys of their parents.
  HKey software = 0;
  ASSERT_EQ(reg_open_key(HKEY_CURRENT_USER, "Software", KEY_READ, software), ERROR_SUCCESS);
  std::string name;
  EXPECT_EQ(reg_enum_key(software, 0, 255, name), ERROR_SUCCESS);
  EXPECT_EQ(name, "Vantorel");
  EXPECT_EQ(reg_enum_key(software, 1, 255, name), ERROR_SUCCESS);
  EXPECT_EQ(name, "VB and VBA Program Settings");
  EXPECT_EQ(reg_enum_key(software, 2, 255, name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(reg_enum_key(software, 1, 10, name), ERROR_MORE_DATA);
  reg_close_key(software);
}

TEST_F(SettingsRegistryTest, OpenAndReadRules) {
  HKey key = 0;
  EXPECT_EQ(reg_open_key(HKEY_CURRENT_USER, "Software\\Nothing", KEY_READ, key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reg_open_key(HKEY_CURRENT_USER, "\\Software", KEY_READ, key), ERROR_BAD_PATHNAME);
  EXPECT_EQ(reg_open_key(0, "Software", KEY_READ, key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(key, 0);

  key = create(HKEY_CURRENT_USER, "Software\\App\\");
  ASSERT_EQ(reg_set_value(key, "Text", REG_SZ, "abc "), ERROR_SUCCESS);
  uint32_t size = 0, type = 0;
  ASSERT_EQ(reg_query_value(key, "text", &type, nullptr, size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);  // with the end mark
  EXPECT_EQ(type, REG_SZ);
  std::string buffer(4, 'x');
  size = 4;
  EXPECT_EQ(reg_query_value(key, "Text", nullptr, &buffer, size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(buffer, "xxxx");
  buffer.assign(8, '.');
  size = 8;
  ASSERT_EQ(reg_query_value(key, "Text", nullptr, &buffer, size), ERROR_SUCCESS);
  EXPECT_EQ(buffer, std::string("abc \0...", 8));

  KeyInfo info;
  ASSERT_EQ(reg_query_info_key(key, info), ERROR_SUCCESS);
  EXPECT_EQ(info.values, 1u);
  EXPECT_EQ(info.max_value_name_len, 4u);
  EXPECT_EQ(info.max_value_len, 4u);
  reg_close_key(key);
  EXPECT_EQ(reg_query_value(key, "Text", nullptr, nullptr, size), ERROR_INVALID_HANDLE);
}

TEST_F(SettingsRegistryTest, ChangesOnDiskAreSeenAndWritesAreWhole) {
  const HKey key = create(HKEY_CURRENT_USER, "Software\\App");
  ASSERT_EQ(reg_set_value(key, "A", REG_SZ, "1"), ERROR_SUCCESS);
  // Another program (or instance) rewrites the file.
  std::ofstream(settings_path("software.ini"), std::ios::binary)
      << "[App]\n\"A\"=sz:\"22\"\n\"B\"=sz:\"x\"\n";
  std::string buffer(16, '\0');
  uint32_t size = 16;
  ASSERT_EQ(reg_query_value(key, "A", nullptr, &buffer, size), ERROR_SUCCESS);
  EXPECT_EQ(buffer.substr(0, size), std::string("22\0", 3));
  reg_close_key(key);
  // No scratch file is left beside the settings.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "kestrine")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsRegistryTest, OnlyAChangedValueRewritesTheFile) {
  const HKey key = create(HKEY_CURRENT_USER, "Software\\App");
  const fs::path path = settings_path("software.ini");
  // Every write puts a new file in place, so the file's identity tells a write.
  const auto identity = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  ASSERT_EQ(reg_set_value(key, "A", REG_SZ, "1"), ERROR_SUCCESS);
  struct Case {
    const char* what;
    const char* name;
    std::uint32_t type;
    const char* data;
    bool rewrites;
  };
  const Case cases[] = {
      {"same value", "A", REG_SZ, "1", false},
      {"same value, name in another case", "a", REG_SZ, "1", false},
      {"new data", "A", REG_SZ, "2", true},
      {"same data, new type", "A", REG_EXPAND_SZ, "2", true},
      {"new value", "B", REG_SZ, "2", true},
  };
  auto before = identity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(reg_set_value(key, c.name, c.type, c.data), ERROR_SUCCESS);
    const auto now = identity();
    EXPECT_EQ(now != before, c.rewrites);
    before = now;
  }
  // A value changed on disk by another program is not taken for the one set before.
  std::ofstream(path, std::ios::binary) << "[App]\n\"A\"=sz:\"9\"\n";
  ASSERT_EQ(reg_set_value(key, "A", REG_EXPAND_SZ, "2"), ERROR_SUCCESS);
  reg_close_key(key);
  reset_registry();
  const std::string written = file("software.ini");
  EXPECT_NE(written.find("\"A\"="), std::string::npos);
  EXPECT_EQ(written.find("\"9\""), std::string::npos);
}

TEST_F(SettingsRegistryTest, DeletingAValueRemovesItFromTheFile) {
  int32_t status = -1;
  ASSERT_EQ(SaveSetting(1, "App", "Section", "WGS 84 / UTM", "1", status), 0);
  ASSERT_EQ(SaveSetting(1, "App", "Section", "Kept", "2", status), 0);
  EXPECT_EQ(DeleteSetting(1, "App", "Section", "wgs 84 / utm"), ERROR_SUCCESS);  // any case
  EXPECT_EQ(DeleteSetting(1, "App", "Section", "WGS 84 / UTM"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DeleteSetting(1, "App", "Missing", "Kept"), ERROR_FILE_NOT_FOUND);
  reset_registry();  // read back from the file
  EXPECT_EQ(GetSetting(1, "App", "Section", "WGS 84 / UTM", "<none>"), "<none>");
  EXPECT_EQ(GetSetting(1, "App", "Section", "Kept", "<none>"), "2");
}

}  // namespace
}  // namespace kestrine::settings
