// Settings keys named by full path, and walking, listing and copying settings trees.
#include "../support/settings_test_support.h"

#include "settings/registry_paths.h"
#include "settings/settings_store.h"
#include "settings/settings_tree.h"

#include <sstream>

namespace orvex::util::testing {

using namespace kestrine::settings;
namespace {

namespace reg = kestrine::settings;

using SettingsPathsTest = SettingsTest;
using SettingsTreeTest = SettingsTest;

TEST_F(SettingsPathsTest, HiveNamesAreRecognised) {
  struct Case {
    std::string path;
    reg::HKey hive;
    std::string sub_key, rewritten;
  };
  const std::vector<Case> cases{
      {"\\HKEY_CURRENT_USER\\Software", reg::HKEY_CURRENT_USER, "Software", "HKCU\\Software"},
      {"hkey_current_user\\Software", reg::HKEY_CURRENT_USER, "Software", "HKCU\\Software"},
      {"HKCU\\Software", reg::HKEY_CURRENT_USER, "Software", "HKCU\\Software"},
      {"\\HKCU\\Software", 0, "HKCU\\Software", "\\HKCU\\Software"},
      {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet", reg::HKEY_LOCAL_MACHINE,
       "SYSTEM\\CurrentControlSet", "HKLM\\SYSTEM\\CurrentControlSet"},
      {"hkcc", reg::HKEY_CURRENT_CONFIG, "", "hkcc"},
      {"\\HKEY_USERS", reg::HKEY_USERS, "", "HKUS"},
      {"HKEY_DYN_DATA\\x", reg::HKEY_DYN_DATA, "x", "HKDD\\x"},
      {"HKXX\\Software", 0, "Software", "HKXX\\Software"},
      // A letter that upper-cases to two ("\xef\xac\x81" is one ligature) moves no later name.
      {"HKCU\\Software\\\xef\xac\x81le\\HKEY_USERS\\x", reg::HKEY_CURRENT_USER,
       "Software\\\xef\xac\x81le\\HKUS\\x", "HKCU\\Software\\\xef\xac\x81le\\HKUS\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string p = c.path, sub = "old";
    EXPECT_EQ(myRegGetKeys(p, sub), c.hive);
    EXPECT_EQ(sub, c.sub_key);
    EXPECT_EQ(p, c.rewritten);
  }
}

TEST_F(SettingsPathsTest, KeysExistCreateAndShareTheStoreFiles) {
  EXPECT_EQ(myRegKeyExists("HKCU\\Software\\Vantorel"), 0);
  EXPECT_EQ(myRegKeyExists("HKCU"), -1);  // a hive alone
  EXPECT_EQ(myRegKeyExists("\\HKCU\\Software"), 0);
  EXPECT_NE(myRegCreateKey(
                "\\HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vantorel\\Orvexbase"),
            0);
  EXPECT_EQ(myRegKeyExists("HKCU\\Software\\VB and VBA Program Settings\\Vantorel"), -1);
  EXPECT_EQ(myRegCreateKey("HKXX\\Software"), 0);

  // Written by path, read by the settings store, and the other way round.
  EXPECT_NE(myRegWriteString("HKCU\\Software\\Vantorel\\Orvexdb", "Path", "/data/a.mdb"), 0);
  EXPECT_EQ(GetSetting(0, "Vantorel", "Orvexdb", "Path", ""), "/data/a.mdb");
  int32_t status = 0;
  SaveSetting(1, "Vantorel", "User", "Name", "kim", status);
  EXPECT_EQ(
      myRegReadString("HKCU\\Software\\VB and VBA Program Settings\\Vantorel\\User", "Name", "-"),
      "kim");

  // The other hives keep files of their own.
  EXPECT_NE(myRegWriteString("HKLM\\SYSTEM\\Environment", "Path", "/usr/bin"), 0);
  EXPECT_NE(config_file("hklm.ini").find("\"Path\"=sz:\"/usr/bin\""), std::string::npos);
  EXPECT_EQ(myRegReadString("HKCU\\SYSTEM\\Environment", "Path", "-"), "-");
  EXPECT_EQ(myRegReadString("\\HKEY_LOCAL_MACHINE\\SYSTEM\\Environment", "Path", "-"), "/usr/bin");
}

TEST_F(SettingsPathsTest, ReadStringBufferLimits) {
  struct Case {
    std::size_t length;
    bool read;
  };
  for (const Case& c : {Case{254, true}, Case{255, true}, Case{4095, true}, Case{4096, false}}) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'v');
    ASSERT_NE(myRegWriteString("HKCU\\Software\\Long", "Text", text), 0);
    EXPECT_EQ(myRegReadString("HKCU\\Software\\Long", "Text", "dflt"), c.read ? text : "dflt");
  }
  EXPECT_EQ(myRegReadString("HKCU\\Software\\Long", "Absent", "dflt"), "dflt");
  EXPECT_EQ(myRegReadString("\\HKCU\\Software\\Long", "Text", "dflt"), "dflt");
}

TEST_F(SettingsPathsTest, WriteStringStoresExactlyTheText) {
  ASSERT_NE(myRegWriteString("HKCU\\Software\\Exact", "Empty", ""), 0);
  ASSERT_NE(myRegWriteString("HKCU\\Software\\Exact", "Padded", " a "), 0);
  EXPECT_NE(config_file("software.ini").find("\"Empty\"=sz:\"\"\n\"Padded\"=sz:\" a \""),
            std::string::npos);
  // A key that cannot be found or made is a failure, not a non-zero "success".
  EXPECT_EQ(myRegWriteString("\\HKCU\\Software\\Exact", "X", "1"), 0);
  EXPECT_EQ(myRegWriteString("HKCU\\Software\\bad\nkey", "X", "1"), 0);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(SettingsTreeTest, ListsKeysAndValues) {
  int32_t status = 0;
  SaveSetting(0, "Vantorel\\TarrowView", "MRU", "File1", "a.mdb", status);
  SaveSetting(0, "Vantorel\\TarrowView", "MRU", "File2", "", status);
  SaveSetting(0, "Vantorel\\TarrowView", "User", "Name", "kim", status);
  SaveSetting(0, "Vantorel\\TarrowView", "Project", "Name", "p1", status);

  std::vector<std::string> names{"keep"};
  EXPECT_EQ(list_setting_keys(0, "Vantorel\\TarrowView\\", names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"MRU", "Project", "User"}));
  names = {"keep"};
  EXPECT_EQ(list_setting_keys(0, "Vantorel\\TarrowView\\MRU", names), 0);
  EXPECT_EQ(list_setting_keys(1, "Vantorel\\TarrowView", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"keep"});

  SettingPairs pairs;
  EXPECT_EQ(list_setting_values(0, "Vantorel\\TarrowView\\MRU\\", pairs), 2);
  EXPECT_EQ(pairs.names, (std::vector<std::string>{"File1", "File2"}));
  EXPECT_EQ(pairs.texts, (std::vector<std::string>{"a.mdb", ""}));

  // Only the unnamed default value: counted, slot left empty.
  put_raw(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Defaulted", "", "x");
  SettingPairs only_default;
  EXPECT_EQ(list_setting_values(0, "Vantorel\\Defaulted", only_default), 1);
  EXPECT_EQ(only_default.names, std::vector<std::string>{""});
  EXPECT_EQ(only_default.texts, std::vector<std::string>{""});
}

TEST_F(SettingsTreeTest, ListingAppendsEveryValueDepthFirst) {
  int32_t status = 0;
  SaveSetting(1, "Vantorel", "", "Top", "t", status);
  SaveSetting(1, "Vantorel\\Orvexbase", "FormSize", "Width", "800", status);
  SaveSetting(1, "Vantorel\\Orvexbase", "FormSize", "Height", "600", status);
  SaveSetting(1, "Vantorel", "DAVO2Z", "Mesh", "fine", status);
  std::string listing = "Shared:";
  EXPECT_EQ(copy_registry_tree(1, "Vantorel\\", "Software\\Vantorel\\", listing, -2), 0);
  EXPECT_EQ(listing,
            "Shared:"
            "\r         Key Value 1: Top = t"
            "\r         Key Value 1: Mesh = fine"
            "\r         Key Value 1: Width = 800"
            "\r         Key Value 2: Height = 600");
  // The listing left nothing behind in the other store.
  EXPECT_EQ(myRegKeyExists("HKCU\\Software\\Vantorel"), 0);

  std::string empty_listing = "x";
  make_key(reg::HKEY_CURRENT_USER, "Software\\Bare\\Sub");
  EXPECT_EQ(copy_registry_tree(0, "Bare\\", "Software\\Bare\\", empty_listing, -2), 0);
  EXPECT_EQ(empty_listing, "x");
}

TEST_F(SettingsTreeTest, CopyMovesTrimmedTextsIntoTheTarget) {
  int32_t status = 0;
  SaveSetting(1, "Vantorel\\Orvexbase", "PlotPreferences", "Scale", "abc", status);
  SaveSetting(1, "Vantorel", "LayerModel", "Layers", "5", status);
  std::string listing;
  ASSERT_EQ(copy_registry_tree(1, "Vantorel\\", "Software\\Vantorel\\", listing, -1), 0);
  EXPECT_EQ(
      stored(reg::HKEY_CURRENT_USER, "Software\\Vantorel\\Orvexbase\\PlotPreferences", "Scale"),
      "abc");
  EXPECT_EQ(GetSetting(0, "Vantorel", "LayerModel", "Layers", ""), "5");
  EXPECT_TRUE(listing.empty());
}

TEST_F(SettingsTreeTest, PrintsToFileAndFailsOnMissingSource) {
  int32_t status = 0;
  SaveSetting(0, "Vantorel", "Orvexdb", "Last", "a.mdb", status);
  std::ostringstream out;
  std::string listing;
  EXPECT_EQ(copy_registry_tree(0, "Vantorel\\", "Software\\Vantorel\\", listing, 3, &out), 0);
  EXPECT_EQ(out.str(),
            "\r\nRegistry Key: Vantorel\\\r\n"
            "\r\nRegistry Key: Vantorel\\Orvexdb\\\r\n"
            "         Key Value 1: Last = a.mdb\r\n");

  std::ostringstream missing;
  EXPECT_EQ(copy_registry_tree(0, "Nowhere\\", "Software\\Nowhere\\", listing, 3, &missing), -1);
  EXPECT_EQ(missing.str(), "\r\nRegistry Key: Nowhere\\\r\n");
  EXPECT_EQ(copy_registry_tree(0, "Nowhere\\", "Software\\Nowhere\\", listing, -2), -1);
  EXPECT_EQ(copy_registry_tree(0, "Nowhere\\", "Software\\Nowhere\\", listing, -1), -1);
  EXPECT_TRUE(listing.empty());
}

}  // namespace
}  // namespace orvex::util::testing
