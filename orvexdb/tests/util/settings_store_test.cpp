// The settings store: the value format, the fall-back between the two stores, and the
// store choice at start-up with its log lines.
#include "../support/settings_test_support.h"

#include "settings/settings_store.h"

#include <filesystem>

namespace orvex::util::testing {

using namespace kestrine::settings;
namespace {

namespace reg = kestrine::settings;

const std::string shared_root = "Software\\VB and VBA Program Settings\\";

using SettingsStoreTest = SettingsTest;

TEST_F(SettingsStoreTest, SavedTextGetsOneBlankAndReadsBackWithout) {
  struct Case {
    int32_t use_vba;
    std::string value, held;
    const char* file;
  };
  for (const Case& c : {Case{0, "abc", "abc ", "software.ini"}, Case{0, "", " ", "software.ini"},
                        Case{1, "abc", "abc ", "vb-program-settings.ini"},
                        Case{1, "", " ", "vb-program-settings.ini"}}) {
    SCOPED_TRACE(c.use_vba);
    int32_t status = -7;
    ASSERT_EQ(SaveSetting(c.use_vba, "Vantorel\\Orvexbase", "Projection", "Name", c.value, status),
              0);
    EXPECT_EQ(status, 0);
    const std::string base = c.use_vba == 1 ? shared_root : "Software\\";
    EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, base + "Vantorel\\Orvexbase\\Projection", "Name"),
              c.held);
    EXPECT_NE(config_file(c.file).find("[Vantorel\\Orvexbase\\Projection]\n\"Name\"=sz:\"" +
                                       c.held + "\""),
              std::string::npos);
    EXPECT_EQ(GetSetting(c.use_vba, "Vantorel\\Orvexbase", "Projection", "Name", "dflt"), c.value);
  }
}

TEST_F(SettingsStoreTest, ForeignValuesLoseNulAndBlanks) {
  struct Case {
    std::string bytes, read;
  };
  for (const Case& c : {Case{std::string("abc\0", 4), "abc"}, Case{"   abc", "abc"},
                        Case{std::string("abc\0junk", 8), "abc"}, Case{"  a b  ", "a b"}}) {
    put_raw(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Orvexdb", "Foreign", c.bytes);
    EXPECT_EQ(GetSetting(0, "Vantorel", "Orvexdb", "Foreign", "dflt"), c.read);
  }
}

TEST_F(SettingsStoreTest, AbsentValueOrKeyGivesDefault) {
  EXPECT_EQ(GetSetting(0, "Vantorel", "Nothing", "X", "dflt"), "dflt");
  make_key(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Empty");
  EXPECT_EQ(GetSetting(1, "Vantorel", "Empty", "X", "dflt"), "dflt");
}

TEST_F(SettingsStoreTest, OwnStoreFallsBackToSharedAreaOnlyWhenItsKeyIsMissing) {
  put_raw(reg::HKEY_CURRENT_USER, shared_root + "Vantorel\\LayerModel", "Depth", "12 ");
  log_on();
  EXPECT_EQ(GetSetting(0, "Vantorel", "LayerModel", "Depth", "dflt"), "12");
  const std::vector<std::string> expected{
      "Function GetSetting: useVBA: 0 szRegistrySection: Vantorel szRegistryKey: LayerModel "
      "szDefaultRegistrySetting: Depth",
      "Vorlund Settings: Software\\Vantorel\\LayerModel 2 ",
      "Vorlund Settings retry: \\Software\\Vantorel\\LayerModel 161 ",
      "Vorlund Settings: VB key failed, so try HKCU\\Software",
      "VB and VBA Program Settings: Vantorel LayerModel 0 ",
      "RegQueryValueExNULL:  Len: 4 Ret: 0 ",
      "RegQueryValueExString:  Setting: 12  Ret: 0 ",
      "Vorlund Settings: szRegistrySetting 12",
  };
  EXPECT_EQ(log_lines(), expected);

  // The own key exists without the value: the default, and the shared area is not tried.
  make_key(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\LayerModel");
  std::filesystem::remove(path("debug.log"));
  kestrine::debuglog::debug_log_state().debug_entry_count = 0;
  EXPECT_EQ(GetSetting(0, "Vantorel", "LayerModel", "Depth", "dflt"), "dflt");
  for (const auto& line : log_lines())
    EXPECT_EQ(line.find("VB and VBA"), std::string::npos) << line;
  EXPECT_TRUE(logged("RegQueryValueExNULL:  Len: 0 Ret: 2 "));
  EXPECT_TRUE(logged("Vorlund Settings: RegCloseKey 0"));
}

TEST_F(SettingsStoreTest, SharedStoreFallsBackToOwnKey) {
  put_raw(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\DAVO2Z", "Mesh", "fine ");
  EXPECT_EQ(GetSetting(1, "Vantorel", "DAVO2Z", "Mesh", "dflt"), "fine");
}

TEST_F(SettingsStoreTest, OtherStoreNumbersUseOnlyTheOwnKey) {
  put_raw(reg::HKEY_CURRENT_USER, shared_root + "Vantorel\\Qel2024", "Mode", "shared ");
  log_on();
  EXPECT_EQ(GetSetting(2, "Vantorel", "Qel2024", "Mode", "dflt"), "dflt");
  int own_opens = 0;
  for (const auto& line : log_lines()) {
    EXPECT_EQ(line.find("VB and VBA Program Settings"), std::string::npos) << line;
    own_opens += line == "Vorlund Settings: Software\\Vantorel\\Qel2024 2 ";
  }
  EXPECT_EQ(own_opens, 2);

  int32_t status = -1;
  EXPECT_EQ(SaveSetting(2, "Vantorel", "Qel2024", "Mode", "own", status), 0);
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Qel2024", "Mode"), "own ");
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, shared_root + "Vantorel\\Qel2024", "Mode"), "shared ");
}

TEST_F(SettingsStoreTest, SaveLogsItsSteps) {
  log_on();
  int32_t status = -1;
  ASSERT_EQ(SaveSetting(1, "Vantorel", "Orvexdb", "Last", "x", status), 0);
  ASSERT_EQ(SaveSetting(0, "Vantorel", "Orvexdb", "Last", "y", status), 0);
  const std::vector<std::string> expected{
      "Function SaveSetting: szRegistrySection: \\Orvexdb\\Last  Value: x",
      "SaveSetting: Software\\VB and VBA Program Settings\\Vantorel\\Orvexdb\\Last  Value: x  Ret: "
      "0 ",
      "RegSetValueExString Ret: 0 ",
      "Function SaveSetting: szRegistrySection: \\Orvexdb\\Last  Value: y",
      "SaveSetting: Software\\Vantorel\\Orvexdb\\Last  Value: y  Ret: 0 ",
      "RegSetValueExString Ret: 0 ",
  };
  EXPECT_EQ(log_lines(), expected);
}

TEST_F(SettingsStoreTest, SaveFailsWhenTheKeyCannotBeMade) {
  // A section name with a line break cannot be a key name.
  int32_t status = 0;
  EXPECT_EQ(SaveSetting(0, "Vantorel", "bad\nname", "X", "1", status), -1);
  EXPECT_EQ(status, reg::ERROR_BAD_PATHNAME);  // the retry's code
}

TEST_F(SettingsStoreTest, ALogThatCannotBeWrittenChangesNoSetting) {
  put_raw(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Orvexdb", "Last", "a.mdb ");
  kestrine::debuglog::debug_log_state().debug_level = 1;
  kestrine::debuglog::debug_log_state().debug_log_path = path("gone/debug.log");
  EXPECT_EQ(GetSetting(0, "Vantorel", "Orvexdb", "Last", "dflt"), "a.mdb");
  int32_t status = -1;
  EXPECT_EQ(SaveSetting(0, "Vantorel", "Orvexdb", "Next", "b.mdb", status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Orvexdb", "Next"), "b.mdb ");
  EXPECT_EQ(check_Fennick_useVBA_for("Orvexdb"), 0);
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel", "UseHKCU"), "1 ");
}

TEST_F(SettingsStoreTest, FirstRunChoosesOwnStoreAndWritesUseHkcuOnce) {
  log_on();
  EXPECT_EQ(check_Fennick_useVBA_for("Orvexdb"), 0);
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel", "UseHKCU"), "1 ");
  EXPECT_EQ(kestrine::settings::settings_choice().settings_save_result, 0);
  EXPECT_EQ(kestrine::settings::settings_choice().settings_save_status, 0);
  const auto lines = log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "check_Fennick_useVBA  AppName = Orvexbase");
  EXPECT_EQ(lines[1], "the VBA key does not exist: check_Fennick_useVBA = 0");
  EXPECT_TRUE(logged("GetSetting: UseHKCU: <no value>"));
  EXPECT_TRUE(logged("SaveSetting: UseHKCU: 0"));
  EXPECT_EQ(lines.back(), "check_Fennick_useVBA = 0");

  const std::string file_before = config_file("software.ini");
  std::filesystem::remove(path("debug.log"));
  kestrine::debuglog::debug_log_state().debug_entry_count = 0;
  EXPECT_EQ(check_Fennick_useVBA_for("Orvexdb"), 0);
  EXPECT_TRUE(logged("GetSetting: UseHKCU: 1"));
  EXPECT_FALSE(logged("SaveSetting: UseHKCU: 0"));
  EXPECT_EQ(config_file("software.ini"), file_before);
}

TEST_F(SettingsStoreTest, SharedAreaChosenForOldInstallationWithoutUseHkcu) {
  make_key(reg::HKEY_CURRENT_USER, shared_root + "Vantorel\\Orvexbase");
  log_on();
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(check_Fennick_useVBA_for("Orvexdb"), 1);
    EXPECT_FALSE(std::filesystem::exists(path("config/kestrine/software.ini")));
  }
  EXPECT_TRUE(logged("VB and VBA Program Settings for Orvexbase : Yes"));
  EXPECT_TRUE(logged("check_Fennick_useVBA = 1"));

  // Under another executable name the application differs, so the own store is chosen.
  EXPECT_EQ(check_Fennick_useVBA_for("orvexdb_copy"), 0);
  EXPECT_TRUE(logged("VB and VBA Program Settings for orvexdb_copy : No"));
  EXPECT_TRUE(logged("Vantorel Settings: No"));
  EXPECT_EQ(stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel", "UseHKCU"), "1 ");
}

TEST_F(SettingsStoreTest, UseHkcuInSharedAreaCountsWhenOwnKeyIsMissing) {
  put_raw(reg::HKEY_CURRENT_USER, shared_root + "Vantorel", "UseHKCU", "1 ");
  make_key(reg::HKEY_CURRENT_USER, shared_root + "Vantorel\\Orvexbase");
  EXPECT_EQ(check_Fennick_useVBA_for("Orvexdb"), 0);
  EXPECT_FALSE(std::filesystem::exists(path("config/kestrine/software.ini")));
}

}  // namespace
}  // namespace orvex::util::testing
