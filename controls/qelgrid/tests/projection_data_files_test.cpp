// Where the projection data files are written and read: the user's data folder first,
// then the install folders; never written anywhere but the user's folder.
#include "qelgrid/projections/projection_data_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace qelgrid::projections;
using kestrine::testing::ScratchFolder;
namespace fs = std::filesystem;

TEST(ProjectionDataFiles, WrittenToTheUserDataFolderOnly) {
  const fs::path user = "/home/u/.local/share/kestrine";
  const std::pair<std::string_view, fs::path> cases[] = {
      {kEpsgDefinitionsFileName, user / "Qel_EPSG_definitions.dat"},
      {kDatumTransformsFileName, user / "datum.csv"},
      // A name with folders of its own still lands in the user's folder.
      {"../../etc/datum.csv", user / "datum.csv"},
      {"/usr/share/kestrine/mapinfow.prj", user / "mapinfow.prj"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(data_file_to_write(user, name), expected);
}

TEST(ProjectionDataFiles, ReadFromTheUserFolderThenTheInstallFolders) {
  EXPECT_EQ(data_file_search_list("/home/u/data", "datum.csv"),
            (std::vector<fs::path>{"/home/u/data/datum.csv", "/usr/local/share/kestrine/datum.csv",
                                   "/usr/share/kestrine/datum.csv"}));
  EXPECT_EQ(data_file_search_list("", "datum.csv").size(), 2u);
}

TEST(ProjectionDataFiles, FindsTheUserCopyFirstAndNothingWhenAbsent) {
  ScratchFolder user;
  EXPECT_TRUE(find_data_file(user.path(), "kestrine-test-absent.dat").empty());
  std::ofstream(user / "Qel_EPSG_definitions.dat") << "x";
  EXPECT_EQ(find_data_file(user.path(), kEpsgDefinitionsFileName),
            user.path() / "Qel_EPSG_definitions.dat");
  // A folder of that name is not the file.
  fs::create_directory(user / "datum.csv");
  EXPECT_TRUE(find_data_file(user.path(), "datum.csv").empty() ||
              find_data_file(user.path(), "datum.csv").parent_path() != user.path());
}

}  // namespace
