// The output window as widgets over a survey database: what the load shows, a choice in
// the array-type list refilling the data-sense list, a typed radius refused by "Output
// Data", and "Done" closing the window.
#include "tests/support/config_folder_override.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/survey_db_test_support.h"

#include "export_qt/output_window_form.h"

#include "export/output_window_state.h"
#include "export/output_writer_table.h"
#include "processing/processing_state.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include "qelsize/control_resizer.h"
#include "qelsize/layout_store.h"
#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QTreeView>
#include <QGroupBox>
#include <QRadioButton>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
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

// A control of the form by its name and, for a control array, its element index.
template <class Widget>
Widget* output_form_control(QWidget& form, const char* name, int index = -1) {
  for (Widget* w : form.findChildren<Widget*>(name)) {
    const QVariant at = w->property("Index");
    if (index < 0 ? !at.isValid() : (at.isValid() && at.toInt() == index)) return w;
  }
  return nullptr;
}

// "Output Data" reads the format list and the typed boxes: each press below stops at the
// check the typed values fail, the error check of the inversion formats last.
TEST_F(OutputWindowFormTest, OutputDataChecksWhatTheWidgetsHoldAndDoneCloses) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  form->show();
  // The load numbers the widgets for the resizer: each of these is element 0 of its name.
  auto box = [&](const char* name) {
    QLineEdit* found = output_form_control<QLineEdit>(*form, name, 0);
    if (!found) throw std::runtime_error(std::string("no box ") + name);
    return found;
  };
  // A value every writer that reads it accepts.
  EXPECT_EQ(box("Text_coordinate_rounding_x")->text().toStdString(), "1");
  EXPECT_EQ(box("Text_elevation_rounding")->text().toStdString(), "5");
  QCheckBox* average = output_form_control<QCheckBox>(*form, "Check_output_average", 0);
  ASSERT_NE(average, nullptr);
  EXPECT_TRUE(average->isChecked());
  form->mxStartBox()->setText("10");
  form->mxEndBox()->setText("100");

  struct Press {
    int format;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* message;
  };
  const Press presses[] = {
      {-1, {}, "You have not selected the output format"},
      {5,
       {{"Text_minimum_Nlevel", "4"}, {"Text_maximum_Nlevel", "3"}},
       "The minimum N-level must be less than the maximum"},
      {2,
       {{"Text_minimum_Nlevel", ""}, {"Text_coordinate_rounding_x", "0"}},
       "The X coordinate rounding must be positive"},
      {2,
       {{"Text_coordinate_rounding_x", "1"}, {"Text_coordinate_rounding_y", "1"}},
       "The specified an IP error scale radius is invalid"},
  };
  form->ipRadiusBox()->setText("-1");
  for (const Press& p : presses) {
    SCOPED_TRACE(p.message);
    form->formatList()->setCurrentIndex(p.format);
    for (const auto& [name, text] : p.typed) box(name)->setText(text);
    prompt_->clear();
    QTest::mouseClick(form->outputButton(), Qt::LeftButton);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{p.message});
    EXPECT_EQ(form->formatList()->currentIndex(), p.format);
  }
  QTest::mouseClick(form->doneButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(OutputWindowFormTest, InversionControlsStartWithTheirCaptionsAndValues) {
  OutputWindowForm form;
  struct Box {
    const char* name;
    int index;
    const char* text;
  };
  const Box boxes[] = {
      {"Text_UBC_lateral_padding", -1, "1,1,1,5,10"},
      {"Text_num_cells", -1, "4"},
      {"Text_UBC_depth_padding", -1, "1,1,1,1,1,1,1,1,2,2,2,2,4,4,8,16"},
      {"Text_UBC_depth_mesh", 0, "2"},
      {"Text_UBC_depth_mesh", 1, "16"},
      {"Text_UBC_depth_mesh", 2, "1"},
      {"Text_ubc_res_ini", 1, "100"},
      {"Text_ubc_res_ini_con", 1, "0.01"},
      {"Text_ubc_chg_ini", 1, "1.00"},
      {"Text_ubc_res_ref", 1, "100"},
      {"Text_ubc_res_ref_con", 1, "0.01"},
      {"Text_ubc_chg_ref", 1, "NULL"},
      {"Text_UBC_weighting", 0, "4,4,2,1"},
      {"Text_UBC_weighting", 1, "4,4,2,1"},
      {"Text_res2d_parameter_file", -1, ""},
      {"Text_num_pad_X", -1, "1"},
      {"Text_num_pad_Y", -1, "1"},
      {"Text_res3d_padding_x", -1, ""},
      {"Text_res3d_padding_y", -1, ""},
      {"Text_max_cell_X", -1, ""},
      {"Text_max_cell_Y", -1, ""},
      {"Text_res3d_electrode_rounding", -1, ""},
      {"Text_ubc_obs", 0, "v3d.obs"},
      {"Text_ubc_obs", 13, "dcinv3d.con"},
      {"Text_ubc_obs", 14, "ipinv3d.mtx"},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(std::string(b.name) + "(" + std::to_string(b.index) + ")");
    QLineEdit* box = output_form_control<QLineEdit>(form, b.name, b.index);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), b.text);
  }

  struct Frame {
    const char* name;
    int index;
    const char* caption;
  };
  const Frame frames[] = {
      {"Frame_dcinv2d", -1, "Mesh definitions"},
      {"Frame_ini_model", 1, "Initial Model"},
      {"Frame_reference", 1, "Reference Model"},
      {"Frame_Lateral_Weighting", -1, "Lateral Weighting"},
      {"Frame_res2d", -1, "Res2dinv options"},
      {"Frame_res3d", -1, "RES3DINV parameters"},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    QGroupBox* frame = output_form_control<QGroupBox>(form, f.name, f.index);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title().toStdString(), f.caption);
    EXPECT_TRUE(frame->isHidden());  // shown by format only
  }

  const std::pair<const char*, const char*> checks[] = {
      {"Check_UBC_weighting", "Create lateral weighting files"},
      {"Check_create_res2d_batch_file", "Create batch file"},
      {"Check_res3d_include_null_ip", "Include Null IP values in output file"},
      {"Check_res3d_include_errors", "Include Inversion Errors"},
      {"Check_res3d_exclude_c2", "Exclude C2 from mesh"},
      {"Check_res3d_vector_data", "Output Vector Data"},
      {"Check_res3d_point_electrodes", "Output Point Electrode Coordinates"},
      {"Check_res3d_swap_xy", "Swap X/Y coordinates"},
      {"Check_res3d_uniform_mesh", "Build Uniform Mesh"},
      {"Check_res3d_trapezoidal_mesh", "Build trapezoidal mesh"},
  };
  for (const auto& [name, caption] : checks) {
    SCOPED_TRACE(name);
    QCheckBox* box = output_form_control<QCheckBox>(form, name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), caption);
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_EQ(form.findChild<QPushButton*>("Command_res2d_parameter_file")->text(), "...");
  EXPECT_TRUE(form.findChild<QLineEdit*>("Text_res3d_electrode_rounding")->isHidden());
  EXPECT_EQ(form.findChild<QComboBox*>("Combo_UBC_2D_version")->count(), 3);

  QTabWidget* ubc3d = form.findChild<QTabWidget*>("Tab_ubc3dip");
  ASSERT_NE(ubc3d, nullptr);
  std::vector<std::string> pages;
  for (int i = 0; i < ubc3d->count(); ++i) pages.push_back(ubc3d->tabText(i).toStdString());
  EXPECT_EQ(pages,
            (std::vector<std::string>{"Resistivity Inversion", "IP Sensitivity", "IP Inversion"}));
  for (const char* name : {"Combo_ubc_res_mode", "Combo_ubc_chg_mode"})
    EXPECT_EQ(items(form.findChild<QComboBox*>(name)),
              (std::vector<std::string>{"Line Search", "User Defined", "L-curve"}))
        << name;
  EXPECT_EQ(output_form_control<QRadioButton>(form, "Option_ubc_sen_res", 0)->text(), "Use Value");
  EXPECT_EQ(output_form_control<QRadioButton>(form, "Option_ubc_sen_res", 1)->text(), "Use File");
  EXPECT_EQ(form.findChild<QComboBox*>("Drive_LAS")->toolTip(), "Drive on which to write the data");
  EXPECT_EQ(form.findChild<QWidget*>("Dir_LAS")->toolTip(), "Directory in which to write the data");
}

TEST_F(OutputWindowFormTest, TheLoadChoosesTheUbc3dModesAndTheSensitivityFile) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  EXPECT_EQ(form->findChild<QComboBox*>("Combo_ubc_res_mode")->currentIndex(), 0);
  EXPECT_EQ(form->findChild<QComboBox*>("Combo_ubc_chg_mode")->currentIndex(), 0);
  EXPECT_TRUE(output_form_control<QRadioButton>(*form, "Option_ubc_sen_res", 1)->isChecked());
  EXPECT_EQ(output_form_control<QLineEdit>(*form, "Text_ubc_obs", 13)->text(), "dcinv3d.con");
}

TEST_F(OutputWindowFormTest, TheUbc3dTabFollowsItsPanelAndRunsItsHandlers) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  const auto typed = [&](const char* name, int index, const char* text) {
    QLineEdit* box = output_form_control<QLineEdit>(*form, name, index);
    box->clear();
    QTest::keyClicks(box, text);
  };
  typed("Text_ubc_res_ini", 0, "2");
  EXPECT_EQ(output_form_control<QLineEdit>(*form, "Text_ubc_res_ini_con", 0)->text(), "0.5000");
  typed("Text_ubc_res_ref_con", 1, "0.003");
  EXPECT_EQ(output_form_control<QLineEdit>(*form, "Text_ubc_res_ref", 1)->text(), "333.3");
  typed("Text_ubc_obs", 3, "mine.mesh");
  EXPECT_EQ(output_form_control<QLineEdit>(*form, "Text_ubc_obs", 4)->text(), "mine.mesh");

  QComboBox* version = output_form_control<QComboBox>(*form, "Combo_UBC_version", 0);
  QLineEdit* vectors = output_form_control<QLineEdit>(*form, "Text_ubc_res_nvectors", 0);
  ASSERT_NE(version, nullptr);
  version->setCurrentIndex(2);
  emit version->activated(2);
  EXPECT_FALSE(vectors->isHidden());
  EXPECT_EQ(output_form_control<QGroupBox>(*form, "Frame_ubc_res_lengths", 0)->title(),
            "Length/Alpha Scales");
  version->setCurrentIndex(0);
  emit version->activated(0);
  EXPECT_TRUE(vectors->isHidden());
  EXPECT_EQ(output::output_window_state().ubc3d_definitions.UBC_version, 0);

  // The idisk and active-cell choices are two independent on/off boxes.
  QCheckBox* idisk = output_form_control<QCheckBox>(*form, "Option_ubc_res_idisk", 0);
  QCheckBox* active = output_form_control<QCheckBox>(*form, "Option_ubc_res_active_cell", 0);
  idisk->click();
  active->click();
  EXPECT_TRUE(idisk->isChecked());
  EXPECT_TRUE(active->isChecked());
  EXPECT_EQ(output::output_window_state().ubc3d_definitions.ubc_res_idisk, 1);
  EXPECT_EQ(output::output_window_state().ubc3d_definitions.ubc_res_active_cell_option, 1);
  output_form_control<QRadioButton>(*form, "Option_method", 1)->click();
  EXPECT_EQ(output::output_window_state().ubc3d_definitions.method, 1);
}

TEST_F(OutputWindowFormTest, TheFolderListStartsAtTheDatabaseAndMovesWithTheRoot) {
  add_form_reading(1, "", -1);
  const std::filesystem::path folder = std::filesystem::path(survey().path).parent_path();
  const std::string parent = folder.parent_path().string();
  output::OutputWindowServices services;
  services.update_em_averages = [](int32_t, int32_t) {};
  services.folder_roots = [&] { return std::vector<std::string>{"/", parent}; };
  OutputWindowForm form(nullptr, services);
  form.load();
  EXPECT_EQ(items(form.driveList()), (std::vector<std::string>{"/", parent}));
  EXPECT_EQ(form.driveList()->currentIndex(), 1);
  EXPECT_EQ(form.shownRoot(), parent);
  EXPECT_EQ(form.shownFolder(), folder.string());

  form.driveList()->setCurrentIndex(0);
  emit form.driveList()->activated(0);
  EXPECT_EQ(form.shownRoot(), "/");
  EXPECT_EQ(form.window().controls.output_folder, "/");

  // A folder chosen in the list becomes the output folder.
  auto* folders = form.findChild<QTreeView*>("Dir_LAS");
  const QModelIndex at = static_cast<QFileSystemModel*>(folders->model())
                             ->index(QString::fromStdString(folder.string()));
  ASSERT_TRUE(at.isValid());
  emit folders->clicked(at);
  EXPECT_EQ(form.window().controls.output_folder, folder.string() + "/");
}

// On show the folder list is opened down to the survey's folder, which stands chosen in
// view, not behind the collapsed folders of "/".
TEST_F(OutputWindowFormTest, TheFolderListShowsTheSurveysFolderInView) {
  add_form_reading(1, "", -1);
  output::OutputWindowServices services;
  services.update_em_averages = [](int32_t, int32_t) {};
  services.folder_roots = [] { return std::vector<std::string>{"/"}; };
  OutputWindowForm form(nullptr, services);
  form.load();
  form.show();
  auto* folders = form.findChild<QTreeView*>("Dir_LAS");
  ASSERT_NE(folders, nullptr);
  const auto in_view = [&] {
    const QRect row = folders->visualRect(folders->currentIndex());
    return !row.isEmpty() && folders->viewport()->rect().contains(row.center());
  };
  // The folders above it are read in the background.
  for (int wait = 0; wait < 500 && !in_view(); ++wait) {
    QCoreApplication::processEvents();
    QTest::qWait(10);
  }
  EXPECT_EQ(form.shownRoot(), "/");
  EXPECT_EQ(form.shownFolder(), std::filesystem::path(survey().path).parent_path().string());
  EXPECT_TRUE(in_view());
  // Choosing the format, as a user does first, leaves the list where it is.
  form.formatList()->setCurrentIndex(3);
  emit form.formatList()->activated(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.shownFolder(), std::filesystem::path(survey().path).parent_path().string());
  EXPECT_TRUE(in_view());
}

// The folder a press writes to is the one the list shows as current, whether a click or
// the keys put it there; a press on a row the list shows only in part does not move the
// list under the pointer.
TEST_F(OutputWindowFormTest, TheFolderChosenIsTheOneShownAsCurrentByClickOrKeys) {
  add_form_reading(1, "", -1);
  const std::filesystem::path root = std::filesystem::path(survey().path).parent_path();
  constexpr int kFolders = 40;
  for (int i = 0; i < kFolders; ++i)
    std::filesystem::create_directories(root / ("f" + std::to_string(100 + i)));
  output::OutputWindowServices services;
  services.update_em_averages = [](int32_t, int32_t) {};
  services.folder_roots = [&] { return std::vector<std::string>{root.string()}; };
  OutputWindowForm form(nullptr, services);
  form.load();
  form.show();
  auto* folders = form.findChild<QTreeView*>("Dir_LAS");
  ASSERT_NE(folders, nullptr);
  auto* model = static_cast<QFileSystemModel*>(folders->model());
  const QModelIndex top = folders->rootIndex();
  // The rows come in, and are sorted, in the background.
  const auto settled = [&] {
    if (model->rowCount(top) < kFolders) return false;
    for (int row = 1; row < model->rowCount(top); ++row)
      if (model->index(row - 1, 0, top).data().toString() >
          model->index(row, 0, top).data().toString())
        return false;
    return true;
  };
  for (int wait = 0; wait < 500 && !settled(); ++wait) QTest::qWait(10);
  ASSERT_TRUE(settled());
  QTest::qWait(50);
  const int rows = model->rowCount(top);
  const auto chosen = [&] { return form.window().controls.output_folder; };
  const auto folder_of = [&](const QModelIndex& at) {
    return model->filePath(at).toStdString() + "/";
  };
  const QRect view = folders->viewport()->rect();

  // The row cut by the list's bottom edge, then rows wholly in view, each clicked once.
  QModelIndex cut = folders->indexAt(QPoint(view.center().x(), view.bottom() - 1));
  ASSERT_TRUE(cut.isValid());
  ASSERT_GT(folders->visualRect(cut).bottom(), view.bottom());
  const QModelIndex first = folders->indexAt(QPoint(view.center().x(), view.top() + 1));
  ASSERT_TRUE(first.isValid());
  for (const QModelIndex& at : {cut, first.siblingAtRow(first.row() + 2), first}) {
    SCOPED_TRACE(folder_of(at));
    const QRect place = folders->visualRect(at);
    const QPoint pointer((place.left() + place.right()) / 2,
                         (place.top() + std::min(place.bottom(), view.bottom())) / 2);
    const int scrolled = folders->verticalScrollBar()->value();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, pointer);
    QCoreApplication::processEvents();
    EXPECT_EQ(folders->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(folders->indexAt(pointer), at);
    EXPECT_EQ(chosen(), folder_of(at));
    EXPECT_EQ(form.shownFolder() + "/", chosen());
  }
  // The arrow keys move the choice with the highlight, past the rows in view.
  folders->setFocus();
  for (int row = first.row() + 1; row < rows; ++row) {
    QTest::keyClick(folders, Qt::Key_Down);
    ASSERT_EQ(chosen(), folder_of(model->index(row, 0, top))) << row;
  }
  QTest::keyClick(folders, Qt::Key_Up);
  const std::string up = folder_of(model->index(rows - 2, 0, top));
  EXPECT_EQ(chosen(), up);
  // Folders read in the background after the user moved leave the list where it is.
  folders->scrollToTop();
  const int scrolled = folders->verticalScrollBar()->value();
  emit model->directoryLoaded(model->filePath(top));
  QCoreApplication::processEvents();
  EXPECT_EQ(folders->verticalScrollBar()->value(), scrolled);
  // Another control's change, shown again, leaves the choice where it is.
  form.formatList()->setCurrentIndex(3);
  emit form.formatList()->activated(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen(), up);
  EXPECT_EQ(form.shownFolder() + "/", up);
}

// A box ticked under an unticked node ticks the path above it, so that the tick counts.
TEST_F(OutputWindowFormTest, TickingANodeUnderAnUntickedOneTicksItsPath) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  qel::VBTreeView* tree = form->tree();
  const int survey_node = tree->GetKeyNode(QString::fromStdString("ID_" + std::to_string(node_)));
  const int root = tree->NodeParent(survey_node);
  ASSERT_GT(root, 0);
  const auto click = [&](int node) {
    tree->setNodeChecked(node, !tree->NodeChecked(node));
    emit tree->NodeCheck(node);
  };
  // Root unticked, the node under it unticked: the user ticks the node.
  tree->setNodeChecked(root, false);
  tree->setNodeChecked(survey_node, false);
  click(survey_node);
  EXPECT_TRUE(tree->NodeChecked(survey_node));
  EXPECT_TRUE(tree->NodeChecked(root));
}

// The handlers reach the widgets: the format's frames, a shift button with its boxes,
// the dipole drop-down and the transform button.
TEST_F(OutputWindowFormTest, HandlersShowTheirResultsInTheWidgets) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  QWidget& w = *form;
  QComboBox* formats = form->formatList();
  struct FormatCase {
    int code;
    bool mesh, res3d, res2d;
  };
  for (const FormatCase& c : {FormatCase{7, true, false, false}, FormatCase{4, false, true, false},
                              FormatCase{3, false, false, true}}) {
    formats->setCurrentIndex(c.code);
    emit formats->activated(c.code);
    EXPECT_EQ(!w.findChild<QWidget*>("Frame_dcinv2d")->isHidden(), c.mesh) << c.code;
    EXPECT_EQ(!w.findChild<QWidget*>("Frame_res3d")->isHidden(), c.res3d) << c.code;
    EXPECT_EQ(!w.findChild<QWidget*>("Frame_res2d")->isHidden(), c.res2d) << c.code;
  }
  EXPECT_EQ(w.findChild<QCheckBox*>("Check_output_secondary")->text().toStdString(),
            "Output Resistance");

  // The Res3dinv boxes: the error frame and the electrode rounding follow their ticks.
  auto* include_errors = w.findChild<QCheckBox*>("Check_res3d_include_errors");
  include_errors->click();
  EXPECT_FALSE(w.findChild<QWidget*>("Frame_UBC")->isHidden());
  include_errors->click();
  EXPECT_TRUE(w.findChild<QWidget*>("Frame_UBC")->isHidden());
  auto* rounding = w.findChild<QLineEdit*>("Text_res3d_electrode_rounding");
  w.findChild<QCheckBox*>("Check_res3d_trapezoidal_mesh")->click();
  EXPECT_FALSE(rounding->isHidden());
  w.findChild<QCheckBox*>("Check_res3d_point_electrodes")->click();
  w.findChild<QCheckBox*>("Check_res3d_trapezoidal_mesh")->click();
  EXPECT_FALSE(rounding->isHidden());
  w.findChild<QCheckBox*>("Check_res3d_point_electrodes")->click();
  EXPECT_TRUE(rounding->isHidden());

  // "<<" of the X limits moves both by the X step.
  w.findChild<QLineEdit*>("Text_stepX")->setText("50");
  w.findChild<QLineEdit*>("Text_stepY")->setText("200");
  w.findChild<QLineEdit*>("Text_MinX")->setText("0");
  w.findChild<QLineEdit*>("Text_MaxX")->setText("500");
  w.findChild<QLineEdit*>("Text_MinY")->setText("0");
  w.findChild<QLineEdit*>("Text_MaxY")->setText("500");
  output_form_control<QPushButton>(w, "Command_left", 10)->click();
  EXPECT_EQ(w.findChild<QLineEdit*>("Text_MinX")->text().toStdString(), "-50.0");
  EXPECT_EQ(w.findChild<QLineEdit*>("Text_MaxX")->text().toStdString(), "450.0");

  QPushButton* dropdown = w.findChild<QPushButton*>("cmdDropDown");
  dropdown->click();
  EXPECT_FALSE(form->dipoleList()->isHidden());
  dropdown->click();
  EXPECT_TRUE(form->dipoleList()->isHidden());
}

TEST_F(OutputWindowFormTest, TheNullChiBoxAndTheRes2dinvParameterFile) {
  add_form_reading(1, "", -1);
  auto form = loaded_form();
  QWidget& w = *form;
  QComboBox* formats = form->formatList();
  for (const auto& [code, shown] : {std::pair{1, true}, std::pair{3, false}, std::pair{7, true}}) {
    formats->setCurrentIndex(code);
    emit formats->activated(code);
    EXPECT_EQ(!w.findChild<QCheckBox*>("Check_null_chi")->isHidden(), shown) << code;
  }
  QCheckBox* null_chi = w.findChild<QCheckBox*>("Check_null_chi");
  EXPECT_EQ(null_chi->text().toStdString(), "Use NULL chi factor");
  null_chi->setChecked(true);

  auto dialogs = std::make_shared<util::testing::ScriptedDialogs>();
  const auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer(path("std.ivp"));
  dialogs->answer(std::nullopt);
  w.findChild<QPushButton*>("Command_res2d_parameter_file")->click();
  QLineEdit* parameter_file = w.findChild<QLineEdit*>("Text_res2d_parameter_file");
  EXPECT_EQ(parameter_file->text().toStdString(), "std.ivp");
  EXPECT_EQ(form->window().edited_options().res2d_parameter_file, path("std.ivp"));
  // A double click on the box asks again; Cancel keeps the choice.
  QTest::mouseDClick(parameter_file, Qt::LeftButton);
  kestrine::desktop::install_file_dialogs(previous);
  EXPECT_EQ(dialogs->requests.size(), 2u);
  EXPECT_EQ(parameter_file->text().toStdString(), "std.ivp");
  // The choices reach the window's controls with the next handler.
  EXPECT_EQ(form->window().controls.output_errors.null_chi, 1);
}

TEST_F(OutputWindowFormTest, AResizeScalesTheControlsFromTheLoadsLayout) {
  add_form_reading(1, "", -1);
  qel::layout_store() = qel::LayoutStore{};
  auto form = loaded_form();
  form->resize(800, 600);
  form->show();
  QCoreApplication::processEvents();
  // The layout recorded now is what a resize scales from.
  form->resizer()->ResetControls();
  const QRect done = form->doneButton()->geometry();
  const QRect tabs = form->tabs()->geometry();
  form->resize(960, 600);  // 120% wide
  QCoreApplication::processEvents();
  auto near = [](const QRect& got, const QRect& want) {
    return std::abs(got.x() - want.x()) <= 1 && std::abs(got.y() - want.y()) <= 1 &&
           std::abs(got.width() - want.width()) <= 1 && std::abs(got.height() - want.height()) <= 1;
  };
  const auto wider = [](const QRect& r) {
    return QRect(qRound(r.x() * 1.2), r.y(), qRound(r.width() * 1.2), r.height());
  };
  EXPECT_TRUE(near(form->doneButton()->geometry(), wider(done)))
      << form->doneButton()->geometry().x() << "," << form->doneButton()->geometry().width();
  EXPECT_TRUE(near(form->tabs()->geometry(), wider(tabs)))
      << form->tabs()->geometry().x() << "," << form->tabs()->geometry().width();

  // A minimized window leaves its controls where they are.
  const QRect before = form->doneButton()->geometry();
  form->showMinimized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->isMinimized());
  form->resize(400, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->doneButton()->geometry(), before);
  qel::layout_store() = qel::LayoutStore{};
}

}  // namespace
}  // namespace orvex::export_qt
