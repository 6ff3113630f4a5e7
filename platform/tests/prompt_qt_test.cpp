#include "prompt_qt/qt_prompt.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kestrine::prompt;

namespace {

using kestrine::testing::when_shown;
using App = kestrine::testing::QtTestApp;

}  // namespace

TEST(PromptQt, MessageBoxReturnsThePressedButtonAndShowsTheTexts) {
  App app;
  QtPrompt prompt;
  QString seen_text, seen_title;
  when_shown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seen_text = box->text();
    seen_title = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(
      prompt.message_box("Delete line 3?", "Survey tree", Buttons::YesNoCancel, Icon::Question),
      Answer::No);
  EXPECT_EQ(seen_text, "Delete line 3?");
  EXPECT_EQ(seen_title, "Survey tree");

  when_shown([](QWidget* w) { qobject_cast<QMessageBox*>(w)->reject(); });
  EXPECT_EQ(prompt.message_box("Stop?", "", Buttons::YesNo, Icon::None), Answer::No);
}

TEST(PromptQt, InputBoxGivesTheEntryOrNothingOnCancel) {
  App app;
  QtPrompt prompt;
  when_shown([](QWidget* w) {
    auto* dlg = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->textValue(), "L1");
    dlg->setTextValue(QString::fromUtf8("Linie 2 \xc3\xa4"));
    dlg->accept();
  });
  EXPECT_EQ(prompt.input_box("Line name", "Import", "L1"),
            std::optional<std::string>("Linie 2 \xc3\xa4"));

  when_shown([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  EXPECT_EQ(prompt.input_box("Line name", "Import", "L1"), std::nullopt);
}
