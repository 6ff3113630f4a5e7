// The edit control offscreen: fields built, placed in twips, typed into and checked;
// colour boxes through a scripted chooser; the report and "Save Report" through scripted
// dialogs.
#include "qeledit/edit_control.h"

#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/qt_app_environment.h"
#include "support/scripted_file_dialogs.h"
#include "support/scratch_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace qel {
namespace {

namespace desktop = kestrine::desktop;
namespace fs = std::filesystem;
using kestrine::prompt::Answer;
using kestrine::prompt::ScriptedPrompt;

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

// Answers from a queue (no value: cancel) and keeps what each call was opened with.
class ScriptedChooser : public desktop::ColourChooser {
 public:
  std::deque<std::optional<uint32_t>> answers;
  std::vector<uint32_t> initial;
  std::vector<desktop::CustomColours> custom_seen;
  // Runs while the chooser is open, as a user acting on the window behind it would.
  std::function<void()> while_open;
  // Left in the custom colours, as the user may change them.
  std::optional<std::pair<int, uint32_t>> set_custom;

  std::optional<uint32_t> choose(uint32_t start, desktop::CustomColours& custom) override {
    initial.push_back(start);
    custom_seen.push_back(custom);
    if (set_custom) custom[static_cast<std::size_t>(set_custom->first)] = set_custom->second;
    if (while_open) std::exchange(while_open, nullptr)();
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

using ScriptedDialogs = kestrine::testing::ScriptedFileDialogs;

class EditControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::install_colour_chooser(chooser_);
    desktop::install_file_dialogs(dialogs_);
    kestrine::prompt::install_prompt(prompt_);
  }
  void TearDown() override {
    desktop::install_colour_chooser(nullptr);
    desktop::install_file_dialogs(nullptr);
    kestrine::prompt::install_prompt(nullptr);
    EXPECT_TRUE(prompt_->unscripted().empty());
  }
  static uint32_t box_colour(QWidget* w) {
    const QColor c = w->palette().color(QPalette::Base);
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
  }

  std::shared_ptr<ScriptedChooser> chooser_ = std::make_shared<ScriptedChooser>();
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::shared_ptr<ScriptedPrompt> prompt_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
};

TEST_F(EditControlTest, AddsDisplaysAndReadsBack) {
  EditControl edit;
  EXPECT_FALSE(edit.DisplayEditControls());
  EXPECT_EQ(edit.fieldLabel(1), nullptr);

  EXPECT_EQ(edit.AddControl(kNumberField, 5, "", "Spacing", "Electrode spacing (m)", 0, 10, false),
            1);
  EXPECT_EQ(edit.AddControl(kTextField, 0, "  line 4  ", "Name", "", kNoLimit, kNoLimit, false), 2);
  EXPECT_EQ(
      edit.AddControl(kChoiceField, 0, "*Tx and Rx&Tx Only&Rx Only", "Dipoles", "", 0, 0, false),
      3);
  EXPECT_EQ(edit.AddControl(kYesNoField, 1, "", "Use", "", 0, 0, false), 4);
  ASSERT_TRUE(edit.DisplayEditControls());

  EXPECT_EQ(edit.fieldLabel(1)->text(), "Spacing");
  EXPECT_EQ(edit.fieldLabel(1)->toolTip(), "Electrode spacing (m)");
  EXPECT_TRUE(edit.fieldLabel(1)->font().bold());
  auto* number = qobject_cast<QLineEdit*>(edit.fieldWidget(1));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), " 5");
  auto* combo = qobject_cast<QComboBox*>(edit.fieldWidget(3));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), "Tx and Rx");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(edit.fieldWidget(4))->isChecked());

  number->clear();
  QTest::keyClicks(number, "10.5");
  QString errmsg;
  EXPECT_FALSE(edit.CheckEditValues(errmsg));
  EXPECT_EQ(errmsg, "Spacing is not within the specified range");
  number->clear();
  QTest::keyClicks(number, "7.25");
  combo->setCurrentIndex(2);
  qobject_cast<QCheckBox*>(edit.fieldWidget(4))->setChecked(false);
  EXPECT_TRUE(edit.CheckEditValues(errmsg));
  EXPECT_EQ(errmsg, "");

  int type = -5;
  float value = -5;
  QString text = "untouched";
  EXPECT_FALSE(edit.GetControlValue(5, type, value, text));
  EXPECT_FALSE(edit.GetControlValue(0, type, value, text));
  EXPECT_EQ(type, -5);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(text, "untouched");
  EXPECT_TRUE(edit.GetControlValue(1, type, value, text));
  EXPECT_EQ(type, kNumberField);
  EXPECT_EQ(value, 7.25f);
  EXPECT_TRUE(edit.GetControlValue(2, type, value, text));
  EXPECT_EQ(text, "line 4");
  EXPECT_TRUE(edit.GetControlValue(3, type, value, text));
  EXPECT_EQ(text, "Rx Only");
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(edit.GetControlValue(4, type, value, text));
  EXPECT_EQ(value, 0);

  // A text of the user's own in the choice box has no list index.
  combo->clearEditText();
  QTest::keyClicks(combo, "Both");
  EXPECT_TRUE(edit.GetControlValue(3, type, value, text));
  EXPECT_EQ(text, "Both");
  EXPECT_EQ(value, -1);
  combo->clearEditText();
  EXPECT_FALSE(edit.GetControlValue(3, type, value, text));
  EXPECT_EQ(text, "Both");  // the failing field keeps what it had
}

TEST_F(EditControlTest, RowsStandOneStepApartAndTheControlFitsThem) {
  struct Row {
    int row;
    FieldKind kind;
    TwipsRect label, value;
  };
  const Row rows[] = {
      {1, kNumberField, {600, 540, 4245, 255}, {4950, 510, 2265, 285}},
      {2, kChoiceField, {600, 1248, 4245, 255}, {4950, 1203, 2385, 315}},
      {3, kColourField, {600, 1956, 4245, 255}, {4950, 1926, 2265, 285}},
      {3, kYesNoField, {600, 1956, 4245, 255}, {4950, 1911, 255, 315}},
      {16, kTextField, {600, 11160, 4245, 255}, {4950, 11130, 2265, 285}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(label_rect(r.row), r.label) << r.row;
    EXPECT_EQ(value_rect(r.kind, r.row), r.value) << r.row;
  }
  EXPECT_EQ(fitted_height(3), 540 + 1416 + 1200);

  EditControl edit;
  edit.AddControl(kNumberField, 1, "", "a", "", kNoLimit, kNoLimit, false);
  edit.AddControl(kChoiceField, 0, "x&y", "b", "", kNoLimit, kNoLimit, false);
  edit.AddControl(kColourField, 0, "", "c", "", kNoLimit, kNoLimit, false);
  ASSERT_TRUE(edit.DisplayEditControls());
  EXPECT_EQ(edit.heightTwips(), 3156);
  EXPECT_EQ(edit.widthTwips(), edit_layout::kDesignWidth);
  EXPECT_EQ(edit.height(), edit.pixels({0, 0, 0, 3156}).height());
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(edit.fieldLabel(k)->geometry(), edit.pixels(label_rect(k))) << k;
    EXPECT_EQ(edit.fieldWidget(k)->geometry(),
              edit.pixels(value_rect(field_kind(edit.fields().entry(k).field_type), k)))
        << k;
  }

  // Any other field mode keeps the size the host gave.
  EditControl kept;
  kept.setEditMode(2);
  kept.resizeTwips(6000, 5000);
  kept.AddControl(kNumberField, 1, "", "a", "", kNoLimit, kNoLimit, false);
  ASSERT_TRUE(kept.DisplayEditControls());
  EXPECT_EQ(kept.heightTwips(), 5000);
  EXPECT_EQ(kept.widthTwips(), 6000);
}

TEST_F(EditControlTest, ShowingAgainReplacesTheWidgets) {
  EditControl edit;
  edit.AddControl(kTextField, 0, "one", "First", "", kNoLimit, kNoLimit, false);
  edit.AddControl(kTextField, 0, "two", "Second", "", kNoLimit, kNoLimit, false);
  ASSERT_TRUE(edit.DisplayEditControls());
  edit.ClearControls();
  edit.AddControl(kYesNoField, 0, "", "Only", "", kNoLimit, kNoLimit, false);
  ASSERT_TRUE(edit.DisplayEditControls());
  EXPECT_EQ(edit.findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(edit.findChildren<QLineEdit*>().size(), 0);
  EXPECT_EQ(edit.fieldWidget(2), nullptr);
  EXPECT_EQ(edit.heightTwips(), fitted_height(1));
}

TEST_F(EditControlTest, ColourBoxesOpenTheChooserAtTheirColour) {
  EditControl edit;
  edit.AddControl(kColourField, 16777216, "", "Line colour", "", 0, 0, false);
  edit.AddControl(kColourField, 0x0000FF, "", "Fill", "", 0, 0, false);
  ASSERT_TRUE(edit.DisplayEditControls());
  QWidget* box = edit.fieldWidget(1);
  EXPECT_EQ(box_colour(box), 0u);  // out of range shows black
  EXPECT_EQ(box_colour(edit.fieldWidget(2)), 0x0000FFu);

  chooser_->answers = {0x00FF00, std::nullopt};
  chooser_->set_custom = {{4, 0x123456}};
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(box_colour(box), 0x00FF00u);
  QTest::mouseClick(box, Qt::LeftButton);  // cancelled: unchanged
  EXPECT_EQ(box_colour(box), 0x00FF00u);
  ASSERT_EQ(chooser_->initial.size(), 2u);
  EXPECT_EQ(chooser_->initial[0], 0u);
  EXPECT_EQ(chooser_->initial[1], 0x00FF00u);
  // Custom colours start white and are kept from one call to the next.
  EXPECT_EQ(chooser_->custom_seen[0][0], 0xFFFFFFu);
  EXPECT_EQ(chooser_->custom_seen[0][4], 0xFFFFFFu);
  EXPECT_EQ(chooser_->custom_seen[1][4], 0x123456u);

  int type = 0;
  float value = 0;
  QString text;
  EXPECT_TRUE(edit.GetControlValue(1, type, value, text));
  EXPECT_EQ(value, static_cast<float>(0x00FF00));
  EXPECT_TRUE(edit.GetControlValue(2, type, value, text));
  EXPECT_EQ(value, static_cast<float>(0x0000FF));

  chooser_->answers = {std::nullopt};
  EXPECT_EQ(edit.ColourSelect(0x808080), -1);
}

// A click on a box while its chooser is open is refused as a cancel: the box keeps its
// colour instead of turning black.
TEST_F(EditControlTest, ASecondChooserDoesNotBlackenTheBox) {
  EditControl edit;
  edit.AddControl(kColourField, 0x0000FF, "", "Fill", "", 0, 0, false);
  ASSERT_TRUE(edit.DisplayEditControls());
  QWidget* box = edit.fieldWidget(1);
  int inner = 0;
  uint32_t during = 0;
  chooser_->answers = {std::nullopt};
  chooser_->while_open = [&] {
    QTest::mouseClick(box, Qt::LeftButton);
    during = box_colour(box);
    inner = edit.ColourSelect(0x00FF00);
  };
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(inner, -1);
  EXPECT_EQ(during, 0x0000FFu);
  EXPECT_EQ(box_colour(box), 0x0000FFu);
  EXPECT_EQ(chooser_->initial.size(), 1u);  // only one chooser was opened
}

class ReportTest : public EditControlTest {
 protected:
  void SetUp() override {
    EditControlTest::SetUp();
    start_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override {
    fs::current_path(start_);
    EditControlTest::TearDown();
  }
  kestrine::testing::ScratchFolder folder_;
  kestrine::testing::ScratchFolder elsewhere_;
  fs::path start_;
};

TEST_F(ReportTest, ShowsTheReportAndKeepsItsFirst64000Characters) {
  EditControl edit;
  edit.setEditMode(EditControl::kReport);
  edit.resizeTwips(7640, 6140);
  edit.AddControl(kTextField, 0, "Line 1\r\nLine 2", "", "", 0, 0, true);
  ASSERT_TRUE(edit.DisplayEditControls());
  EXPECT_TRUE(edit.reportBox()->isVisibleTo(&edit));
  EXPECT_TRUE(edit.saveReportButton()->isVisibleTo(&edit));
  EXPECT_EQ(edit.reportBox()->toPlainText(), "Line 1\nLine 2");
  EXPECT_EQ(edit.reportBox()->geometry(), edit.pixels({100, 30, 7250, 4730}));
  EXPECT_EQ(edit.saveReportButton()->geometry(), edit.pixels({240, 5150, 1605, 315}));
  EXPECT_EQ(edit.heightTwips(), 6140);  // the report keeps the size

  QString errmsg;
  EXPECT_TRUE(edit.CheckEditValues(errmsg));
  EXPECT_EQ(edit.fields().entry(1).field_text, "Line 1\r\nLine 2");

  edit.reportBox()->setPlainText(QString(64010, u'r'));
  EXPECT_TRUE(edit.CheckEditValues(errmsg));
  EXPECT_EQ(edit.fields().entry(1).field_text, QString(64000, u'r'));
}

TEST_F(ReportTest, SaveAsksBeforeReplacingAndRestoresTheFolder) {
  EditControl edit;
  edit.setEditMode(EditControl::kReport);
  edit.AddControl(kTextField, 0, "Summary\r\nok", "", "", 0, 0, true);
  ASSERT_TRUE(edit.DisplayEditControls());
  const fs::path out = folder_.path() / "report.txt";
  std::ofstream(out) << "before";
  dialogs_->moves_to = elsewhere_.path();

  // Cancelled: nothing is asked or written.
  dialogs_->answer(std::nullopt);
  edit.saveReportButton()->click();
  EXPECT_EQ(fs::current_path(), folder_.path());
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const auto& request = dialogs_->requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Select File in which to save report");
  EXPECT_EQ(request.default_suffix, "txt");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].pattern, "*.txt");

  // Declined: the file stays as it was.
  dialogs_->answer(out.string());
  prompt_->queue_answer(Answer::No);
  edit.saveReportButton()->click();
  EXPECT_EQ(kestrine::testing::file_bytes(out.string()), "before");
  EXPECT_EQ(prompt_->texts().back(), "That file already exists. Overwrite it?");
  EXPECT_EQ(fs::current_path(), folder_.path());

  // Accepted: the text as shown, CR LF line ends, and a CR LF after it.
  dialogs_->answer(out.string());
  prompt_->queue_answer(Answer::Yes);
  edit.saveReportButton()->click();
  EXPECT_EQ(kestrine::testing::file_bytes(out.string()), "Summary\r\nok\r\n");
  EXPECT_EQ(fs::current_path(), folder_.path());

  // A new name without an extension is written as text without a question.
  dialogs_->answer((folder_.path() / "fresh").string());
  edit.saveReportButton()->click();
  EXPECT_EQ(kestrine::testing::file_bytes((folder_.path() / "fresh.txt").string()),
            "Summary\r\nok\r\n");
  EXPECT_EQ(prompt_->shown().size(), 2u);

  // A file that cannot be written is reported, and the folder is still restored.
  dialogs_->answer((folder_.path() / "missing" / "r.txt").string());
  edit.saveReportButton()->click();
  ASSERT_EQ(prompt_->shown().size(), 3u);
  EXPECT_EQ(prompt_->texts().back().rfind("Could not write the file ", 0), 0u);
  EXPECT_EQ(fs::current_path(), folder_.path());
  EXPECT_FALSE(fs::exists(folder_.path() / "missing"));
}

}  // namespace
}  // namespace qel
