// Every settings routine closes each key it opened, on its success and failure paths,
// and the key holder closes exactly what it holds.
#include "../support/settings_test_support.h"

#include "settings/registry_key.h"
#include "settings/registry_paths.h"
#include "settings/settings_store.h"
#include "settings/settings_tree.h"

#include <functional>
#include <sstream>

namespace orvex::util::testing {

using namespace kestrine::settings;
namespace {

namespace reg = kestrine::settings;

using SettingsKeysClosed = SettingsTest;

TEST_F(SettingsKeysClosed, EveryRoutineLeavesNoKeyOpen) {
  int32_t status = 0;
  ASSERT_EQ(SaveSetting(1, "Vantorel", "Plot", "Scale", "2", status), 0);
  ASSERT_EQ(SaveSetting(0, "Vantorel", "Orvexdb", "Last", "a.mdb", status), 0);
  ASSERT_EQ(open_key_count(), 0u);

  struct Case {
    const char* what;
    std::function<void()> run;
  };
  std::string listing;
  std::ostringstream out;
  SettingPairs pairs;
  std::vector<std::string> names;
  const std::vector<Case> cases = {
      {"read found", [] { GetSetting(1, "Vantorel", "Plot", "Scale", ""); }},
      {"read, value missing", [] { GetSetting(1, "Vantorel", "Plot", "Absent", "d"); }},
      {"read, falling back to the other store",
       [] { GetSetting(1, "Vantorel", "Orvexdb", "Last", "d"); }},
      {"read, key missing", [] { GetSetting(0, "Nobody", "Nothing", "x", "d"); }},
      {"save", [&] { SaveSetting(0, "Vantorel", "Orvexdb", "Next", "b", status); }},
      {"key exists", [] { myRegKeyExists("HKCU\\Software\\Vantorel"); }},
      {"key absent", [] { myRegKeyExists("HKCU\\Software\\Nobody"); }},
      {"create key", [] { myRegCreateKey("HKCU\\Software\\Vantorel\\New"); }},
      {"read string", [] { myRegReadString("HKCU\\Software\\Vantorel\\Orvexdb", "Last", "d"); }},
      {"read string, value missing",
       [] { myRegReadString("HKCU\\Software\\Vantorel\\Orvexdb", "Absent", "d"); }},
      {"write string", [] { myRegWriteString("HKCU\\Software\\Vantorel\\W", "v", "t"); }},
      {"list keys", [&] { list_setting_keys(0, "Vantorel\\", names); }},
      {"list values", [&] { list_setting_values(0, "Vantorel\\Orvexdb\\", pairs); }},
      {"copy tree", [&] { copy_registry_tree(1, "Vantorel\\", "Software\\Copy\\", listing, -1); }},
      {"list tree", [&] { copy_registry_tree(0, "Vantorel\\", "", listing, -2); }},
      {"print tree", [&] { copy_registry_tree(0, "Vantorel\\", "", listing, 3, &out); }},
      {"copy tree, source missing",
       [&] { copy_registry_tree(0, "Nobody\\", "Software\\Copy\\", listing, -1); }},
  };
  for (const auto& c : cases) {
    c.run();
    EXPECT_EQ(open_key_count(), 0u) << c.what;
  }
}

TEST_F(SettingsKeysClosed, HolderClosesWhatItHolds) {
  {
    ScopedKey key;
    ASSERT_EQ(reg::reg_create_key(reg::HKEY_CURRENT_USER, "Software\\A", reg::KEY_ALL_ACCESS,
                                  key.receive()),
              reg::ERROR_SUCCESS);
    EXPECT_EQ(open_key_count(), 1u);
    // Opening into a holder that holds a key closes that key first.
    ASSERT_EQ(reg::reg_create_key(reg::HKEY_CURRENT_USER, "Software\\B", reg::KEY_ALL_ACCESS,
                                  key.receive()),
              reg::ERROR_SUCCESS);
    EXPECT_EQ(open_key_count(), 1u);
    ScopedKey moved(std::move(key));
    EXPECT_FALSE(key);
    EXPECT_TRUE(moved);
    EXPECT_EQ(open_key_count(), 1u);
  }
  EXPECT_EQ(open_key_count(), 0u);

  ScopedKey key;
  EXPECT_EQ(key.close(), reg::ERROR_SUCCESS);  // nothing held
  ASSERT_EQ(reg::reg_open_key(reg::HKEY_CURRENT_USER, "Software\\A", reg::KEY_READ, key.receive()),
            reg::ERROR_SUCCESS);
  EXPECT_EQ(key.close(), reg::ERROR_SUCCESS);
  EXPECT_EQ(open_key_count(), 0u);
  EXPECT_EQ(key.get(), 0);
}

}  // namespace
}  // namespace orvex::util::testing
