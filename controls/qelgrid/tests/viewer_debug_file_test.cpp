// The viewer's own debug file in the current folder.
#include "qelgrid/viewer/viewer_debug_file.h"

#include "viewer_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

class ViewerDebugFileTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  std::string debug_text() const {
    std::ifstream in(fs::current_path() / viewer_debug_file_name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(ViewerDebugFileTest, AppendsNothingUntilStarted) {
  log_debug_message(0, "before the start", "Qelgrid");
  log_debug_message(5, "nor this", "Qelgrid");
  EXPECT_FALSE(fs::exists(fs::current_path() / viewer_debug_file_name));
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ViewerDebugFileTest, StartShowsTheFolderAndWritesTheHeaderThenAppends) {
  std::ofstream(fs::current_path() / viewer_debug_file_name) << "an older run\r\n";
  log_debug_message(-1, "ignored", "Qelgrid");
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], "Debug file: " + fs::current_path().string());
  const std::string started = debug_text();
  EXPECT_EQ(started.rfind("Debug for Qelgrid started at : ", 0), 0u) << started;
  EXPECT_EQ(started.find("older"), std::string::npos);
  EXPECT_EQ(started.substr(started.size() - 2), "\r\n");

  log_debug_message(0, "grid loaded", "Qelgrid");
  log_debug_message(3, "second", "Qelgrid");
  EXPECT_EQ(debug_text(), started + "grid loaded\r\nsecond\r\n");
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

TEST_F(ViewerDebugFileTest, AFileThatCannotBeWrittenReachesTheCaller) {
  fs::create_directory(fs::current_path() / viewer_debug_file_name);
  EXPECT_THROW(log_debug_message(-1, "", "Qelgrid"), std::system_error);
}

}  // namespace
}  // namespace qelgrid::viewer
