// Layer definition files: the written layout, reading both line forms, and what a file
// that is short, damaged or too large gives.
#include "../support/util_test_support.h"
#include "eminv_print_zone_test_support.h"

#include "eminv/model_editor/layer_definition_file.h"
#include "export/output_file.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv {
namespace {

const BuildFieldTexts kLayStartFields{"8", "3", "10", "2", "100"};

using testing::crlf_lines;
using testing::zoned;

class LayerDefinitionFile : public util::testing::UtilTest {};

TEST_F(LayerDefinitionFile, WritesHeaderFieldsAndLayersInPrintZones) {
  std::vector<ModelLayer> layers = build_layer_model(kLayStartFields)->layers;
  layers[1] = {-0.5f, 0.1f, 1e20f, -1, 12.25f, 0};
  write_layer_definitions(path("start.lay"), kLayStartFields, layers);
  const std::vector<std::string> lines = crlf_lines(read_file("start.lay"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Layer Defintions Version 1.0");
  EXPECT_EQ(lines[1], zoned({"8", "3", "10", "2", "100"}));
  EXPECT_EQ(lines[2], zoned({" 100 ", " 0 ", " 0 ", " 1 ", " 10 ", " 1 "}));
  EXPECT_EQ(lines[3], zoned({"-.5 ", " .1 ", " 1E+20 ", "-1 ", " 12.25 ", " 0 "}));
  EXPECT_EQ(lines[9], zoned({" 100 ", " 0 ", " 0 ", " 1 ", " 320 ", " 1 "}));
}

TEST_F(LayerDefinitionFile, SavedModelReadsBackUnchanged) {
  std::vector<ModelLayer> layers = build_layer_model(kLayStartFields)->layers;
  // Values that need more than seven digits to read back as the same single.
  layers[0] = {123.456789f, 111.1111f, 16777215.0f, 0, 1.0f / 3.0f, -1};
  layers[7].res_vary = 7;
  const BuildFieldTexts fields{"8", "3", "10.50", "2", "1e2"};
  write_layer_definitions(path("m.lay"), fields, layers);
  const LayerDefinitions read = read_layer_definitions(path("m.lay"));
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.fields, fields);
  EXPECT_EQ(read.layers, layers);
}

TEST_F(LayerDefinitionFile, ReadsBothLineFormsAndNeverBorrowsFromAnEarlierLine) {
  struct Case {
    const char* name;
    std::string text;
    bool found;
    double count;
    std::vector<ModelLayer> layers;
  };
  const std::string head = "Layer Defintions Version 1.0\r\n";
  const Case cases[] = {
      {"lines before the header are skipped; LF ends accepted",
       "written by hand\nLayer Defintions Version 1.0\n2,3,10,2,100\n"
       " 100  90  110  1  10  1\n 50 0 0 0 0 0\n",
       true,
       2,
       {{100, 90, 110, 1, 10, 1}, {50, 0, 0, 0, 0, 0}}},
      {"another version is accepted",
       "Layer Defintions Version 2.5\r\n1\r\n 7 1 5 1\r\n",
       true,
       1,
       {{7, 0, 0, 1, 5, 1}}},
      {"four values: no bounds",
       head + "1 3 10 2 100\r\n 100 1 10 0\r\n",
       true,
       1,
       {{100, 0, 0, 1, 10, 0}}},
      {"six values parted by commas",
       head + "1\r\n100,90,110,1,10,1\r\n",
       true,
       1,
       {{100, 90, 110, 1, 10, 1}}},
      {"flags rounded halves to even",
       head + "1\r\n 100 0 0 2.5 10 -0.5\r\n",
       true,
       1,
       {{100, 0, 0, 2, 10, 0}}},
      {"five values: the thickness flag is 0, not the line before's",
       head + "2\r\n 1 2 3 1 4 1\r\n 5 6 7 1 8\r\n",
       true,
       2,
       {{1, 2, 3, 1, 4, 1}, {5, 6, 7, 1, 8, 0}}},
      {"a file one layer line short: that layer is all 0",
       head + "2\r\n 1 2 3 1 4 1\r\n",
       true,
       2,
       {{1, 2, 3, 1, 4, 1}, {}}},
      {"text where a number belongs reads 0",
       head + "1\r\n abc 2 x 1 4 1\r\n",
       true,
       1,
       {{0, 2, 0, 1, 4, 1}}},
      {"a count that is not a number reads no layers",
       head + "eight 3 10\r\n 1 2 3 1 4 1\r\n",
       true,
       0,
       {}},
      {"a count above 256 reads no layers",
       head + "300 3 10 2 100\r\n 1 2 3 1 4 1\r\n",
       true,
       300,
       {}},
      {"a header in lower case is not one",
       "layer defintions version 1.0\r\n1\r\n 1 1 1 1\r\n",
       false,
       0,
       {}},
      {"nothing after the header", head, false, 0, {}},
      {"an empty file", "", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayerDefinitions read = parse_layer_definitions(c.text);
    EXPECT_EQ(read.found, c.found);
    EXPECT_EQ(read.count, c.count);
    EXPECT_EQ(read.layers, c.layers);
  }
}

TEST_F(LayerDefinitionFile, FieldTextsAreTakenAsTokens) {
  const LayerDefinitions read =
      parse_layer_definitions("Layer Defintions Version 1.0\r\n  \"8 \"\t3;10,  2 \r\n");
  EXPECT_EQ(read.fields, (BuildFieldTexts{"8", "3", "10", "2", ""}));
}

TEST_F(LayerDefinitionFile, FailuresLeaveNoPartialFileAndSayWhy) {
  write_file("kept.lay", "older model");
  std::filesystem::create_directory(path("folder.lay"));
  const std::vector<ModelLayer> layers = build_layer_model(kLayStartFields)->layers;
  EXPECT_THROW(write_layer_definitions(path("missing/new.lay"), kLayStartFields, layers),
               output::OutputError);
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
  EXPECT_THROW(write_layer_definitions(path("folder.lay"), kLayStartFields, layers),
               output::OutputError);
  EXPECT_TRUE(std::filesystem::is_directory(path("folder.lay")));
  EXPECT_EQ(read_file("kept.lay"), "older model");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_THROW(read_layer_definitions(path("folder.lay")), std::runtime_error);
  EXPECT_THROW(read_layer_definitions(path("none.lay")), std::runtime_error);
}

// Under a user's comma-decimal locale the file keeps "." and the build fields read "."
// only.
class CommaLocaleLayerDefinitionFile : public util::testing::UtilTest {};

TEST_F(CommaLocaleLayerDefinitionFile, NumbersKeepThePoint) {
  const kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  EXPECT_FALSE(build_layer_model({"8", "3", "10,5", "2", "100"}).has_value());
  const BuildFieldTexts fields{"2", "3", "10.5", "1.5", "0.25"};
  const std::optional<WorkingLayerModel> built = build_layer_model(fields);
  ASSERT_TRUE(built.has_value());
  std::vector<ModelLayer> layers = built->layers;
  layers[1].res_min = -1.75f;
  write_layer_definitions(path("comma.lay"), fields, layers);
  const std::vector<std::string> lines = crlf_lines(read_file("comma.lay"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], zoned({" .25 ", "-1.75 ", " 0 ", " 1 ", " 10.5 ", " 1 "}));
  EXPECT_EQ(read_layer_definitions(path("comma.lay")).layers, layers);
}

}  // namespace
}  // namespace orvex::eminv
