// The main window's widgets show the display's control state after a node is shown, and
// the user's choices in them reach the display's handlers; values the program puts in
// the widgets run no handler.
#include "../tests/support/node_display_test_support.h"

#include "display/decay/decay_edit_state.h"
#include "display/repeats/repeat_details.h"
#include "display/selection/selection_handlers.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/display/display_controls_binding.h"
#include "mainwin_qt/shell/program_windows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace orvex::display::testing {
namespace {

using mainwin::Ctl;
using mainwin_qt::DatabaseForm;
using mainwin_qt::DisplayControlsBinding;

class DisplayControlsBindingTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    form_ = std::make_unique<DatabaseForm>();
    binding_ = form_->findChild<DisplayControlsBinding*>();
    ASSERT_NE(binding_, nullptr);
    // The display draws into the recording panels, not the window's.
    c().panels = {&panels_[0], &panels_[1]};
  }
  void TearDown() override {
    form_.reset();
    NodeDisplayTest::TearDown();
  }
  // Line 100N with a time-domain and a CR reading at two plot points, shown.
  void show_line() {
    const int32_t file = add_file("line100.dat");
    display_reading(lines_[0], {{"PlotPoint", Value(10.0)},
                                {"SurveyFileID", Value(file)},
                                {"ApparentResistivity", Value(123.456)},
                                {"TransmitterCurrent", Value(2.5)},
                                {"Mx", Value(7.25)},
                                {"Tx2Line", Value("T2")}});
    display_reading(
        lines_[0],
        {{"PlotPoint", Value(20.0)}, {"DataType", Value(2)}, {"SurveyFileID", Value(file)}});
    show(3);
    ASSERT_EQ(status_, 0);
  }
  template <typename W>
  W* widget(Ctl control, int32_t index = 0) {
    auto* w = qobject_cast<W*>(form_->control(control, index));
    EXPECT_NE(w, nullptr) << mainwin::control_name(control);
    return w;
  }
  template <typename W>
  W* named(const QString& name) {
    auto* w = form_->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  static std::vector<std::string> items(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
  }

  // The stored Validated of a node, -1 when Null.
  int32_t stored_validated(int32_t node) {
    auto rs = db().OpenRecordset("SELECT Validated FROM [Survey Structure] WHERE ID = " +
                                 std::to_string(node));
    const Value v = rs.Fields("Validated").value();
    return v.is_null() ? -1 : v.as_long();
  }

  std::unique_ptr<DatabaseForm> form_;
  DisplayControlsBinding* binding_ = nullptr;
};

TEST_F(DisplayControlsBindingTest, ShowingANodeFillsTheListsAndTheRepeatBoxes) {
  show_line();
  v().current_plot_point = v().current_level = 1;
  int32_t status = 7;
  initialise_repeat_data_list(status);
  ASSERT_EQ(status, 0);
  int32_t repeat = 1;
  display_repeat_details(repeat);
  binding_->sync();

  struct ListCase {
    Ctl control;
    int32_t index;
    ListControl& list;
  } lists[] = {{Ctl::Combo_data_type, 0, c().Combo_data_type},
               {Ctl::Combo_array, 0, c().Combo_array},
               {Ctl::Combo_Rx_line, 0, c().Combo_Rx_line[0]},
               {Ctl::Combo_Tx_line, 0, c().Combo_Tx_line[0]},
               {Ctl::Combo_Tx_line, 1, c().Combo_Tx_line[1]},
               {Ctl::Combo_file_list, 0, c().Combo_file_list},
               {Ctl::Combo_view, 0, c().Combo_view},
               {Ctl::Combo_coordinates, 0, c().Combo_coordinates}};
  for (const ListCase& k : lists) {
    SCOPED_TRACE(std::string(mainwin::control_name(k.control)) + " " + std::to_string(k.index));
    QComboBox* combo = widget<QComboBox>(k.control, k.index);
    ASSERT_NE(combo, nullptr);
    EXPECT_GT(k.list.count(), 0) << "the display filled the list";
    EXPECT_EQ(items(*combo), texts(k.list));
    EXPECT_EQ(combo->currentIndex(), k.list.index());
  }
  EXPECT_EQ(items(*widget<QComboBox>(Ctl::Combo_data_type)),
            (std::vector<std::string>{"Time Domain", "CR"}));
  EXPECT_EQ(widget<QComboBox>(Ctl::Combo_file_list)->currentText().toStdString(),
            c().Combo_file_list.text());
  // The second Tx list offers more than "All" and one line only with two lines.
  EXPECT_EQ(widget<QComboBox>(Ctl::Combo_Tx_line, 1)->isHidden(), !c().Combo_Tx_line_1_visible);

  const RepeatControls& r = c().repeat;
  struct BoxCase {
    Ctl control;
    int32_t index;
    std::string value;
  } boxes[] = {{Ctl::Text_repeat_AppRes, 0, r.Text_repeat_AppRes},
               {Ctl::Text_repeat_TxI, 0, "2.5"},
               {Ctl::Text_repeat_Mx, 0, "7.25"},
               {Ctl::Text_repeat_file, 0, "line100.dat"},
               {Ctl::Text_repeat_TxLine, 0, "100N"},
               {Ctl::Text_repeat_TxLine, 1, "T2"},
               {Ctl::Text_repeat_RxLine, 0, "100N"},
               {Ctl::Text_repeat_error, 1, r.Text_repeat_error[1]},
               {Ctl::Text_repeat_C1, 0, r.electrode_text[0][0]},
               {Ctl::Text_repeat_Tx_dipole, 0, r.Text_repeat_Tx_dipole}};
  for (const BoxCase& k : boxes) {
    SCOPED_TRACE(std::string(mainwin::control_name(k.control)) + " " + std::to_string(k.index));
    QLineEdit* box = widget<QLineEdit>(k.control, k.index);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), k.value);
  }
  EXPECT_EQ(widget<QLineEdit>(Ctl::Text_repeat_AppRes)->text().toStdString().rfind("123.46", 0),
            0u);
  EXPECT_FALSE(r.Label_graph.empty());
  EXPECT_EQ(widget<QLabel>(Ctl::Label_graph)->text().toStdString(), r.Label_graph);
  EXPECT_EQ(widget<QLineEdit>(Ctl::Text_data_count)->text().toStdString(), c().Text_data_count);
}

TEST_F(DisplayControlsBindingTest, ShowingANodeFillsTheNodeFrameAndThePointValues) {
  set_node(lines_[0], "Revised", Value::date(kestrine::dao::date_serial(2024, 3, 5, 14, 30)));
  set_node(lines_[0], "Validated", Value(1));
  const int32_t file = add_file("line100.dat");
  // Two used repeats in one cell and a third that is switched off.
  display_reading(lines_[0], {{"SurveyFileID", Value(file)},
                              {"UseRes", Value(-1)},
                              {"UseIP", Value(-1)},
                              {"ApparentResistivity", Value(100.0)},
                              {"Mx", Value(7.0)},
                              {"SD", Value(0.5)},
                              {"ContactResistance", Value(2.0)},
                              {"PrimaryVoltage", Value(10.0)}});
  display_reading(lines_[0], {{"SurveyFileID", Value(file)},
                              {"UseRes", Value(-1)},
                              {"UseIP", Value(-1)},
                              {"ApparentResistivity", Value(300.0)},
                              {"Mx", Value(8.0)},
                              {"SD", Value(1.5)},
                              {"ContactResistance", Value(4.0)},
                              {"PrimaryVoltage", Value(20.0)}});
  display_reading(lines_[0], {{"SurveyFileID", Value(file)},
                              {"UseReading", Value(0)},
                              {"UseRes", Value(-1)},
                              {"UseIP", Value(-1)},
                              {"ApparentResistivity", Value(900.0)},
                              {"Mx", Value(90.0)}});
  // The next plot point holds an unused reading only.
  display_reading(lines_[0], {{"SurveyFileID", Value(file)},
                              {"PlotPoint", Value(200.0)},
                              {"UseReading", Value(0)},
                              {"ApparentResistivity", Value(50.0)}});
  show(3);
  ASSERT_EQ(status_, 0);
  v().current_plot_point = v().current_level = 1;
  display_repeat_averages();
  binding_->sync();

  struct BoxCase {
    const char* name;
    std::string text;
  } boxes[] = {
      {"Text_revised", "05-Mar-2024"}, {"Text_AppRes", "200.00"},      {"Text_Mx", "7.50"},
      {"Text_SD", "15.0000"},          {"Text_AppResError", "3.0000"}, {"Text_MxError", "1.0000"}};
  for (const BoxCase& k : boxes) {
    SCOPED_TRACE(k.name);
    auto* box = named<QLineEdit>(QString::fromLatin1(k.name));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), k.text);
    EXPECT_TRUE(box->isReadOnly()) << "the box only shows the display's value";
  }
  struct LabelCase {
    const char* name;
    const char* caption;
  } labels[] = {{"Label_AppRes", "Res"}, {"Label_Mx_0", "Mx"},
                {"Label_SD", " Vp"},     {"Label_AppResError", "CRx"},
                {"Label_MxError", "SD"}, {"Label_reading_sense", "Sense"}};
  for (const LabelCase& k : labels) {
    auto* label = named<QLabel>(QString::fromLatin1(k.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), k.caption) << k.name;
  }
  auto* validated = named<QCheckBox>(QStringLiteral("Check_validated"));
  ASSERT_NE(validated, nullptr);
  EXPECT_EQ(validated->text(), QStringLiteral("Validated"));
  EXPECT_TRUE(validated->isChecked());
  auto* diagonal = named<QComboBox>(QStringLiteral("Combo_display_diagonal"));
  ASSERT_NE(diagonal, nullptr);
  EXPECT_EQ(items(*diagonal), texts(c().Combo_display_diagonal));
  EXPECT_EQ(diagonal->currentText(), QStringLiteral("Same Tx")) << "the highlight in force";

  // A cell without used readings shows the "*" of an empty mean.
  v().current_plot_point = 2;
  display_repeat_averages();
  binding_->sync();
  EXPECT_EQ(named<QLineEdit>(QStringLiteral("Text_AppRes"))->text(), QStringLiteral("*"));
}

// A large negative voltage in the point-value box shows from its sign, the digits that
// do not fit cut at the end.
TEST_F(DisplayControlsBindingTest, AValueLongerThanItsBoxShowsItsSign) {
  const int32_t file = add_file("line100.dat");
  display_reading(lines_[0], {{"SurveyFileID", Value(file)},
                              {"UseRes", Value(-1)},
                              {"UseIP", Value(-1)},
                              {"ApparentResistivity", Value(100.0)},
                              {"PrimaryVoltage", Value(-9876.5432)}});
  show(3);
  ASSERT_EQ(status_, 0);
  v().current_plot_point = v().current_level = 1;
  display_repeat_averages();
  form_->resize(1366, 738);
  form_->show();
  binding_->sync();
  QCoreApplication::processEvents();
  auto* box = named<QLineEdit>(QStringLiteral("Text_SD"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("-9876.5430"));
  // The text's start is what the box shows.
  EXPECT_EQ(box->cursorPosition(), 0);
  const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_LT(cursor.left(), box->fontMetrics().horizontalAdvance(QLatin1Char('-')) + 8);
}

TEST_F(DisplayControlsBindingTest, TheMaskBoxRunsItsHandlerAndTheGridFollows) {
  display_reading(lines_[0], {{"ApparentResistivity", Value(100.0)}, {"UseRes", Value(-1)}});
  display_reading(
      lines_[0],
      {{"ApparentResistivity", Value(300.0)}, {"UseRes", Value(-1)}, {"DataMask", Value(1)}});
  show(3);
  ASSERT_EQ(status_, 0);
  binding_->sync();
  ASSERT_FLOAT_EQ(v().cell_values(1, 1, 1), 200);
  auto* mask = named<QCheckBox>(QStringLiteral("Check_apply_mask"));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->text(), QStringLiteral("Apply data mask to display"));
  EXPECT_FALSE(mask->isChecked());
  for (auto& p : panels_) p.calls.clear();
  mask->click();
  EXPECT_TRUE(c().Check_apply_mask);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 1), 100) << "the masked reading is left out";
  EXPECT_EQ(panels_[0].calls, (std::vector<std::string>{"mask 1", "update 1 1 1"}));
  mask->click();
  EXPECT_FALSE(c().Check_apply_mask);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 1), 200);
  EXPECT_FALSE(mask->isChecked());
}

TEST_F(DisplayControlsBindingTest, TheValidatedBoxStoresTheNodesValidation) {
  show_line();
  binding_->sync();
  ASSERT_EQ(stored_validated(lines_[0]), -1);
  auto* validated = named<QCheckBox>(QStringLiteral("Check_validated"));
  ASSERT_NE(validated, nullptr);
  validated->click();
  EXPECT_EQ(c().Check_validated, 1);
  EXPECT_EQ(stored_validated(lines_[0]), 1);
  validated->click();
  EXPECT_EQ(stored_validated(lines_[0]), 0);
}

TEST_F(DisplayControlsBindingTest, AValueTypedInAnErrorBoxStaysShown) {
  show_line();
  v().current_plot_point = v().current_level = 1;
  int32_t status = 7;
  initialise_repeat_data_list(status);
  ASSERT_EQ(status, 0);
  int32_t repeat = 1;
  display_repeat_details(repeat);
  v().current_repeat = 1;
  binding_->sync();
  QLineEdit* box = widget<QLineEdit>(Ctl::Text_repeat_error, 1);
  ASSERT_NE(box, nullptr);
  form_->show();
  form_->control(Ctl::Splitter_database)->show();
  box->setFocus();
  box->selectAll();
  box->insert(QStringLiteral("0.125"));
  ASSERT_EQ(box->text(), QStringLiteral("0.125"));
  // The user moves on; the box keeps what was typed and stored.
  box->clearFocus();
  binding_->sync();
  EXPECT_EQ(box->text(), QStringLiteral("0.125"));
  EXPECT_FLOAT_EQ(static_cast<float>(v().display_readings.at(1).MxError), 0.125f);
}

TEST_F(DisplayControlsBindingTest, ChoosingADataTypeRunsItsHandlerAndTheDisplayFollows) {
  show_line();
  binding_->sync();
  ASSERT_EQ(v().display_data_type, 1);
  QComboBox* combo = widget<QComboBox>(Ctl::Combo_data_type);
  ASSERT_NE(combo, nullptr);
  // The window as after a database open.
  form_->show();
  form_->control(Ctl::Splitter_database)->show();
  // As the user does: the list dropped down and "CR" clicked.
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  const QRect cr = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cr.center());
  EXPECT_EQ(c().Combo_data_type.index(), 1);
  EXPECT_EQ(v().display_data_type, 2);
  EXPECT_EQ(c().Label_Mx[0], "Phz");
  EXPECT_TRUE(c().Combo_cr_plot_visible);
  // The display holds the CR reading only now, and the window shows the reloaded lists.
  ASSERT_GT(v().display_reading_count, 0);
  for (int32_t i = 1; i <= v().display_reading_count; ++i)
    EXPECT_EQ(v().display_readings.at(static_cast<size_t>(i)).DataType, 2);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(items(*widget<QComboBox>(Ctl::Combo_array)), texts(c().Combo_array));
  // The captions and the plot-kind list follow the frequency-domain data.
  EXPECT_EQ(named<QLabel>(QStringLiteral("Label_Mx_0"))->text(), QStringLiteral("Phz"));
  auto* cr_plot = named<QComboBox>(QStringLiteral("Combo_cr_plot"));
  ASSERT_NE(cr_plot, nullptr);
  EXPECT_FALSE(cr_plot->isHidden());
  EXPECT_EQ(items(*cr_plot), texts(c().Combo_cr_plot));
}

TEST_F(DisplayControlsBindingTest, AFailingHandlerIsReportedAndTheWindowGoesOn) {
  show_line();
  binding_->sync();
  c().Combo_data_type.on_click = [] { throw std::runtime_error("no such table"); };
  QComboBox* combo = widget<QComboBox>(Ctl::Combo_data_type);
  ASSERT_NE(combo, nullptr);
  emit combo->activated(1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("no such table"), std::string::npos);
  EXPECT_EQ(combo->currentIndex(), c().Combo_data_type.index());
}

TEST_F(DisplayControlsBindingTest, ProgramSetValuesRunNoHandler) {
  show_line();
  binding_->sync();
  int32_t clicks = 0;
  for (ListControl* list : {&c().Combo_data_type, &c().Combo_array, &c().Combo_view,
                            &c().Combo_file_list, &c().Combo_coordinates})
    list->on_click = [&clicks] { ++clicks; };
  c().Combo_data_type.select(1);
  c().Combo_view.select(2);
  apply_view(2);
  c().Combo_file_list.select(1);
  c().Combo_array.clear();
  c().Combo_array.add("Dipole-Dipole", 1);
  c().Combo_array.add("Gradient Array", 3);
  c().Combo_array.select(1);
  clicks = 0;
  c().Check_display_value = c().Check_hide_plotpoints = c().Check_show_links_1 = true;
  c().Check_use_data = {true, false, true, false, true, false};
  c().repeat.Text_repeat_error = {"0.5", "0.25"};
  c().Check_apply_mask = true;
  c().Check_validated = 1;
  refreshes_.clear();
  for (auto& p : panels_) p.calls.clear();
  binding_->sync();

  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(refreshes_.empty());
  EXPECT_EQ(v().hide_plot_points, 0) << "the box's handler did not run";
  EXPECT_EQ(widget<QComboBox>(Ctl::Combo_data_type)->currentIndex(), 1);
  EXPECT_EQ(widget<QComboBox>(Ctl::Combo_view)->currentIndex(), 2);
  EXPECT_EQ(items(*widget<QComboBox>(Ctl::Combo_array)),
            (std::vector<std::string>{"Dipole-Dipole", "Gradient Array"}));
  EXPECT_EQ(widget<QComboBox>(Ctl::Combo_array)->currentIndex(), 1);
  EXPECT_TRUE(widget<QCheckBox>(Ctl::Check_display_value)->isChecked());
  EXPECT_TRUE(widget<QCheckBox>(Ctl::Check_hide_plotpoints)->isChecked());
  EXPECT_TRUE(widget<QCheckBox>(Ctl::Check_show_links, 1)->isChecked());
  EXPECT_FALSE(widget<QCheckBox>(Ctl::Check_show_links, 0)->isChecked());
  for (int32_t k = 0; k < 6; ++k)
    EXPECT_EQ(widget<QCheckBox>(Ctl::Check_use_data, k)->isChecked(), k % 2 == 0) << k;
  EXPECT_EQ(widget<QLineEdit>(Ctl::Text_repeat_error, 1)->text(), QStringLiteral("0.25"));
  EXPECT_TRUE(named<QCheckBox>(QStringLiteral("Check_apply_mask"))->isChecked());
  EXPECT_TRUE(named<QCheckBox>(QStringLiteral("Check_validated"))->isChecked());
  EXPECT_TRUE(panels_[0].calls.empty()) << "the mask box's handler did not redraw";
  EXPECT_EQ(stored_validated(lines_[0]), -1) << "the validated box's handler wrote nothing";
  // View 2 shows the data frame in place of the site map.
  EXPECT_TRUE(widget<QWidget>(Ctl::Frame_plan_display)->isHidden());
  EXPECT_FALSE(widget<QWidget>(Ctl::Frame_data_display)->isHidden());
}

TEST_F(DisplayControlsBindingTest, ASecondLineListStandsBesideTheFirst) {
  binding_->sync();
  auto* first = widget<QComboBox>(Ctl::Combo_Tx_line, 0);
  auto* second = widget<QComboBox>(Ctl::Combo_Tx_line, 1);
  ASSERT_TRUE(first && second);
  c().Combo_Tx_line_1_visible = true;
  binding_->sync();
  EXPECT_FALSE(second->isHidden());
  EXPECT_EQ(first->width(), widget<QComboBox>(Ctl::Combo_data_type)->width());
  EXPECT_EQ(second->x(), widget<QComboBox>(Ctl::Combo_frequency)->x());
  c().Combo_Tx_line_1_visible = false;
  binding_->sync();
  EXPECT_TRUE(second->isHidden());
  EXPECT_EQ(first->width(), widget<QComboBox>(Ctl::Combo_array)->width());
}

TEST_F(DisplayControlsBindingTest, OptionBoxesAndTheShowListButtonRunTheirHandlers) {
  show_line();
  binding_->sync();
  // The boxes redraw with the display's own redraw, into the recording panels.
  for (auto& p : panels_) p.calls.clear();
  QCheckBox* hide = widget<QCheckBox>(Ctl::Check_hide_plotpoints);
  ASSERT_NE(hide, nullptr);
  hide->click();
  EXPECT_TRUE(c().Check_hide_plotpoints);
  EXPECT_EQ(v().hide_plot_points, 1);
  EXPECT_EQ(update_calls(panels_[0]), std::vector<std::string>{"update 0"});
  widget<QCheckBox>(Ctl::Check_show_links, 1)->click();
  EXPECT_TRUE(c().Check_show_links_1);
  EXPECT_FALSE(c().Check_show_links_0);
  EXPECT_EQ(update_calls(panels_[0]).size(), 2u);

  auto* show_list = widget<QPushButton>(Ctl::Command_show_list);
  ASSERT_NE(show_list, nullptr);
  show_list->click();
  EXPECT_EQ(show_list->text(), QStringLiteral("Show Line List"));
  EXPECT_EQ(show_list->toolTip(),
            QStringLiteral("Click on the button to show the normal data selection options"));
  EXPECT_TRUE(widget<QWidget>(Ctl::Frame_select_data)->isHidden());
  EXPECT_FALSE(widget<QWidget>(Ctl::TreeView_filelist)->isHidden());
  show_list->click();
  EXPECT_EQ(show_list->text(), QStringLiteral("Show File List"));
  EXPECT_FALSE(widget<QWidget>(Ctl::Frame_select_data)->isHidden());
}

TEST_F(DisplayControlsBindingTest, DecayEditButtonsAndTheFloatingMxBoxFollowTheEditor) {
  const QString captions[4] = {"Save", "Undo", "All", "All"};
  for (int k = 0; k < 4; ++k) {
    auto* b = named<QPushButton>(QStringLiteral("Command_save_decay_%1").arg(k));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), captions[k]);
    EXPECT_TRUE(b->isHidden()) << "no edit is pending";
  }
  c().decay_edit_buttons_visible = {true, true, true, true, false, false};
  c().repeat.decay_save_enabled = {false, false, true, true};
  FloatingTextBox& mx = decay_edit_state().Text_edit_decay_mx;
  mx.visible = true;
  mx.text = "12.34 / 56.78";
  mx.left = 1500;
  mx.top = 300;
  binding_->sync();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    auto* b = named<QPushButton>(QStringLiteral("Command_save_decay_%1").arg(k));
    EXPECT_FALSE(b->isHidden());
    EXPECT_EQ(b->isEnabled(), k >= 2);
  }
  auto* box = named<QLineEdit>(QStringLiteral("Text_edit_decay_mx"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->text(), QStringLiteral("12.34 / 56.78"));
  EXPECT_GT(box->x(), widget<QWidget>(Ctl::Grapher32_data)->x());

  // "All" (undo every edit) with nothing pending leaves no button to show.
  named<QPushButton>(QStringLiteral("Command_save_decay_3"))->click();
  EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{}));
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(named<QPushButton>(QStringLiteral("Command_save_decay_%1").arg(k))->isHidden());
  mx.visible = false;
  binding_->sync();
  EXPECT_TRUE(box->isHidden());
}

// A change made without any input (here by a timer, as an import or a closing dialog
// makes one) shows as soon as the event loop is about to wait; then nothing runs while
// nothing happens.
TEST_F(DisplayControlsBindingTest, AChangeWithoutInputShowsAndThenNothingRuns) {
  QLineEdit* count = widget<QLineEdit>(Ctl::Text_data_count);
  ASSERT_NE(count, nullptr);
  binding_->sync();
  QTimer::singleShot(0, [&] { c().Text_data_count = "42"; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return count->text() == QStringLiteral("42"); }, 2000));

  int syncs = 0;
  QObject::connect(binding_->timer(), &QTimer::timeout, [&] { ++syncs; });
  QTest::qWait(100);
  EXPECT_EQ(syncs, 0) << "no change, no copy";
  EXPECT_FALSE(binding_->timer()->isActive());
  QTimer::singleShot(0, [&] { decay_edit_state().Text_edit_decay_mx.visible = true; });
  auto* mx = named<QLineEdit>(QStringLiteral("Text_edit_decay_mx"));
  ASSERT_NE(mx, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !mx->isHidden(); }, 2000));
  EXPECT_EQ(syncs, 1);
}

// Every control the binding names is a widget of the window: a name the window lacks
// would be skipped without a word.
TEST_F(DisplayControlsBindingTest, EveryBoundNameIsAWidgetOfTheWindow) {
  // The window as the program builds it: its own controls and those the program's
  // windows add (the decay command buttons).
  mainwin_qt::install_program_windows(*form_);
  EXPECT_EQ(binding_->unresolved(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvex::display::testing
