// The output window as widgets over a survey database: what the load shows, a choice in
// the array-type list refilling the data-sense list, a typed radius refused by "Output
// Data", and "Done" closing the window.
#include "tests/support/config_folder_override.h"
#include "tests/support/survey_db_test_support.h"

#include "export_qt/output_window_form.h"

#include "export/output_window_state.h"
#include "export/output_writer_table.h"
#include "processing/processing_state.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include "qeltree/vb_tree_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex::export_qt {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

class OutputWindowFormTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    config_.emplace(path("config"));
    output::reset_output_window_state();
    processing::current_window_set() = {};
    node_ = add_node("Survey");
  }
  void TearDown() override {
    config_.reset();
    SurveyDbTest::TearDown();
  }
  void add_form_reading(int32_t type, const char* component, int32_t sense) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, UseReading, SurveyType, Component, "
        "ReadingSense, RxLine, TxLine, RxLineNumber, TxLineNumber, RxDipole) "
        "VALUES (?, -1, ?, ?, ?, '100N', '100N', 100, 100, 25)",
        {Value(node_), Value(type), Value(component), Value(sense)});
  }
  std::unique_ptr<OutputWindowForm> loaded_form() {
    output::OutputWindowServices services;
    services.update_em_averages = [this](int32_t, int32_t) { ++em_calls_; };
    auto form = std::make_unique<OutputWindowForm>(nullptr, services);
    form->load();
    return form;
  }
  static std::vector<std::string> items(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }

  int32_t node_ = 0;
  int em_calls_ = 0;
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

TEST_F(OutputWindowFormTest, LoadShowsTheListsAndTheStoredVersion) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                  "Vantorel", "DAVO2Z", "Version", "2", status);
  add_form_reading(1, "", -1);
  add_form_reading(9, "Ex", 1);
  auto form = loaded_form();
  EXPECT_EQ(form->windowTitle().toStdString(), "IP Data output");
  EXPECT_EQ(items(form->arrayTypeList()),
            (std::vector<std::string>{"All IP Data", "Dipole-Dipole", "RIP"}));
  EXPECT_EQ(form->arrayTypeList()->currentIndex(), 0);
  EXPECT_EQ(form->arrayTypeList()->itemData(2).toInt(), 9);
  EXPECT_EQ(items(form->lineList()), (std::vector<std::string>{"All Lines", " Rx: 100N Tx: 100N"}));
  EXPECT_EQ(items(form->dataSenseList()), (std::vector<std::string>{"All", "C>P", "C<P"}));
  EXPECT_EQ(form->dipoleSelections()->text().toStdString(), "All Dipoles");
  EXPECT_EQ(form->ubc2dVersionList()->currentText().toStdString(), "Version 5.0");
  EXPECT_EQ(form->formatList()->count(), static_cast<int>(output::output_format_list().size()));
  EXPECT_EQ(form->formatList()->currentIndex(), -1);
  EXPECT_EQ(form->tabs()->currentIndex(), 0);
  EXPECT_TRUE(form->tree()->CheckBoxes());
  EXPECT_GT(form->tree()->NodeCount(), 0);
  EXPECT_EQ(em_calls_, 1);
  EXPECT_FALSE(form->sitePicture()->pixmap().isNull());
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
}

TEST_F(OutputWindowFormTest, ChoosingRipListsItsComponents) {
  add_form_reading(1, "", -1);
  add_form_reading(9, "Ex", 1);
  add_form_reading(9, "Hz", 1);
  auto form = loaded_form();
  QComboBox* arrays = form->arrayTypeList();
  arrays->setCurrentIndex(2);
  emit arrays->activated(2);
  EXPECT_EQ(form->dataSenseLabel()->text().toStdString(), "Component");
  EXPECT_EQ(items(form->dataSenseList()), (std::vector<std::string>{"All", "Ex", "Hz"}));
  EXPECT_EQ(form->coordinatesList()->currentText().toStdString(), "Map coordinates");
}

TEST_F(OutputWindowFormTest, OutputDataRefusesAnInvalidRadiusAndDoneCloses) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  form->show();
  form->ipRadiusBox()->setText("-1");
  prompt_->queue_answer(Answer::Ok);
  QTest::mouseClick(form->outputButton(), Qt::LeftButton);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The specified an IP error scale radius is invalid"});
  QTest::mouseClick(form->doneButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace orvex::export_qt
