// Reading MapInfo projection files into definition groups (both passes), and choosing
// the file: the data folders, the user's choice, or the built-in list.
#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_data_files.h"

#include "desktop/desktop.h"
#include "paths/system_folders.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;

class MapInfoProjectionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrine::prompt::install_prompt(prompt_);
    kestrine::desktop::install_file_dialogs(dialogs_);
    data_ = folder_ / "data";
    std::filesystem::create_directories(data_);
    kestrine::paths::system_folders().program_data_folder = data_.string();
    build_mapinfo_lists();
  }
  std::string write(const std::string& name, const std::string& text) const {
    const auto path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Both passes over one source; the status of the second.
  static int32_t read_both(const std::string& path) {
    int32_t status = 0;
    read_mapinfo_definitions(path, kCountDefinitions, status);
    if (status < 0) return status;
    read_mapinfo_definitions(path, kLoadDefinitions, status);
    return status;
  }
  static std::vector<int32_t> group_sizes() {
    const MapInfoProjectionList& list = mapinfo_projection_list();
    std::vector<int32_t> sizes;
    for (int32_t g = 1; g <= list.mapinfo_group_count; ++g)
      sizes.push_back(list.mapinfo_group_sizes[static_cast<std::size_t>(g)]);
    return sizes;
  }
  static std::vector<std::string> group_names() {
    const MapInfoProjectionList& list = mapinfo_projection_list();
    std::vector<std::string> names;
    for (int32_t g = 1; g <= list.mapinfo_group_count; ++g)
      names.push_back(list.mapinfo_group_names[static_cast<std::size_t>(g)]);
    return names;
  }
  bool installed_projection_file() const {
    for (const char* name : {"mapinfow.prj", "mapinfow.csv"}) {
      const auto found = find_data_file(data_, name);
      if (!found.empty() && found.parent_path() != data_) return true;
    }
    return false;
  }

  kestrine::testing::ScratchFolder folder_;
  std::filesystem::path data_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
};

TEST_F(MapInfoProjectionListTest, BuiltInListGivesFourGroups) {
  EXPECT_EQ(read_both(""), 0);
  const MapInfoProjectionList& list = mapinfo_projection_list();
  EXPECT_EQ(group_sizes(), (std::vector<int32_t>{8, 12, 12, 120}));
  EXPECT_EQ(group_names()[3], "--- Universal Transverse Mercator (WGS 84) ---");
  EXPECT_EQ(list.mapinfo_definition_count, 152);
  EXPECT_EQ(list.mapinfo_largest_group, 120);
  const int32_t last = list.mapinfo_group_members[4][120];
  EXPECT_EQ(list.mapinfo_definitions[static_cast<std::size_t>(last)].name,
            "UTM Zone 60, Northern Hemisphere (WGS 84)");
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(MapInfoProjectionListTest, GroupsAreCountedThenFilled) {
  const std::string good = "\"G\", 8, 104, 7, 147, 0, 0.9996, 500000, 0\r\n";
  const std::string refused = "\"R\", 8, 104, 7, x, 0, 0.9996, 500000, 0\r\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t status;
    std::vector<std::string> names;
    std::vector<int32_t> sizes;
    int messages;
  };
  const std::vector<Case> cases = {
      {"two headers in a row: the second names the group",
       "\"- A -\"\r\n\"- B -\"\r\n" + good + good + "\"- C -\"\r\n" + good,
       0,
       {"- B -", "- C -"},
       {2, 1},
       0},
      {"a header past the counted groups changes nothing",
       "\"- A -\"\r\n\"- B -\"\r\n" + good + good,
       0,
       {"- A -"},
       {2},
       0},
      {"lines before the first header belong to no group",
       good + good + good + "\"<First>\"\r\n" + good,
       0,
       {"<First>"},
       {1},
       0},
      {"a trailing empty group is dropped",
       "\"-One-\"\r\n" + good + "\"-Two-\"\r\n",
       0,
       {"-One-"},
       {1},
       0},
      {"a refused line shortens its group",
       "\"-One-\"\r\n" + good + refused + good,
       0,
       {"-One-"},
       {2},
       1},
      {"a group of refused lines takes the next title",
       "\"-One-\"\r\n" + refused + "\"-Two-\"\r\n" + good + "\"-Three-\"\r\n" + good,
       0,
       {"-Two-", "-Three-"},
       {1, 1},
       1},
      {"a closing quote within five characters stays",
       "\"-ab\"cd\r\n" + good,
       0,
       {"-ab\"cd"},
       {1},
       0},
      {"control bytes are dropped",
       "\"-One-\"\r\n\"G\", 8, 104, 7, 147, 0, 0.99\x01"
       "96, 500000, 0\r\n",
       0,
       {"-One-"},
       {1},
       0},
      {"a tab is a blank",
       "\"-One-\"\r\n\"T\", 8, 104, 7, 147, 0, 0.99\t96, 500000, 0\r\n" + good,
       0,
       {"-One-"},
       {1},
       1},
      {"headers only", "\"-One-\"\r\n\"-Two-\"\r\n", -1, {}, {}, 0},
      {"nothing", "", -1, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_mapinfo_projection_list();
    prompt_->clear();
    const std::string path = write("list.prj", c.text);
    EXPECT_EQ(read_both(path), c.status);
    if (c.status == 0) {
      EXPECT_EQ(group_names(), c.names);
      EXPECT_EQ(group_sizes(), c.sizes);
    }
    EXPECT_EQ(static_cast<int>(prompt_->texts().size()), c.messages);
  }
  // The lists are sized by the counting pass.
  reset_mapinfo_projection_list();
  prompt_->clear();
  int32_t status = -1;
  read_mapinfo_definitions(
      write("sized.prj", "\"-A-\"\r\n" + good + refused + "\"-B-\"\r\n" + good + good + good),
      kCountDefinitions, status);
  const MapInfoProjectionList& list = mapinfo_projection_list();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(list.mapinfo_group_count, 2);
  EXPECT_EQ(list.mapinfo_largest_group, 3);
  EXPECT_EQ(list.mapinfo_definitions.size(), 6u);
  EXPECT_EQ(list.mapinfo_group_members.size(), 3u);
  EXPECT_EQ(list.mapinfo_group_members[0].size(), 4u);
}

TEST_F(MapInfoProjectionListTest, DefinitionsAheadOfEveryHeaderNeverOverflow) {
  // Many definitions before the only header: the tables sized for one line hold.
  std::string text;
  for (int k = 0; k < 50; ++k) text += "\"G\", 8, 104, 7, 147, 0, 0.9996, 500000, 0\n";
  text += "\"-Only-\"\n\"H\", 0, 7\n";
  EXPECT_EQ(read_both(write("ahead.prj", text)), 0);
  EXPECT_EQ(group_sizes(), std::vector<int32_t>{1});
  EXPECT_EQ(mapinfo_projection_list().mapinfo_definitions[1].name, "H");
  // A source that grew between the passes is not written past the counted tables.
  reset_mapinfo_projection_list();
  const std::string path = write("grows.prj", "\"-A-\"\n\"H\", 0, 7\n");
  int32_t status = 0;
  read_mapinfo_definitions(path, kCountDefinitions, status);
  write("grows.prj", "\"-A-\"\n\"H\", 0, 7\n\"I\", 0, 7\n\"J\", 0, 7\n");
  read_mapinfo_definitions(path, kLoadDefinitions, status);
  EXPECT_EQ(group_sizes(), std::vector<int32_t>{1});
}

TEST_F(MapInfoProjectionListTest, CancelledChoiceGivesTheBuiltInList) {
  if (installed_projection_file()) GTEST_SKIP() << "an installed projection file is found first";
  dialogs_->answer(std::nullopt);
  initialise_coordinate_systems();
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const auto& request = dialogs_->requests[0];
  EXPECT_EQ(request.title, "Select a MapInfo Projection file (Press Cancel to skip)");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "Projection Files (*.prj)");
  EXPECT_EQ(request.filters[0].pattern, "*.prj");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
  EXPECT_EQ(group_sizes(), (std::vector<int32_t>{8, 12, 12, 120}));
  const MapInfoProjectionList& list = mapinfo_projection_list();
  EXPECT_TRUE(list.projection_file_path.empty());
  EXPECT_EQ(list.selected_mapinfo_group, -1);
  EXPECT_EQ(list.selected_mapinfo_system, -1);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(MapInfoProjectionListTest, ChosenFileWithoutDefinitionsFallsBackOnce) {
  if (installed_projection_file()) GTEST_SKIP() << "an installed projection file is found first";
  dialogs_->answer(write("chosen/headers.prj", "\"-One-\"\r\n\"-Two-\"\r\n"));
  initialise_coordinate_systems();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "No defintions were read from the file. Default projections will be used."});
  EXPECT_EQ(group_sizes(), (std::vector<int32_t>{8, 12, 12, 120}));
  EXPECT_TRUE(mapinfo_projection_list().projection_file_path.empty());
  EXPECT_EQ(mapinfo_projection_list().selected_mapinfo_group, -1);
}

TEST_F(MapInfoProjectionListTest, DataFolderFileIsReadWithoutAskingAndAgainLater) {
  const std::string prj = "\"-From prj-\"\n\"A\", 0, 7\n";
  const std::string csv = "\"-From csv-\"\n\"A\", 0, 7\n\"B\", 0, 7\n";
  write("data/mapinfow.csv", csv);
  write("data/mapinfow.prj", prj);
  dialogs_->answer(std::nullopt);  // never asked for
  initialise_coordinate_systems();
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_EQ(group_names(), std::vector<std::string>{"-From prj-"});
  EXPECT_EQ(mapinfo_projection_list().projection_file_path, (data_ / "mapinfow.prj").string());

  // The file read last is read again, wherever it is, without a dialog.
  const std::string elsewhere = write("other/mine.prj", "\"-Mine-\"\n\"A\", 0, 7\n");
  mapinfo_projection_list().projection_file_path = elsewhere;
  initialise_coordinate_systems();
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_EQ(group_names(), std::vector<std::string>{"-Mine-"});
  EXPECT_EQ(mapinfo_projection_list().selected_mapinfo_system, -1);
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
