// The flip/scale dialog: the multiplier taken on Proceed, refused texts, and Cancel or
// the close box leaving the multiplier and reporting the dialog as cancelled.
#include "../support/util_test_support.h"

#include "mainwin/dialogs/flip_scale_dialog.h"
#include "processing/processing_state.h"

namespace orvex::processing {
namespace {

class FlipScaleDialogTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    processing_state().decay_scale = 7;
    // The caller's protocol: 0 before the dialog is shown.
    util::util_state().dialog_cancelled = 0;
  }
};

TEST_F(FlipScaleDialogTest, ProceedTakesANonZeroNumber) {
  struct Case {
    std::string text;
    bool accepted;
    float scale;
  };
  const Case cases[] = {
      {"-1", true, -1}, {"2.5", true, 2.5f}, {" -0.5 ", true, -0.5f}, {"0", false, 7},
      {"", false, 7},   {"abc", false, 7},   {"1e-60", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    processing_state().decay_scale = 7;
    util::util_state().dialog_cancelled = 0;
    mainwin::FlipScaleDialog dialog;
    EXPECT_EQ(dialog.text, "-1");
    dialog.text = c.text;
    prompt_->clear();
    EXPECT_EQ(dialog.proceed(), c.accepted);
    EXPECT_EQ(processing_state().decay_scale, c.scale);
    EXPECT_EQ(dialog.text, c.text);
    if (c.accepted)
      EXPECT_TRUE(prompt_->texts().empty());
    else
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The specified value is not valid"});
  }
}

TEST_F(FlipScaleDialogTest, CancelAndTheCloseBoxLeaveTheScale) {
  mainwin::FlipScaleDialog dialog;
  dialog.text = "2";
  dialog.cancel();
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(processing_state().decay_scale, 7);
}

}  // namespace
}  // namespace orvex::processing
