// The reading editor's check boxes and decay-graph controls over a small survey: the
// per-repeat strip and its scroll bar, the right-button delete, the use boxes of the
// current repeat, the option boxes, the null buttons and "Clear all edits"; each click
// goes through the editor to the working copy, and the boxes then show the editor's
// state. Also where the main window puts them.
#include "../tests/support/reading_edit_test_support.h"

#include "commands/main_window_services.h"
#include "display/decay/decay_graph.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/editor/decay_graph_options_widget.h"
#include "mainwin_qt/editor/repeat_use_flag_boxes.h"
#include "mainwin_qt/display/site_map_picture_widget.h"
#include "qcolour/bgr_colour.h"
#include "util/runtime/program_preferences.h"
#include "util/series_colours.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace orvex::display::testing {
namespace {

using kestrine::prompt::Answer;
using mainwin_qt::DecayGraphOptionsWidget;
using mainwin_qt::RepeatStripWidget;
using mainwin_qt::RepeatUseBoxes;
using Row = RepeatStripWidget::Row;

class ReadingEditorControls : public ReadingEditTest {
 protected:
  void SetUp() override {
    ReadingEditTest::SetUp();
    strip_ = std::make_unique<RepeatStripWidget>();
    use_ = std::make_unique<RepeatUseBoxes>();
    options_ = std::make_unique<DecayGraphOptionsWidget>();
    // As the window does: every redraw of the editor shows in the boxes.
    e().repeat_controls_shown = [this] {
      strip_->show_state();
      use_->show_state();
      options_->show_state();
    };
    // The boxes' clicks redraw with the display's own redraw, which draws the decay graph
    // again on the decay view (see repeats()).
  }
  void TearDown() override {
    e().repeat_controls_shown = nullptr;
    ReadingEditTest::TearDown();
  }
  // n repeats in the cell, drawn, repeat 1 current.
  void repeats(int32_t n) {
    for (int32_t i = 0; i < n; ++i) add_repeat(windows({5, 4, 3}));
    show_cell();
    // The data view: a redraw of the display draws the decay graph.
    if (c().Combo_view.count() < 2) c().Combo_view.add("Data"), c().Combo_view.add("Decay");
    c().Combo_view.select(1);
    v().decay_graph_valid = false;
    display_repeat_graph();
    int32_t current = 1;
    display_repeat_details(current);
  }
  QCheckBox* box(Row row, int i) { return strip_->box(row, i); }

  std::unique_ptr<RepeatStripWidget> strip_;
  std::unique_ptr<RepeatUseBoxes> use_;
  std::unique_ptr<DecayGraphOptionsWidget> options_;
};

TEST_F(ReadingEditorControls, TheStripShowsOneColumnARepeat) {
  repeats(3);
  rep(2).DataMask = 2;
  v().decay_graph_valid = false;
  display_repeat_graph();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    for (Row row : {Row::Data, Row::Res, Row::IP, Row::Mask})
      EXPECT_EQ(!box(row, i)->isHidden(), i < 3);
    EXPECT_EQ(box(Row::Data, i)->text().toStdString(), std::to_string(i + 1));
    if (i >= 3) continue;
    // The caption has the colour of the repeat's curve (red in the low byte).
    const int32_t colour = util::series_colour(i + 1);
    EXPECT_EQ(box(Row::Data, i)->palette().color(QPalette::WindowText),
              kestrine::qcolour::from_bgr(static_cast<uint32_t>(colour)));
  }
  EXPECT_EQ(box(Row::Data, 0)->checkState(), Qt::Checked);
  // An unmasked repeat shows a ticked mask box, any mask but 1 a greyed one.
  EXPECT_EQ(box(Row::Mask, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(box(Row::Mask, 1)->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(strip_->scroll_bar()->isHidden());
}

TEST_F(ReadingEditorControls, AClickOnAStripBoxTogglesTheFlagOfItsRepeat) {
  repeats(3);
  struct Case {
    Row row;
    const char* column;
    const char* audit;
  } cases[] = {{Row::Res, "UseRes", "UseRes set to False"},
               {Row::IP, "UseIP", "UseIP set to False"},
               {Row::Data, "UseReading", "UseReading set to False"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.column);
    box(k.row, 1)->click();
    EXPECT_FALSE(stored(ids_[1], k.column).as_bool());
    EXPECT_EQ(box(k.row, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(box(k.row, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(audit_actions().back(), std::string(k.audit) + " for ID=" + id_text(ids_[1]));
  }
  EXPECT_FALSE(rep(2).UseReading);
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
  // The mask box cycles the mask: unmasked, masked, greyed.
  box(Row::Mask, 2)->click();
  EXPECT_EQ(stored(ids_[2], "DataMask").as_long(), 1);
  EXPECT_EQ(box(Row::Mask, 2)->checkState(), Qt::Unchecked);
  box(Row::Mask, 2)->click();
  EXPECT_EQ(rep(3).DataMask, 2);
  EXPECT_EQ(box(Row::Mask, 2)->checkState(), Qt::PartiallyChecked);
}

TEST_F(ReadingEditorControls, TheScrollBarMovesTheStripAndAClickKeepsItsPlace) {
  repeats(8);
  QScrollBar* bar = strip_->scroll_bar();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->maximum(), 2);
  bar->setValue(2);
  EXPECT_EQ(e().HScroll_repeat.value, 2);
  EXPECT_EQ(box(Row::Data, 0)->text().toStdString(), "3");
  // Box 1 now stands for repeat 4; after the redraw the strip stays scrolled.
  box(Row::IP, 1)->click();
  EXPECT_FALSE(stored(ids_[3], "UseIP").as_bool());
  EXPECT_TRUE(stored(ids_[1], "UseIP").as_bool());
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(box(Row::Data, 0)->text().toStdString(), "3");
  EXPECT_EQ(box(Row::IP, 1)->checkState(), Qt::Unchecked);
}

TEST_F(ReadingEditorControls, ARightPressOnADataBoxDeletesItsRepeatAfterAsking) {
  repeats(8);
  strip_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(strip_.get()));
  strip_->scroll_bar()->setValue(2);
  prompt_->queue_answer(Answer::No);
  QTest::mouseClick(box(Row::Data, 1), Qt::RightButton);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Confirm deletion of the current repeat"});
  EXPECT_TRUE(stored_row(ids_[3]));

  prompt_->queue_answer(Answer::Yes);
  QTest::mouseClick(box(Row::Data, 1), Qt::RightButton);
  EXPECT_EQ(audit_actions().back(), "Deleted reading: ReadingID = " + id_text(ids_[3]));
  EXPECT_EQ(v().display_reading_count, 7);
  // A left click toggles, and deletes nothing.
  const size_t asked = prompt_->texts().size();
  QTest::mouseClick(box(Row::Data, 0), Qt::LeftButton);
  EXPECT_EQ(prompt_->texts().size(), asked);
}

TEST_F(ReadingEditorControls, TheCurrentRepeatsUseBoxesFollowTheFlags) {
  repeats(2);
  EXPECT_TRUE(use_->box(0)->isChecked());
  use_->box(2)->click();
  EXPECT_FALSE(stored(ids_[0], "UseIP").as_bool());
  EXPECT_TRUE(stored(ids_[0], "UseRes").as_bool());
  EXPECT_FALSE(use_->box(2)->isChecked());
  // Unticking "Use Data" clears all three flags and boxes.
  use_->box(0)->click();
  EXPECT_FALSE(stored(ids_[0], "UseReading").as_bool());
  EXPECT_FALSE(stored(ids_[0], "UseRes").as_bool());
  EXPECT_FALSE(use_->box(1)->isChecked());
  EXPECT_FALSE(use_->box(0)->isChecked());
  // The strip follows the redraw.
  EXPECT_EQ(box(Row::Data, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(box(Row::Data, 1)->checkState(), Qt::Checked);
  // Another repeat made current shows its own flags.
  int32_t second = 2;
  display_repeat_details(second);
  EXPECT_TRUE(use_->box(0)->isChecked());
}

TEST_F(ReadingEditorControls, AnOptionBoxSetsItsPreferenceAndRedrawsTheGraph) {
  repeats(2);
  QCheckBox* raw = options_->option(DecayOptionBox::Check_display_raw_data);
  EXPECT_EQ(raw->text().toStdString(), "Raw");
  EXPECT_FALSE(raw->isChecked());
  v().decay_graph_valid = true;
  raw->click();
  EXPECT_EQ(prefs().display_raw_decay, 1);
  EXPECT_TRUE(raw->isChecked());
  EXPECT_TRUE(v().decay_graph_valid);  // drawn again
  QCheckBox* repeats_box = options_->option(DecayOptionBox::Check_repeats);
  repeats_box->click();
  EXPECT_FALSE(e().Check_repeats);
  EXPECT_FALSE(repeats_box->isChecked());
  // While the program sets the boxes, a click neither stores nor redraws.
  s().display_updating = true;
  v().decay_graph_valid = true;
  raw->click();
  s().display_updating = false;
  EXPECT_EQ(prefs().display_raw_decay, 1);
  EXPECT_TRUE(raw->isChecked());
}

TEST_F(ReadingEditorControls, NullButtonsNullThePickedDecayAndHideAfterTheSave) {
  std::vector<int16_t> saves;
  options_ = std::make_unique<DecayGraphOptionsWidget>(nullptr, [&](int16_t mode) {
    saves.push_back(mode);
    node_display_state().pending_decay_edits = 0;
    c().decay_edit_buttons_visible.fill(false);
  });
  repeats(2);
  QPushButton* earlier = options_->null_button(0);
  EXPECT_EQ(earlier->text().toStdString(), "Null <=");
  EXPECT_EQ(options_->null_button(1)->text().toStdString(), ">=");
  EXPECT_TRUE(earlier->isHidden());
  // A decay point picked: the buttons show with the repeat's details.
  DecayPick& pick = decay_edit_state().decay_pick;
  pick.repeat_row = 2;
  pick.display_index = v().repeat_list[2][1];
  pick.data_point = 2;
  c().decay_edit_buttons_visible[4] = c().decay_edit_buttons_visible[5] = true;
  int32_t second = 2;
  display_repeat_details(second);
  EXPECT_FALSE(earlier->isHidden());

  prompt_->queue_answer(Answer::No);
  earlier->click();
  EXPECT_EQ(rep(2).ReadingData.at(4, 1), -9999.0f);
  EXPECT_EQ(rep(2).ReadingData.at(4, 2), -9999.0f);
  EXPECT_EQ(rep(2).ReadingData.at(4, 3), 3.0f);
  EXPECT_EQ(rep(1).ReadingData.at(4, 1), 5.0f);
  EXPECT_EQ(saves, std::vector<int16_t>{0});
  EXPECT_TRUE(earlier->isHidden());
}

TEST_F(ReadingEditorControls, ClearAllEditsEndsEveryPendingEdit) {
  repeats(2);
  for (int32_t i = 1; i <= 2; ++i) {
    rep(i).ReadingData.at(4, 1) = 99;
    rep(i).DecayEdited = -1;
    set_decay_edit_pending(v().repeat_list[static_cast<size_t>(i)][1], true);
  }
  node_display_state().pending_decay_edits = 2;
  c().decay_edit_buttons_visible.fill(true);
  options_->show_state();
  QPushButton* clear = options_->clear_all_button();
  EXPECT_EQ(clear->text().toStdString(), "Clear all edits");
  clear->click();
  EXPECT_EQ(node_display_state().pending_decay_edits, 0);
  EXPECT_EQ(rep(1).ReadingData.at(4, 1), 5.0f);
  EXPECT_EQ(rep(2).ReadingData.at(4, 1), 5.0f);
  EXPECT_EQ(audit_actions().back(), "Mx edited to Clear all edits for ID=" + id_text(repeat_id(1)));
  EXPECT_TRUE(options_->null_button(0)->isHidden());
}

TEST_F(ReadingEditorControls, FlipAllAndFitBaseWorkOnEveryRepeat) {
  repeats(2);
  QPushButton* flip = options_->flip_all_button();
  flip->click();
  EXPECT_EQ(rep(1).ReadingData.at(4, 1), -5.0f);
  EXPECT_EQ(rep(2).ReadingData.at(4, 1), -5.0f);
  EXPECT_EQ(audit_actions().back(), "Mx edited to Flip decay for ID=" + id_text(repeat_id(1)));
  options_->fit_base_button()->click();
  EXPECT_EQ(audit_actions().back(), "Mx edited to fit EM decay for ID=" + id_text(repeat_id(1)));
}

class MainWindowEditorControls : public util::testing::UtilTest {};

TEST_F(MainWindowEditorControls, TheWindowHostsTheControlsWhereTheyBelong) {
  mainwin_qt::DatabaseForm form;
  QWidget* toggle = form.control(mainwin::Ctl::Frame_toggle);
  QWidget* data = form.control(mainwin::Ctl::Frame_data_display);
  ASSERT_NE(toggle, nullptr);
  ASSERT_NE(data, nullptr);
  for (const char* name : {"Check_repeat_data_0", "Check_repeat_res_5", "Check_repeat_IP_3",
                           "Check_repeat_mask_2", "Check_show_all", "Check_repeats"})
    EXPECT_NE(toggle->findChild<QCheckBox*>(QString::fromLatin1(name)), nullptr) << name;
  for (const char* name :
       {"Command_null_decay_data_0", "Command_null_decay_data_1", "Command_recalc_Mx_6"})
    EXPECT_NE(toggle->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_NE(toggle->findChild<QScrollBar*>(QStringLiteral("HScroll_repeat")), nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(data->findChild<QCheckBox*>(QStringLiteral("Check_repeat_use_%1").arg(i)), nullptr);
  EXPECT_NE(
      dynamic_cast<mainwin_qt::SiteMapPictureWidget*>(form.control(mainwin::Ctl::Picture_site_map)),
      nullptr);
  // The editor's redraws reach the window's boxes.
  repeat_editor_state().strip[0] = {true, "1", 0, 1, 0, 1, 1};
  repeat_editor_state().repeat_controls_shown();
  auto* res = toggle->findChild<QCheckBox*>(QStringLiteral("Check_repeat_res_0"));
  EXPECT_FALSE(res->isHidden());
  EXPECT_EQ(res->checkState(), Qt::Unchecked);
}

// The program sets the window's option boxes by name: a change runs the box's click, only
// its value while events are suppressed; a name without a box changes nothing.
TEST_F(MainWindowEditorControls, TheProgramSetsTheWindowsOptionBoxesByName) {
  mainwin_qt::DatabaseForm form;
  QWidget* toggle = form.control(mainwin::Ctl::Frame_toggle);
  ASSERT_NE(toggle, nullptr);
  const auto& set = commands::main_window_services().set_check_box;
  ASSERT_TRUE(set);
  auto* inverted = toggle->findChild<QCheckBox*>(QStringLiteral("Check_inverted"));
  auto* raw = toggle->findChild<QCheckBox*>(QStringLiteral("Check_display_raw_data"));
  ASSERT_NE(inverted, nullptr);
  ASSERT_NE(raw, nullptr);
  set("Check_inverted", 1);
  EXPECT_TRUE(inverted->isChecked());
  EXPECT_TRUE(repeat_editor_state().Check_inverted);
  view::view_state().decay_graph_valid = true;
  util::util_state().events_suppressed = true;
  set("Check_display_raw_data", 1);
  util::util_state().events_suppressed = false;
  EXPECT_TRUE(raw->isChecked());
  EXPECT_EQ(util::program_preferences().display_raw_decay, 0);
  EXPECT_TRUE(view::view_state().decay_graph_valid);  // not drawn again
  // A box of the form itself, beside the decay options.
  auto* hide = form.findChild<QCheckBox*>(QStringLiteral("Check_hide_plotpoints"));
  ASSERT_NE(hide, nullptr);
  set("Check_hide_plotpoints", 1);
  EXPECT_TRUE(hide->isChecked());
  set("Check_inverted", 0);
  EXPECT_FALSE(inverted->isChecked());
  EXPECT_FALSE(repeat_editor_state().Check_inverted);
  commands::reset_main_window_services();
}

}  // namespace
}  // namespace orvex::display::testing
