// The Save Grid command's tests on a viewer that loaded a real grid through the
// numerical library: file dialogs that answer from a queue, the output folder and the
// bars the command shows and hides.
#pragma once

#include "viewer_library_fixture.h"

#include "qelgrid/viewer/grid_viewer.h"

#include "desktop/desktop.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_data.h"

#include <QProgressBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelgrid::testing {

class SaveGridCommandTest : public ViewerLibraryTest {
 protected:
  void SetUp() override {
    ViewerLibraryTest::SetUp();
    kestrine::desktop::install_file_dialogs(dialogs_);
    std::filesystem::create_directories(home() / "out");
    start_folder_ = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(start_folder_);
    ViewerLibraryTest::TearDown();
  }

  // A viewer that loaded the file and rendered it.
  std::unique_ptr<viewer::GridViewer> loaded(const std::string& file) {
    auto v = std::make_unique<viewer::GridViewer>();
    v->setGridfile(QString::fromStdString(file));
    bool reload = true;
    EXPECT_EQ(v->LoadGrid(reload), 0) << file;
    EXPECT_FALSE(v->state().work_grid_file.empty());
    prompt_->clear();
    return v;
  }
  std::unique_ptr<viewer::GridViewer> surfer6_grid() {
    return loaded(kestrine::testing::testdata("gdal-grids/surfer6.grd").string());
  }
  std::unique_ptr<viewer::GridViewer> square_grid() {
    return loaded(kestrine::testing::testdata("gdal-grids/arcinfo.asc").string());
  }
  std::string out(const std::string& name) const { return (home() / "out" / name).string(); }
  // Runs the item with the file dialog answering `chosen` (none: Cancel).
  void save(viewer::GridViewer& v, int16_t item, const std::optional<std::string>& chosen) {
    dialogs_->answer(chosen);
    v.mnuSaveGrid_Click(item);
  }
  std::vector<std::string> out_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home() / "out"))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool progress_bar_hidden(viewer::GridViewer& v) const {
    return v.findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->isHidden();
  }
  bool status_bar_hidden(viewer::GridViewer& v) const {
    return v.findChild<QStatusBar*>(QStringLiteral("StatusBar_coords"))->isHidden();
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  std::filesystem::path start_folder_;
};

}  // namespace qelgrid::testing
