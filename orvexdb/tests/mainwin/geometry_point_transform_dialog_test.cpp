// The transform dialog's behaviour without a display: opening size and page, the two
// views turned into each other on a page change, refused boxes, the commands, and what
// reaches the caller and the settings when it closes.
#include "../support/scripted_file_dialogs.h"
#include "../support/settings_test_support.h"

#include "desktop/desktop.h"
#include "display/display_state.h"
#include "geometry/geometry_state.h"
#include "mainwin/dialogs/point_transform_dialog.h"
#include "geometry/transforms/transform_files.h"
#include "settings/settings_store.h"
#include "view/view_state.h"

#include <filesystem>
#include <memory>

namespace orvex::geometry {
namespace {

using B = mainwin::TransformBox;

class PointTransformDialogTest : public util::testing::SettingsTest {
 protected:
  static std::string setting(const char* name) {
    return kestrine::settings::GetSetting(0, "Vantorel", "Qel2024", name, "<none>");
  }
  static void put_setting(const char* name, const std::string& value) {
    int32_t status = 0;
    kestrine::settings::SaveSetting(0, "Vantorel", "Qel2024", name, value, status);
  }
  // The record of the acceptance example: origin (10, 20) to (50, 60), rotated 30 degrees.
  static PointTransform rotated() {
    PointTransform t;
    t.origin_x = 10;
    t.origin_y = 20;
    t.new_origin_x = 50;
    t.new_origin_y = 60;
    t.rotation = 30;
    return t;
  }
};

TEST_F(PointTransformDialogTest, OpeningSizeFollowsTheStoredSize) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    std::optional<mainwin::TwipsSize> size;
  };
  const Case cases[] = {
      {nullptr, mainwin::TwipsSize{6280, 7080}},     {"9000;9000", mainwin::TwipsSize{9000, 9000}},
      {"5000;9000", mainwin::TwipsSize{6280, 7080}}, {"6280;8000", std::nullopt},
      {"wide;tall", mainwin::TwipsSize{6280, 7080}},
  };
  for (const Case& c : cases) {
    if (c.stored) put_setting("DefinePointTransformFormSize", c.stored);
    mainwin::PointTransformDialog dialog;
    EXPECT_EQ(dialog.opening_size(), c.size) << (c.stored ? c.stored : "none");
  }
  EXPECT_TRUE(mainwin::PointTransformDialog::resizes_controls({6281, 7081}));
  EXPECT_FALSE(mainwin::PointTransformDialog::resizes_controls({6280, 9000}));
}

TEST_F(PointTransformDialogTest, ParametersBecomeTwoPointsAndBack) {
  geometry::geometry_state().dialog_transform = rotated();
  mainwin::PointTransformDialog dialog;
  EXPECT_EQ(dialog.selected_page(), 0);
  EXPECT_EQ(dialog.box(B::rotation), "30.000000");
  EXPECT_EQ(dialog.box(B::x_scale), "1.00000000");

  dialog.select_page(1);
  EXPECT_EQ(dialog.selected_page(), 1);
  EXPECT_EQ(geometry::geometry_state().transform_dialog_tab, 1);
  EXPECT_EQ(dialog.box(B::original_x1), "10.0000");
  EXPECT_EQ(dialog.box(B::new_y1), "60.0000");
  EXPECT_EQ(dialog.box(B::original_x2), "110.0000");
  EXPECT_EQ(dialog.box(B::original_y2), "20.0000");
  EXPECT_EQ(dialog.box(B::new_x2), "136.6025");
  EXPECT_EQ(dialog.box(B::new_y2), "10.0000");

  // The boxes carry four decimals, so the derived parameters differ in the last places.
  dialog.select_page(0);
  EXPECT_EQ(dialog.box(B::rotation), "30.000012");
  EXPECT_EQ(dialog.box(B::x_scale), "0.99999965");
  EXPECT_EQ(dialog.box(B::y_scale), "0.99999965");
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(PointTransformDialogTest, RefusedBoxKeepsThePageAndStoresNothing) {
  struct Case {
    int32_t page;
    B box;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {0, B::x_scale, "0.00005", "Scale for current x axis must be non-zero"},
      {0, B::y_scale, "abc", "Scale for current y axis must be numeric"},
      {0, B::rotation, "", "Rotation angle must be numeric"},
      {0, B::elevation_scale_0, "0", "Elevation scale must be non-zero"},
      {1, B::original_x2, "10.05", "First and second original points must be distinct"},
      {1, B::new_y2, "x", "New Y2 must be numeric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    display::reset_display_state();
    view::reset_view_state();
    geometry::geometry_state().transform_dialog_tab = c.page;
    geometry::geometry_state().dialog_transform = rotated();
    mainwin::PointTransformDialog dialog;
    if (c.page == 1) {
      dialog.box(B::original_x1) = "10";
      dialog.box(B::original_y1) = "20";
      dialog.box(B::original_y2) = "20";
    }
    dialog.box(c.box) = c.text;
    dialog.select_page(1 - c.page);
    EXPECT_EQ(dialog.selected_page(), c.page);
    EXPECT_EQ(geometry::geometry_state().transform_dialog_tab, c.page);
    EXPECT_FALSE(view::view_state().control_event_guard);
    EXPECT_EQ(dialog.box(c.box), c.text);
    EXPECT_FALSE(dialog.done());
    EXPECT_EQ(geometry::geometry_state().transform_dialog_cancelled, -1);
    EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{c.message, c.message}));
    prompt_->clear();
  }
}

TEST_F(PointTransformDialogTest, ResetThenDoneGivesTheIdentity) {
  geometry::geometry_state().dialog_transform = rotated();
  mainwin::PointTransformDialog dialog;
  dialog.reset();
  EXPECT_EQ(dialog.box(B::rotation), "0.000000");
  ASSERT_TRUE(dialog.done());
  const geometry::PointTransform& t = geometry_state().dialog_transform;
  EXPECT_EQ(geometry::geometry_state().transform_dialog_cancelled, 0);
  EXPECT_EQ(t.rotation, 0);
  EXPECT_EQ(t.x_scale, 1);
  EXPECT_EQ(t.origin_x, 0);
  EXPECT_EQ(t.new_origin_y, 0);
  EXPECT_EQ(t.second_x, 100);
  EXPECT_EQ(t.second_y, 0);
  EXPECT_NEAR(t.second_new_x, 100, 1e-12);
  EXPECT_NEAR(t.second_new_y, 0, 1e-12);
  geometry::PointTransform caller = t;
  initialise_point_transform(caller);
  EXPECT_EQ(caller.active, 0);
}

TEST_F(PointTransformDialogTest, InvertOnTheTwoPointPageExchangesThePairs) {
  geometry::geometry_state().transform_dialog_tab = 1;
  geometry::PointTransform t = rotated();
  t.second_point_set = -1;
  t.second_x = 110;
  t.second_y = 20;
  t.second_new_x = 136.6025;
  t.second_new_y = 10;
  geometry::geometry_state().dialog_transform = t;
  mainwin::PointTransformDialog dialog;
  EXPECT_EQ(dialog.selected_page(), 1);
  dialog.invert();
  EXPECT_EQ(dialog.box(B::original_x1), "50.0000");
  EXPECT_EQ(dialog.box(B::original_y1), "60.0000");
  EXPECT_EQ(dialog.box(B::new_x1), "10.0000");
  EXPECT_EQ(dialog.box(B::new_y1), "20.0000");
  EXPECT_EQ(dialog.box(B::original_x2), "136.6025");
  EXPECT_EQ(dialog.box(B::new_x2), "110.0000");
  // The parameters are derived from the exchanged pairs: the rotation is reversed.
  dialog.select_page(0);
  EXPECT_EQ(dialog.box(B::rotation).substr(0, 6), "-30.00");
}

TEST_F(PointTransformDialogTest, ClosingStoresTheSizeAndTheFolderOnlyAfterDone) {
  const std::string folder = path("transforms");
  std::filesystem::create_directories(folder);
  const geometry::PointTransform caller = rotated();
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "done" : "cancel");
    put_setting("DefinePointTransformCWD", "");
    const auto start = std::filesystem::current_path();
    geometry::geometry_state().dialog_transform = caller;
    {
      put_setting("DefinePointTransformCWD", folder);
      mainwin::PointTransformDialog dialog;
      // The remembered folder is current while the window is open.
      EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder));
      EXPECT_EQ(dialog.remembered_folder(), folder + "/");
      put_setting("DefinePointTransformCWD", "");
      dialog.box(B::rotation) = "45";
      if (accept)
        ASSERT_TRUE(dialog.done());
      else
        dialog.cancel();
      dialog.close({7000, 8000});
    }
    EXPECT_EQ(std::filesystem::current_path(), start);
    EXPECT_EQ(setting("DefinePointTransformFormSize"), "7000;8000");
    EXPECT_EQ(setting("DefinePointTransformCWD"), accept ? folder + "/" : "");
    EXPECT_EQ(geometry::geometry_state().dialog_transform.rotation, accept ? 45 : 30);
    EXPECT_EQ(geometry::geometry_state().transform_dialog_cancelled, accept ? 0 : -1);
  }
}

TEST_F(PointTransformDialogTest, LoadAndSaveThroughTheFileDialogs) {
  auto dialogs = std::make_shared<util::testing::ScriptedDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  std::filesystem::create_directories(path("in"));
  std::filesystem::create_directories(path("out"));
  geometry::PointTransform stored = rotated();
  stored.x_scale = 0.00005;  // refused when typed, accepted from a file
  initialise_point_transform(stored);
  int32_t status = -1;
  write_transform_file(path("in/site.crd"), stored, status);
  ASSERT_EQ(status, 0);

  {
    mainwin::PointTransformDialog dialog;
    dialogs->answer(path("in/site.crd"));
    dialog.load_file();
    EXPECT_EQ(dialog.box(B::x_scale), "0.00005000");
    EXPECT_EQ(dialog.box(B::rotation), "30.000000");
    EXPECT_EQ(dialog.remembered_folder(), path("in") + "/");
    // A cancelled save leaves the remembered folder.
    dialog.box(B::x_scale) = "2";
    dialogs->answer(std::nullopt);
    dialog.save_file();
    EXPECT_EQ(dialog.remembered_folder(), path("in") + "/");
    dialogs->answer(path("out/copy.crd"));
    dialog.save_file();
    EXPECT_EQ(dialog.remembered_folder(), path("out") + "/");
    ASSERT_TRUE(dialog.done());
    dialog.close({6280, 7080});
  }
  geometry::PointTransform copy;
  read_transform_file(path("out/copy.crd"), copy, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(copy.x_scale, 2);
  EXPECT_EQ(setting("DefinePointTransformCWD"), path("out") + "/");
  kestrine::desktop::install_file_dialogs(previous);
}

// A save that cannot be written says so and why; the chosen folder is still remembered.
TEST_F(PointTransformDialogTest, ASaveThatCannotBeWrittenSaysWhy) {
  auto dialogs = std::make_shared<util::testing::ScriptedDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  mainwin::PointTransformDialog dialog;
  const std::string target = path("missing/copy.crd");
  dialogs->answer(target);
  dialog.save_file();
  kestrine::desktop::install_file_dialogs(previous);
  ASSERT_FALSE(prompt_->shown().empty());
  EXPECT_EQ(prompt_->shown().back().text,
            "The transformation could not be saved to " + target + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
  EXPECT_EQ(dialog.remembered_folder(), path("missing") + "/");
}

}  // namespace
}  // namespace orvex::geometry
