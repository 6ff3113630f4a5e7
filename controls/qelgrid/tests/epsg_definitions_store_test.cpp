// Saving the tables to the user's data folder and loading them on first need.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"

#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;
using kestrine::testing::ScratchFolder;
namespace fs = std::filesystem;

class EpsgDefinitionsStore : public ::testing::Test {
 protected:
  void SetUp() override { kestrine::prompt::install_prompt(prompt_); }
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
  ScratchFolder home_;
};

TEST_F(EpsgDefinitionsStore, SavedIntoTheUserFolderMadeWhenMissing) {
  const fs::path user = home_ / "share" / "kestrine";
  epsg_definitions() = sample_epsg_tables();
  int32_t status = 0;
  save_epsg_definitions(user, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kestrine::testing::file_bytes(user / "Qel_EPSG_definitions.dat"),
            epsg_definitions_bytes(sample_epsg_tables()));
}

TEST_F(EpsgDefinitionsStore, UserFolderThatCannotBeMadeIsASaveError) {
  std::ofstream(home_ / "a file") << "x";
  epsg_definitions() = sample_epsg_tables();
  int32_t status = 0;
  save_epsg_definitions(home_ / "a file" / "kestrine", status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while saving the EPSG definitions : ", 0),
            0u);
}

TEST_F(EpsgDefinitionsStore, LoadedOnceOnFirstNeed) {
  const fs::path user = home_.path();
  EXPECT_FALSE(load_epsg_definitions_when_needed(user));  // no file anywhere of ours
  std::ofstream(user / "Qel_EPSG_definitions.dat", std::ios::binary)
      << epsg_definitions_bytes(sample_epsg_tables());
  EXPECT_TRUE(load_epsg_definitions_when_needed(user));
  EXPECT_EQ(epsg_definitions().projected_crss.count, 3);
  // Loaded tables are not read again, even when the file has gone.
  fs::remove(user / "Qel_EPSG_definitions.dat");
  EXPECT_TRUE(load_epsg_definitions_when_needed(user));
}

TEST_F(EpsgDefinitionsStore, FailedLoadLeavesTheTablesMarkedNotLoaded) {
  const fs::path user = home_.path();
  const std::string whole = epsg_definitions_bytes(sample_epsg_tables());
  std::ofstream(user / "Qel_EPSG_definitions.dat", std::ios::binary)
      << whole.substr(0, whole.size() - 2);
  EXPECT_FALSE(load_epsg_definitions_when_needed(user));
  EXPECT_EQ(epsg_definitions().projected_crss.count, 0);
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

}  // namespace
