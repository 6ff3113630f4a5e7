// The program-defaults, node-selection and edit-data dialogs as forms, driven offscreen.
#include "tests/support/survey_db_test_support.h"
#include "commands/main_window_services.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "db/readings/survey_types.h"
#include "db/survey_recordsets.h"
#include "export/error_definitions.h"
#include "mainwin/dialogs/data_units_dialog.h"
#include "mainwin_qt/dialogs/edit_data_form.h"
#include "mainwin_qt/dialogs/node_selection_form.h"
#include "mainwin_qt/dialogs/program_defaults_form.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "qeledit/edit_control.h"
#include "qeltree/vb_tree_view.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvex::mainwin_qt {
namespace {

using kestrine::prompt::Answer;

class DialogFormsTest : public db::testing::SurveyDbTest {
 protected:
  // The tree shows the nodes once they are complete rows.
  void open_structure() {
    db().Execute("UPDATE [Survey Structure] SET UseData = -1");
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  }
  void TearDown() override {
    processing::processing_state().node_selection.show_dialog = nullptr;
    commands::reset_main_window_services();
    SurveyDbTest::TearDown();
  }
};

TEST_F(DialogFormsTest, ProgramDefaultsControlsCarryTheirNames) {
  ProgramDefaultsForm form;
  EXPECT_EQ(form.objectName(), "Form_Plot_Info");
  EXPECT_EQ(form.windowTitle(), "Program Defaults");
  const char* names[] = {"Option_error_from_resistivity_0",
                         "Option_error_from_resistivity_1",
                         "Text_Mx_error_percent",
                         "Text_Mx_error_floor",
                         "Text_vp_error_percent",
                         "Text_vp_error_floor",
                         "Text_Res_error_percent",
                         "Text_Res_error_floor",
                         "Frame_UBC",
                         "Tab_options",
                         "Text_SEM_channel",
                         "Text_TEM_merge_centre",
                         "Text_TEM_merge_width",
                         "Text_SEM_threshold",
                         "Combo_plotpoint_convention",
                         "Check_topo_interpolation_2",
                         "Text_min_range_9",
                         "Label_max_0",
                         "Command_set_limits_10",
                         "Text_min_time_2",
                         "Text_max_decay_3",
                         "Check_IP_use_log_x",
                         "Text_log_y_cutoff",
                         "Check_display_res_as_conductivitiy",
                         "Check_display_using_absolue_VP",
                         "Command_done",
                         "Command_cancel"};
  for (const char* name : names) EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(form.tabs()->count(), 4);
  EXPECT_EQ(form.tabs()->tabText(3), "General options");
  EXPECT_TRUE(form.doneButton()->isDefault());
  // The first page unless an opener chose another.
  EXPECT_EQ(form.tabs()->currentIndex(), 1);
  EXPECT_EQ(form.control<QLineEdit>("Text_Mx_error_percent")->text(), "5");
  EXPECT_TRUE(form.control<QRadioButton>("Option_error_from_resistivity_0")->isChecked());
}

TEST_F(DialogFormsTest, ProgramDefaultsEditsAreCheckedThenStored) {
  util::util_state().dialog_mode = 3;
  int saved = 0;
  // The main window's option boxes, which this test has none of.
  commands::main_window_services().set_check_box = [](std::string_view, int32_t) {};
  ProgramDefaultsForm form(nullptr, [&saved] { ++saved; });
  form.show();
  EXPECT_EQ(form.tabs()->currentIndex(), 3);
  auto* sem = form.control<QLineEdit>("Text_SEM_channel");
  EXPECT_EQ(sem->text(), "26");
  sem->setText("0.4");
  prompt_->queue_answer(Answer::Ok);
  form.doneButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The SEM channel value is not valid"});

  sem->setText("2.5");
  auto* topo = form.control<QCheckBox>("Check_topo_interpolation_1");
  topo->click();
  EXPECT_FALSE(form.control<QCheckBox>("Check_topo_interpolation_0")->isChecked());
  form.control<QCheckBox>("Check_topo_interpolation_1")->click();  // stays ticked
  EXPECT_TRUE(topo->isChecked());
  form.control<QComboBox>("Combo_decoupling_method")->setCurrentIndex(1);
  form.control<QRadioButton>("Option_error_from_resistivity_1")->click();
  form.control<QLineEdit>("Text_Res_error_percent")->setText("-7");
  form.doneButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const util::ProgramPreferences& p = util::program_preferences();
  EXPECT_EQ(p.sem_delay_window, 2);
  EXPECT_EQ(p.ElevationInterpolation, 1);
  EXPECT_EQ(p.DecouplingMethod, 1);
  EXPECT_EQ(util::program_preferences().res_error_method, 1);
  EXPECT_EQ(util::program_preferences().res_error_percent, 7);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
}

TEST_F(DialogFormsTest, ProgramDefaultsLimitsButtonsFollowTheDisplayedData) {
  view::view_state().display_survey_type = db::code(db::SurveyType::Csem);
  view::view_state().value_ranges[3] = {1, 9};
  ProgramDefaultsForm form;
  form.show();
  EXPECT_FALSE(form.control<QPushButton>("Command_set_limits_0")->isVisible());
  EXPECT_TRUE(form.control<QPushButton>("Command_set_limits_1")->isVisible());
  EXPECT_EQ(form.control<QLabel>("Label_min_7")->text(), "Min Real/imag");
  form.control<QPushButton>("Command_set_limits_1")->click();
  EXPECT_EQ(form.control<QLineEdit>("Text_min_range_1")->text(), " 1");
  EXPECT_EQ(form.control<QLineEdit>("Text_max_range_1")->text(), " 9");
  EXPECT_TRUE(form.dialog().settings_changed());
}

// The tree opens at its top, whatever the load made visible last, and a line node
// (one that holds readings) is refused as the parent of readings or of nodes.
TEST_F(DialogFormsTest, NodeSelectionOpensAtTheRootAndRefusesALineNode) {
  const int32_t root = add_node("Root", 0);
  const int32_t survey_node = add_node("Survey", root);
  int32_t line = 0;
  for (int i = 0; i < 40; ++i) line = add_node("Line " + std::to_string(i) + "N", survey_node);
  add_reading(line, 1.0);
  open_structure();

  NodeSelectionForm form;
  form.resize(360, 420);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.tree()->NodeFirstVisible(), form.tree()->NodeRoot());

  struct Step {
    int32_t node;
    const char* message;  // nullptr: taken
  };
  const Step steps[] = {
      {line, "The node Line 39N holds readings: choose the node its lines are filed under"},
      {survey_node, nullptr},
  };
  for (const Step& s : steps) {
    emit form.tree()->NodeClick(form.tree()->GetKeyNode(QString("ID_%1").arg(s.node)));
    prompt_->clear();
    if (s.message) prompt_->queue_answer(Answer::Ok);
    form.doneButton()->click();
    if (s.message) {
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{s.message});
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
      EXPECT_EQ(util::util_state().dialog_cancelled, 0);
    }
  }
}

TEST_F(DialogFormsTest, NodeSelectionChecksTheChoiceAndAddsTheChildSafely) {
  const int32_t root = add_node("Root", 0);
  const int32_t parent = add_node("Lines", root);
  add_node("Line 100S", parent);
  open_structure();
  processing::processing_state().node_selection.selected_parent_index = 5;

  NodeSelectionForm form;
  form.show();
  EXPECT_EQ(form.objectName(), "Form_select_node");
  EXPECT_EQ(processing::processing_state().node_selection.selected_parent_index, -1);
  EXPECT_TRUE(form.tree()->CheckBoxes());
  const int lines = form.tree()->GetKeyNode(QString("ID_%1").arg(parent));
  ASSERT_GT(lines, 0);
  struct Step {
    int click;  // 0: no click
    const char* name;
    const char* description;
    const char* message;
  };
  const Step steps[] = {
      {0, "Line 5", "d", "You must select the parent node"},
      {lines, " line 100s ", "d", "The specified child node already exists"},
      {lines, "Line 200N", " ", "You must supply a description for the new node"},
  };
  for (const Step& s : steps) {
    if (s.click) emit form.tree()->NodeClick(s.click);
    form.childNameBox()->setText(s.name);
    form.descriptionBox()->setText(s.description);
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    form.doneButton()->click();
    EXPECT_TRUE(form.isVisible()) << s.message;
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{s.message});
  }
  form.close();

  // Through select_or_create_node, with the form installed as its dialog.
  install_node_selection_dialog(nullptr);
  const auto answer = [&](const char* name, bool done) {
    QTimer::singleShot(0, [=] {
      auto* shown = qobject_cast<NodeSelectionForm*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      emit shown->tree()->NodeClick(shown->tree()->GetKeyNode(QString("ID_%1").arg(parent)));
      shown->childNameBox()->setText(name);
      shown->descriptionBox()->setText("new line");
      (done ? shown->doneButton() : shown->cancelButton())->click();
    });
  };
  const long before = row_count("Survey Structure");
  answer("Line O'Hara", false);
  EXPECT_EQ(processing::select_or_create_node(0), -1);
  EXPECT_EQ(row_count("Survey Structure"), before);
  answer("Line O'Hara", true);
  const int32_t id = processing::select_or_create_node(1);
  ASSERT_GT(id, 0);
  answer("LINE 100S", true);
  // An existing child of another case is found, not added.
  answer("", true);
  EXPECT_EQ(processing::select_or_create_node(0), parent);
  auto rs = db().OpenRecordset("SELECT Name, LineNumber FROM [Survey Structure] WHERE ID = ?",
                               {kestrine::dao::Value(id)});
  EXPECT_EQ(rs.Fields("Name").value().as_text(), "Line O'Hara");
  EXPECT_EQ(row_count("Survey Structure"), before + 1);
}

TEST_F(DialogFormsTest, NewChildGetsTheLineNumberOfItsName) {
  const int32_t root = add_node("Root", 0);
  open_structure();
  install_node_selection_dialog(nullptr);
  QTimer::singleShot(0, [=] {
    auto* shown = qobject_cast<NodeSelectionForm*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    const int node = shown->tree()->GetKeyNode(QString("ID_%1").arg(root));
    EXPECT_GT(node, 0);
    emit shown->tree()->NodeClick(node);
    shown->childNameBox()->setText("LINE 100S");
    shown->descriptionBox()->setText("south line");
    shown->doneButton()->click();
  });
  const int32_t id = processing::select_or_create_node(1);
  auto rs = db().OpenRecordset(
      "SELECT Owner, LineNumber, Description FROM [Survey Structure] WHERE ID = ?",
      {kestrine::dao::Value(id)});
  EXPECT_EQ(rs.Fields("LineNumber").value().as_double(), -100);
  EXPECT_EQ(rs.Fields("Description").value().as_text(), "south line");
  EXPECT_EQ(rs.Fields("Owner").value().as_long(), root);
}

// Fields: a number without bounds, a list, a text that may not be blank.
void fill_edit_table(int32_t count) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = "Select the Time Window to delete";
  t.edit_field_count = count;
  for (size_t i = 0; i < commands::kEditFieldLimit; ++i) {
    t.edit_field_type[i] = 0;
    t.edit_field_value[i] = static_cast<float>(i);
    t.edit_field_label[i] = "Value " + std::to_string(i + 1);
    t.edit_field_min[i] = -99999;
    t.edit_field_max[i] = -99999;
  }
  t.edit_field_type[1] = 2;
  t.edit_field_text[1] = "*All Lines&Line 1&Line 2";
  t.edit_field_label[1] = "Line";
  t.edit_field_type[2] = 1;
  t.edit_field_text[2] = "kept";
  t.edit_field_label[2] = "Name";
  t.edit_field_info[2] = "The name to use";
  t.edit_field_allow_blank[2] = 0;
}

TEST_F(DialogFormsTest, EditDataAddsOneFieldPerEntryAndTakesTheValuesBack) {
  fill_edit_table(3);
  util::util_state().dialog_mode = 0;
  util::util_state().dialog_cancelled = 0;
  EditDataForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Select the Time Window to delete");
  EXPECT_TRUE(form.frame()->isVisible());
  EXPECT_TRUE(form.cancelButton()->isVisible());
  const auto& fields = form.editControl()->fields();
  ASSERT_EQ(fields.count(), 3);
  EXPECT_EQ(fields.entry(3).field_label, "Name");
  EXPECT_EQ(fields.entry(3).field_info, "The name to use");
  EXPECT_EQ(fields.entry(1).field_min, -99999);
  auto* list = qobject_cast<QComboBox*>(form.editControl()->fieldWidget(2));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentText(), "All Lines");

  auto* number = qobject_cast<QLineEdit*>(form.editControl()->fieldWidget(1));
  ASSERT_NE(number, nullptr);
  // Enter inside a field does not confirm.
  number->setFocus();
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.doneButton()->isDefault());

  number->setText("abc");
  prompt_->queue_answer(Answer::Ok);
  form.doneButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Value 1 is not a valid number"});

  auto* name = qobject_cast<QLineEdit*>(form.editControl()->fieldWidget(3));
  ASSERT_NE(name, nullptr);
  name->setText("");
  number->setText("-123456.5");
  prompt_->clear();
  prompt_->queue_answer(Answer::Ok);
  form.doneButton()->click();
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Name cannot be blank"});

  name->setText("New name");
  list->setCurrentIndex(2);
  form.doneButton()->click();
  EXPECT_FALSE(form.isVisible());
  const commands::EditFieldTable& t = commands::edit_field_table();
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(t.edit_field_value[0], -123456.5f);
  EXPECT_EQ(t.edit_field_text[1], "Line 2");
  EXPECT_EQ(t.edit_field_value[1], 2);
  EXPECT_EQ(t.edit_field_text[2], "New name");
  EXPECT_EQ(t.edit_field_type[2], 1);
}

TEST_F(DialogFormsTest, EditDataCancelKeepsTheTableAndCountsAbove16AreHeldTo16) {
  fill_edit_table(40);
  util::util_state().dialog_mode = 0;
  EditDataForm form;
  form.show();
  EXPECT_EQ(form.editControl()->fields().count(), 16);
  auto* number = qobject_cast<QLineEdit*>(form.editControl()->fieldWidget(1));
  ASSERT_NE(number, nullptr);
  number->setText("99");
  form.cancelButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  const commands::EditFieldTable& t = commands::edit_field_table();
  EXPECT_EQ(t.edit_field_value[0], 0);
  EXPECT_EQ(t.edit_field_text[1], "*All Lines&Line 1&Line 2");
  EXPECT_EQ(t.used_count(), 16);
}

// The two questions an import asks, shown through the installed forms, carry their
// titles: the user must see what is being asked.
TEST_F(DialogFormsTest, TheImportQuestionsShowTheirTitles) {
  open_structure();
  install_edit_data_dialog(nullptr);
  install_node_selection_dialog(nullptr);
  QString shown_title;
  // The forms run events while they are built: wait until the dialog is the modal one.
  std::function<void()> cancel_shown = [&] {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr) {
      QTimer::singleShot(10, cancel_shown);
      return;
    }
    shown_title = shown->windowTitle();
    if (auto* units = qobject_cast<EditDataForm*>(shown)) units->cancelButton()->click();
    if (auto* node = qobject_cast<NodeSelectionForm*>(shown)) node->cancelButton()->click();
  };
  const auto cancel_when_shown = [&] { QTimer::singleShot(0, cancel_shown); };
  cancel_when_shown();
  int32_t current = 0, vp = 1;
  EXPECT_FALSE(mainwin::ask_data_units(current, vp));
  EXPECT_EQ(shown_title, "Specify the data units for VP and Tx current");
  cancel_when_shown();
  EXPECT_EQ(processing::select_or_create_node(0), -1);
  EXPECT_EQ(shown_title, "Select the Node");
  commands::shell_services().show_edit_data = nullptr;
  processing::processing_state().node_selection.show_dialog = nullptr;
}

// Keys as a keyboard sends them, letters beyond ASCII included (with the key code of the
// letter and its text).
void type_letters(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(box, c.toLatin1());
      continue;
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &key);
    }
  }
}

TEST_F(DialogFormsTest, TypedLettersBeyondAsciiAreStoredAsTyped) {
  const int32_t root = add_node("Root", 0);
  open_structure();
  install_node_selection_dialog(nullptr);
  const QString name = QString::fromUtf8("O'Brien \u00FC line 1");
  const QString description = QString::fromUtf8("Zo\u00EB's test");
  QTimer::singleShot(0, [=] {
    auto* shown = qobject_cast<NodeSelectionForm*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    emit shown->tree()->NodeClick(shown->tree()->GetKeyNode(QString("ID_%1").arg(root)));
    type_letters(shown->childNameBox(), name);
    type_letters(shown->descriptionBox(), description);
    EXPECT_EQ(shown->childNameBox()->text(), name);
    shown->doneButton()->click();
  });
  const int32_t id = processing::select_or_create_node(1);
  ASSERT_GT(id, 0);
  auto rs = db().OpenRecordset("SELECT Name, Description FROM [Survey Structure] WHERE ID = ?",
                               {kestrine::dao::Value(id)});
  EXPECT_EQ(rs.Fields("Name").value().as_text(), name.toStdString());
  EXPECT_EQ(rs.Fields("Description").value().as_text(), description.toStdString());
}

}  // namespace
}  // namespace orvex::mainwin_qt
