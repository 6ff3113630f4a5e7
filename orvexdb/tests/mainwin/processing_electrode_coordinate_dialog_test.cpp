// The electrode-coordinate dialog: boxes shown per array type, the increment buttons,
// Apply with its checks and the pole rules, and Cancel; the positions from and to the
// import dipoles.
#include "../support/util_test_support.h"

#include "import/window/edited_electrodes.h"
#include "import/import_state.h"
#include "mainwin/dialogs/electrode_coordinate_dialog.h"
#include "processing/processing_state.h"

namespace orvex::processing {
namespace {

using Dialog = mainwin::ElectrodeCoordinateDialog;

class ElectrodeCoordinateDialogTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    util::util_state().dialog_cancelled = 0;
  }
  static constexpr ElectrodePositions kPositions{100.04, 150.06, 200.01, 249.96};
};

TEST_F(ElectrodeCoordinateDialogTest, ApplyAtOnceStoresThePositionsAsShown) {
  struct Case {
    int32_t type;
    ElectrodePositions positions;
    bool c2_visible, p2_visible;
    ElectrodePositions stored;
  };
  const Case cases[] = {
      {3, kPositions, true, true, {100.0, 150.1, 200.0, 250.0}},
      {1, kPositions, true, true, {100.0, 150.1, 200.0, 250.0}},
      {5, kPositions, false, false, {100.0, 100.0, 200.0, 200.0}},
      {4, kPositions, false, false, {100.0, 100.0, 200.0, 200.0}},
      {7, kPositions, false, false, {100.0, 100.0, 200.0, 200.0}},
      // Dipole-pole with a P2 apart from P1: shown, but stored at P1.
      {8, kPositions, true, true, {100.0, 150.1, 200.0, 200.0}},
      {8, {1, 2, 3, 3}, true, false, {1, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    util::util_state().dialog_cancelled = 0;
    Dialog dialog(c.type, c.positions);
    EXPECT_EQ(dialog.box_visible(Dialog::C2), c.c2_visible);
    EXPECT_EQ(dialog.box_visible(Dialog::P2), c.p2_visible);
    for (int k : {1, 5, 8, 10}) EXPECT_EQ(dialog.button_visible(k), c.c2_visible) << k;
    for (int k : {3, 7, 9, 11}) EXPECT_EQ(dialog.button_visible(k), c.p2_visible) << k;
    EXPECT_TRUE(dialog.button_visible(12));
    const auto stored = dialog.apply();
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->c1, c.stored.c1, 1e-9);
    EXPECT_NEAR(stored->c2, c.stored.c2, 1e-9);
    EXPECT_NEAR(stored->p1, c.stored.p1, 1e-9);
    EXPECT_NEAR(stored->p2, c.stored.p2, 1e-9);
    EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  }
}

TEST_F(ElectrodeCoordinateDialogTest, IncrementButtons) {
  struct Case {
    int button;
    std::array<std::string, 4> boxes;
  };
  const Case cases[] = {
      {0, {"102.5", "150.0", "200.0", "250.0"}}, {1, {"100.0", "152.5", "200.0", "250.0"}},
      {7, {"100.0", "150.0", "200.0", "247.5"}}, {9, {"100.0", "150.0", "202.5", "252.5"}},
      {10, {"97.5", "147.5", "200.0", "250.0"}}, {12, {"102.5", "152.5", "202.5", "252.5"}},
      {13, {"97.5", "147.5", "197.5", "247.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Dialog dialog(3, {100, 150, 200, 250});
    dialog.increment = "2.5";
    dialog.press_increment(c.button);
    EXPECT_EQ(dialog.boxes, c.boxes);
    EXPECT_EQ(processing_state().coordinate_increment, 2.5f);
  }
  // The step is offered again at the next showing.
  EXPECT_EQ(Dialog(3, {}).increment, "2.5");
}

TEST_F(ElectrodeCoordinateDialogTest, AnUnusableIncrementDoesNothing) {
  for (const std::string step : {"0", "-1", "abc", ""}) {
    SCOPED_TRACE(step);
    processing_state().coordinate_increment = 4;
    Dialog dialog(3, {100, 150, 200, 250});
    dialog.increment = step;
    for (int k = 0; k < Dialog::button_count; ++k) dialog.press_increment(k);
    EXPECT_EQ(dialog.boxes, (std::array<std::string, 4>{"100.0", "150.0", "200.0", "250.0"}));
    EXPECT_EQ(processing_state().coordinate_increment, 4);
  }
}

TEST_F(ElectrodeCoordinateDialogTest, PolePoleStepsTheHiddenBoxesButStoresThePoles) {
  Dialog dialog(5, {100, 100, 200, 200});
  dialog.increment = "10";
  dialog.press_increment(12);
  EXPECT_EQ(dialog.boxes, (std::array<std::string, 4>{"110.0", "110.0", "210.0", "210.0"}));
  dialog.boxes[Dialog::C2] = "999";
  dialog.boxes[Dialog::P2] = "not a number";
  const auto stored = dialog.apply();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, (ElectrodePositions{110, 110, 210, 210}));
}

TEST_F(ElectrodeCoordinateDialogTest, InvalidBoxesAreRefusedInOrder) {
  struct Case {
    int32_t type;
    Dialog::Box box;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {3, Dialog::C1, "The C1 value is invalid"},
      {3, Dialog::C2, "The C2 value is invalid"},
      {3, Dialog::P1, "The P1 value is invalid"},
      {3, Dialog::P2, "The P2 value is invalid"},
      {5, Dialog::C2, nullptr},
      {8, Dialog::P2, nullptr},
      {8, Dialog::C2, "The C2 value is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "accepted");
    prompt_->clear();
    util::util_state().dialog_cancelled = 0;
    Dialog dialog(c.type, {1, 2, 3, 4});
    dialog.boxes[c.box] = "x1";
    dialog.increment = "1";
    dialog.press_increment(12);  // a box that is not a number is skipped
    EXPECT_EQ(dialog.boxes[c.box], "x1");
    const auto stored = dialog.apply();
    EXPECT_EQ(stored.has_value(), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    }
  }
}

TEST_F(ElectrodeCoordinateDialogTest, CancelAndTheCloseBoxReportCancelled) {
  Dialog dialog(3, kPositions);
  dialog.cancel();
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
}

TEST_F(ElectrodeCoordinateDialogTest, PositionsFromAndToTheImportDipoles) {
  auto& s = import::import_state();
  s.import_tx_dipole.ElectrodeA.Station = 1;
  s.import_tx_dipole.ElectrodeB.Station = 2;
  s.import_rx_dipole.ElectrodeA.Station = 3;
  s.import_rx_dipole.ElectrodeB.Station = 4;
  EXPECT_EQ(import::import_electrode_positions(), (ElectrodePositions{1, 2, 3, 4}));
  import::store_import_electrode_positions({5, 6, 7, 8});
  EXPECT_EQ(s.import_tx_dipole.ElectrodeB.Station, 6);
  EXPECT_EQ(s.import_rx_dipole.ElectrodeA.Station, 7);
}

}  // namespace
}  // namespace orvex::processing
