// Loading the kept coordinate systems and datum transforms: the number text of the
// store, the migration and clean-up of stored values, the priority order, the datum
// transform file in both layouts, and the built-in transforms when nothing is kept.
#include "projection_lists_fixture.h"

#include "qelgrid/projections/coordinate_systems/coordinate_system_loading.h"
#include "qelgrid/projections/datum_transforms/datum_transform_file.h"
#include "qelgrid/projections/datum_transforms/datum_transform_loading.h"
#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/projections/projection_settings.h"

#include "base/plain_numbers.h"
#include "paths/system_folders.h"
#include "settings/registry.h"
#include "settings/settings_tree.h"
#include "support/comma_locale.h"
#include "support/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;
using kestrine::coordinates::CoordinateSystemRecord;

// A transverse Mercator zone that passes its check; zones differ in what they define.
CoordinateSystemRecord store_loading_zone(const std::string& name, int32_t zone) {
  CoordinateSystemRecord r;
  r.name = name;
  r.projection = 2;
  r.ellipsoid = 20;
  r.hemisphere = 2;
  r.zone_number = zone;
  r.zone_width = 6;
  r.central_meridian.value = -177;
  r.standard_parallel_1.value = r.standard_parallel_2.value = -99999;
  return r;
}

// The stored value cut to its first `fields` fields.
std::string store_loading_fields(const CoordinateSystemRecord& r, int fields) {
  const std::string value = coordinate_system_value(r);
  std::size_t end = 0;
  for (int k = 0; k < fields; ++k) end = value.find(';', end) + 1;
  return value.substr(0, end - 1);
}

int store_loading_field_count(const std::string& value) {
  return value == "<none>" ? 0 : 1 + static_cast<int>(std::count(value.begin(), value.end(), ';'));
}

class StoreLoadingTest : public qelgrid::testing::ProjectionListsTest {
 protected:
  void SetUp() override {
    ProjectionListsTest::SetUp();
    data_ = folder_ / "data";
    kestrine::paths::system_folders().program_data_folder = data_.string();
  }
  // Skips a test that needs no datum transform file anywhere.
  bool install_folder_holds_datum_file() const {
    const auto found = find_data_file(data_, kDatumTransformsFileName);
    return !found.empty() && found.parent_path() != data_;
  }
  static std::vector<std::string> system_names() {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= coordinate_systems().count; ++k)
      names.push_back(coordinate_systems().systems[static_cast<std::size_t>(k)].name);
    return names;
  }
  static std::vector<std::string> datum_names() {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= datum_transforms().count; ++k)
      names.push_back(datum_transforms().entries[static_cast<std::size_t>(k)].name);
    return names;
  }
  static const DatumTransformRecord* datum_named(const std::string& name) {
    for (int32_t k = 1; k <= datum_transforms().count; ++k)
      if (datum_transforms().entries[static_cast<std::size_t>(k)].name == name)
        return &datum_transforms().entries[static_cast<std::size_t>(k)];
    return nullptr;
  }
  void write_data_file(const std::string& text) const {
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "datum.csv", std::ios::binary) << text;
  }
  // An empty settings store and empty lists.
  void clear_store() const {
    kestrine::settings::reset_registry();
    std::filesystem::remove_all(folder_ / "config");
    kestrine::settings::reset_registry();
    reset_projection_lists();
  }
  std::filesystem::path data_;
};

TEST_F(StoreLoadingTest, NumbersOfTheStoreReadTheSameInAnyLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  const std::pair<double, const char*> written[] = {
      {0.9996, " .9996"}, {-0.5, "-.5"}, {500000, " 500000"}, {1e32, " 1E+32"}};
  for (const auto& [value, text] : written)
    EXPECT_EQ(kestrine::base::plain_number_text(value), text);
  const std::pair<const char*, double> read[] = {
      {" .9996 ", 0.9996}, {"-.5", -0.5}, {"+2.5E+3", 2500}, {" 1E+32", 1e32}, {"7", 7}};
  for (const auto& [text, value] : read) {
    const auto back = kestrine::base::read_plain_number(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_DOUBLE_EQ(*back, value) << text;
  }
  // A stored transform read under the comma locale keeps its decimals.
  store(kDatumTransformSection, "T", " 1.5;-.25; 3; 0; 0; 0; .5;described");
  load_datum_transforms();
  ASSERT_NE(datum_named("T"), nullptr);
  EXPECT_EQ(datum_named("T")->dy, -0.25);
  EXPECT_EQ(datum_named("T")->sc, 0.5);
}

TEST_F(StoreLoadingTest, ProjectionValuesAreMigratedKeptOrRemoved) {
  CoordinateSystemRecord with_epsg = store_loading_zone("Thirteen", 56);
  with_epsg.epsg_number = 28356;
  CoordinateSystemRecord failing = store_loading_zone("Broken", 55);
  failing.projection = 9;  // not a projection: its check fails
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> listed;
    std::vector<std::pair<std::string, int>> fields_after;  // 0: no value
    int messages;
  };
  const std::vector<Case> cases = {
      {"older name form moves to the plain name with 14 fields",
       {{"Zone 55|TMAMG55", store_loading_fields(store_loading_zone("x", 55), 12)}},
       {"Zone 55"},
       {{"Zone 55", 14}, {"Zone 55|TMAMG55", 0}},
       0},
      {"11 fields: removed",
       {{"Short", store_loading_fields(store_loading_zone("x", 55), 11)}},
       {},
       {{"Short", 0}},
       0},
      {"empty data: removed", {{"Empty", " "}}, {}, {{"Empty", 0}}, 0},
      {"13 fields then 12: the second has no EPSG code",
       {{"Thirteen", store_loading_fields(with_epsg, 13)},
        {"Twelve", store_loading_fields(store_loading_zone("x", 57), 12)}},
       {"Thirteen", "Twelve"},
       {{"Thirteen", 14}, {"Twelve", 14}},
       0},
      // Nothing is lost for a definition that fails its check: the older value stays.
      {"failing definition under the older name stays",
       {{"Broken|ERM", store_loading_fields(failing, 12)}},
       {},
       {{"Broken|ERM", 12}, {"Broken", 0}},
       1},
      {"failing definition under its own name stays",
       {{"Broken", coordinate_system_value(failing)}},
       {},
       {{"Broken", 14}},
       1},
      // A failing older-form value of a stored name does not displace the stored one.
      {"failing older value beside a valid one",
       {{"Zone 55", coordinate_system_value(store_loading_zone("Zone 55", 55))},
        {"Zone 55|ERM", store_loading_fields(
                            [] {
                              CoordinateSystemRecord r = store_loading_zone("Zone 55", 55);
                              r.projection = 9;
                              return r;
                            }(),
                            12)}},
       {"Zone 55"},
       {{"Zone 55", 14}, {"Zone 55|ERM", 12}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_store();
    prompt_->clear();
    for (const auto& [name, value] : c.values) store(kProjectionSection, name, value);
    load_coordinate_systems();
    EXPECT_EQ(system_names(), c.listed);
    for (const auto& [name, fields] : c.fields_after)
      EXPECT_EQ(store_loading_field_count(stored(kProjectionSection, name)), fields) << name;
    EXPECT_EQ(static_cast<int>(prompt_->texts().size()), c.messages);
  }
}

TEST_F(StoreLoadingTest, MigratedEntryCarriesItsErMapperNameAndNoEpsgCode) {
  store(kProjectionSection, "Zone 55|TMAMG55",
        store_loading_fields(store_loading_zone("x", 55), 12));
  store(kProjectionSection, "Thirteen", [] {
    CoordinateSystemRecord r = store_loading_zone("x", 56);
    r.epsg_number = 28356;
    return store_loading_fields(r, 13);
  }());
  load_coordinate_systems();
  ASSERT_EQ(coordinate_systems().count, 2);
  for (int32_t k = 1; k <= 2; ++k) {
    const auto& r = coordinate_systems().systems[static_cast<std::size_t>(k)];
    if (r.name == "Zone 55") {
      EXPECT_EQ(r.ermapper_name, "TMAMG55");
      EXPECT_EQ(r.epsg_number, 0);
      EXPECT_EQ(r.zone_number, 55);
      EXPECT_EQ(r.scale_factor.value, 0.9996);
    } else {
      EXPECT_EQ(r.epsg_number, 28356);
    }
  }
  const std::string rewritten = stored(kProjectionSection, "Zone 55");
  EXPECT_EQ(rewritten.substr(rewritten.size() - 11), "; 0;TMAMG55");
}

TEST_F(StoreLoadingTest, PriorityOrderKeepsKnownNamesAndAppendsTheRest) {
  // A section without values leaves the order alone.
  store(kProjectionPrioritySection, kProjectionOrderKey, "B;A;Z");
  load_coordinate_systems();
  EXPECT_EQ(coordinate_systems().count, 0);
  EXPECT_EQ(stored(kProjectionPrioritySection, kProjectionOrderKey), "B;A;Z");

  store(kProjectionSection, "A", coordinate_system_value(store_loading_zone("A", 51)));
  store(kProjectionSection, "B", coordinate_system_value(store_loading_zone("B", 52)));
  store(kProjectionSection, "C", coordinate_system_value(store_loading_zone("C", 53)));
  load_coordinate_systems();
  EXPECT_EQ(stored(kProjectionPrioritySection, kProjectionOrderKey), "B;A;C");
  EXPECT_EQ(coordinate_systems().priority_count, 3);
}

TEST_F(StoreLoadingTest, NamesWithSeparatorsOfTheSettingsFilesRoundTrip) {
  const std::string names[] = {"Back\\slash", "Equals = sign", "GDA94 / MGA zone 55"};
  int zone = 50;
  for (const std::string& name : names)
    store(kProjectionSection, name, coordinate_system_value(store_loading_zone(name, ++zone)));
  store(kDatumTransformSection, "GDA94 / AGD = old\\new", " 1; 2; 3; 0; 0; 0; 0;kept");
  kestrine::settings::reset_registry();  // read back from the files
  load_coordinate_systems();
  load_datum_transforms();
  std::vector<std::string> listed = system_names();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, std::vector<std::string>(std::begin(names), std::end(names)));
  EXPECT_EQ(datum_names(), std::vector<std::string>{"GDA94 / AGD = old\\new"});
  kestrine::settings::reset_registry();
  for (const std::string& name : names)
    EXPECT_EQ(store_loading_field_count(stored(kProjectionSection, name)), 14);
}

TEST_F(StoreLoadingTest, DatumValuesAreLoadedSortedOrRemovedAndDamageIsKept) {
  const std::string seven = " 1; 2; 3;-.5; .5; 0; 1.5;";
  store(kDatumTransformSection, "bravo", seven + "x");
  store(kDatumTransformSection, "Alpha", " 4; 2; 3; 0; 0; 0; 0;x;y");
  store(kDatumTransformSection, "Bare", seven);
  store(kDatumTransformSection, "Short", " 1; 2; 3;");
  store(kDatumTransformSection, "none", " 9; 9; 9; 0; 0; 0; 0;lower");
  store(kDatumTransformSection, "Damaged", " 7;oops; 3; 0; 0; 0; 0;y");
  store(kDatumTransformSection, "", seven + "unnamed");  // the section's unnamed value
  kestrine::settings::SettingPairs all;
  kestrine::settings::list_setting_values(1, "Vantorel\\DatumTransform", all);
  ASSERT_NE(std::find(all.names.begin(), all.names.end(), ""), all.names.end());
  load_datum_transforms();
  EXPECT_EQ(datum_names(), (std::vector<std::string>{"Alpha", "bravo"}));
  EXPECT_EQ(datum_transforms().entries[0].name, "None");
  ASSERT_NE(datum_named("bravo"), nullptr);
  EXPECT_EQ(datum_named("bravo")->description, "x");
  EXPECT_EQ(datum_named("bravo")->rx, -0.5);
  EXPECT_NEAR(datum_named("bravo")->parameters[7], 1 + 1.5e-6, 1e-12);  // the block is built
  EXPECT_EQ(datum_named("Alpha")->description, "x;y");
  const std::pair<const char*, bool> kept[] = {
      {"Bare", false}, {"Short", false}, {"none", true}, {"Damaged", true}, {"Alpha", true}};
  for (const auto& [name, present] : kept)
    EXPECT_EQ(stored(kDatumTransformSection, name) != "<none>", present) << name;
  EXPECT_EQ(stored(kDatumTransformSection, "Damaged"), "7;oops; 3; 0; 0; 0; 0;y");
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_NE(prompt_->texts()[0].find("Damaged"), std::string::npos);
  // "None" itself (the store does not tell letter cases apart) is removed.
  clear_store();
  store(kDatumTransformSection, "None", seven + "none");
  store(kDatumTransformSection, "Alpha", " 4; 2; 3; 0; 0; 0; 0;x;y");
  load_datum_transforms();
  EXPECT_EQ(stored(kDatumTransformSection, "None"), "<none>");
  EXPECT_EQ(datum_names(), std::vector<std::string>{"Alpha"});
}

TEST_F(StoreLoadingTest, DatumFileLayoutsSeedAnEmptyStore) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
  };
  const std::vector<Case> cases = {
      {"plain with descriptions",
       "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\r\n*Starred,1,2,3,-2.92e-01,0,0,.5,First one\r\n"
       "Plain,4,5,6,0,0,0,1\r\nNone,0,0,0,0,0,0,0,None\r\n\r\n",
       {"Plain", "Starred"},
       {"Plain", "First one"}},
      {"eight columns",
       "name,dx,dy,dz,rx,ry,rz,sc\nOne,1,2,3,0,0,0,0,ignored\nTwo,4,5,6,0,0,0,0\n",
       {"One", "Two"},
       {"One", "Two"}},
      {"transform layout",
       "NAME,SRC,DST,DATUM_TRF,A,B,DX,DY,DZ,RX,RY,RZ,SC\rT1,a,b,The one,c,d,1,2,3,0,0,0,0\r",
       {"T1"},
       {"The one"}},
      {"quoted fields",
       "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\n\"A, \"\"B\"\"\",1,2,3,0,0,0,0,\"x, y\"\n",
       {"A, \"B\""},
       {"x, y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_store();
    write_data_file(c.text);
    load_datum_transforms();
    ASSERT_EQ(datum_names(), c.names);
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      EXPECT_EQ(datum_named(c.names[k])->description, c.descriptions[k]);
      EXPECT_NE(stored(kDatumTransformSection, c.names[k]), "<none>");
    }
    EXPECT_EQ(datum_named(c.names[0])->dz, c.names[0] == "Plain" ? 6 : 3);
    EXPECT_TRUE(prompt_->texts().empty());
  }
}

TEST_F(StoreLoadingTest, DatumFileFaultsChangeNothingOrAreReported) {
  struct Case {
    const char* what;
    std::string text;
    int32_t status;
    int32_t count;
    const char* message;  // the start of the one message, "" for none
  };
  const std::vector<Case> cases = {
      {"header without RX", "Name,Dx,Dy,Dz,Ry,Rz,Sc\nA,1,2,3,0,0,0\n", -1, 0, ""},
      {"no data lines", "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc\nNone,0,0,0,0,0,0,0\n", -1, 0, ""},
      {"a comma missing before the scale",
       "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc\nA,1,2,3,0,0\nB,1,2,3,0,0,0,0\n", -1, 0,
       "An error occurred while reading the datum definitions: "},
      {"a value that is not a number",
       "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc\nA,1,x,3,0,0,0,0\nB,1,2,3,0,0,0,0\n", 0, 1, "These lines of "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_projection_lists();
    prompt_->clear();
    write_data_file(c.text);
    int32_t status = 5;
    read_datum_file((data_ / "datum.csv").string(), status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(datum_transforms().count, c.count);
    if (*c.message) {
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_EQ(prompt_->texts()[0].rfind(c.message, 0), 0u) << prompt_->texts()[0];
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
    }
  }
}

TEST_F(StoreLoadingTest, WrittenDatumFileReadsBackWhole) {
  DatumTransformRecord a, b;
  define_datum_transform(a, "West, old", "said \"so\"", -117.763, -51.51, 139.061, -0.292, -0.443,
                         -0.277, -0.191);
  define_datum_transform(b, "Plain", "", 1, 2, 3, 0, 0, 0, 0);
  int32_t position = 0;
  add_datum_transform(a, position);
  add_datum_transform(b, position);
  std::filesystem::create_directories(data_);
  const std::string path = (data_ / "datum.csv").string();
  write_datum_transform_file(path);
  reset_projection_lists();
  int32_t status = -1;
  read_datum_file(path, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(datum_names(), (std::vector<std::string>{"Plain", "West, old"}));
  EXPECT_EQ(datum_named("West, old")->description, "said \"so\"");
  EXPECT_EQ(datum_named("West, old")->rx, -0.292);
  EXPECT_EQ(datum_named("Plain")->description, "Plain");
}

TEST_F(StoreLoadingTest, AwkwardNamesReadBackAsTheyWereRead) {
  // Each name field as a file holds it, the name and description it reads as, and
  // those read again from the file the viewer writes.
  struct Case {
    std::string field;  // the name's and the description's
    std::string name;
    std::string description;  // "" the name
  };
  const std::vector<Case> cases{
      {"\" quoted leading blank \"", "quoted leading blank", ""},
      {"\"\x01\x7f\"\"control\tbytes\x1f\"", "\"control bytes", ""},
      {"\x02 \"\tx\"", "x", ""},
      // The reader drops one leading asterisk of a name, after its quotes.
      {"**starred", "*starred", "**starred"},
      {"\"**\"", "*", "**"},
      {"*\"*\"", "\"*\"", "*\"*\""},
      {"\"Nonesuch\"", "Nonesuch", ""},
      {"\"a, b \"\"c\"\"\"", "a, b \"c\"", ""},
      {"\"\"\"open quote\"", "\"open quote", ""},
  };
  std::filesystem::create_directories(data_);
  const std::string path = (data_ / "datum.csv").string();
  const std::string written = (data_ / "written.csv").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    reset_projection_lists();
    write_data_file("Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\r\n" + c.field + ",1,2,3,0,0,0,0," +
                    c.field + "\r\n");
    int32_t status = -1;
    read_datum_file(path, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(datum_names(), std::vector<std::string>{c.name});
    const std::string description = c.description.empty() ? c.name : c.description;
    EXPECT_EQ(datum_named(c.name)->description, description);
    write_datum_transform_file(written);
    reset_projection_lists();
    read_datum_file(written, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(datum_names(), std::vector<std::string>{c.name});
    EXPECT_EQ(datum_named(c.name)->description, description);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(StoreLoadingTest, NothingKeptAnywhereGivesTheBuiltInTransformsInTheUsersFolder) {
  if (install_folder_holds_datum_file()) GTEST_SKIP() << "an installed datum.csv is found first";
  load_datum_transforms();
  EXPECT_EQ(datum_names(), (std::vector<std::string>{"AGD84 to GDA 94", "AGD66 to GDA 94"}));
  EXPECT_NE(stored(kDatumTransformSection, "AGD84 to GDA 94"), "<none>");
  EXPECT_NE(stored(kDatumTransformSection, "AGD66 to GDA 94"), "<none>");
  const auto file = data_ / "datum.csv";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(datum_transforms().file, file.string());
  const std::string text = kestrine::testing::file_bytes(file);
  EXPECT_EQ(text.rfind("Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\r\n", 0), 0u);
  EXPECT_NE(text.find("AGD84 to GDA 94,-117.7630,-51.5100,139.0610,-2.9200e-01,-4.4300e-01,"
                      "-2.7700e-01,-0.1910,AGD84 to GDA 94\r\n"),
            std::string::npos)
      << text;
  // The next load reads the store, and a later one without the store reads the file.
  clear_store();
  load_datum_transforms();
  EXPECT_EQ(datum_transforms().count, 2);
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
