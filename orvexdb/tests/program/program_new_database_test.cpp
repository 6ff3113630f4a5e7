// A survey database made by the program: the hooks the program installs at start-up
// give a new file its default window sets.
#include "../support/db_schema_test_support.h"

#include "db/schema/schema_creation.h"
#include "program/program_hooks.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <filesystem>

namespace orvex::db::testing {
namespace {

class NewDatabaseTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    std::filesystem::create_directories(path("install"));
    util::system_folders().install_folder = path("install");
    install_program_hooks();
  }
};

TEST_F(NewDatabaseTest, OnlyANewFileReceivesTheDefaultWindowSets) {
  struct Case {
    int16_t mode;
    long sets;
  };
  for (const Case c : {Case{0, 16}, Case{1, 0}, Case{2, 0}, Case{-1, 0}}) {
    start_new_file();
    int32_t status = 0;
    create_db_tables(c.mode, survey(), status);
    ASSERT_EQ(status, 0) << c.mode;
    EXPECT_EQ(row_count("Output Time Windows"), c.sets) << c.mode;
  }
}

}  // namespace
}  // namespace orvex::db::testing
