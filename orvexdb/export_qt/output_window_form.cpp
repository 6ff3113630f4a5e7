#include "export_qt/output_window_form.h"

#include "export/output_writer_hooks.h"
#include "export_qt/mesh_editor_form.h"
#include "export_qt/scrolled_page.h"

#include "desktop/desktop.h"
#include "export_qt/ubc3d_panel_page.h"

#include "export/output_writer_table.h"
#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/ubc3d/definition/inversion_definition_reader.h"
#include "export/twod/res2d/res2d_window_members.h"
#include "export/window/output_data_command.h"
#include "export/window/output_tree_ticks.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_drawing.h"

#include "qeldir/folder_lister.h"
#include "qelsize/control_resizer.h"
#include "qeltree/vb_tree_view.h"
#include "desktop_qt/qt_desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace orvex::export_qt {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Runs the action on a double click of the widget it watches.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(std::function<void()> action, QObject* parent)
      : QObject(parent), action_(std::move(action)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      action_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

void show_list(QComboBox* box, const output::ListControl& list) {
  box->clear();
  for (const output::ListItem& item : list.items) box->addItem(q(item.text), item.data);
  box->setCurrentIndex(list.index);
}

QLineEdit* labelled_box(QFormLayout* form, const char* label) {
  auto* box = new QLineEdit;
  form->addRow(label, box);
  return box;
}

QComboBox* labelled_list(QFormLayout* form, const char* label) {
  auto* box = new QComboBox;
  form->addRow(label, box);
  return box;
}

// A box named as the window names it, with an element index for a control array.
QLineEdit* named_box(QFormLayout* form, const char* label, const char* name, const char* text,
                     int index = -1) {
  QLineEdit* box = labelled_box(form, label);
  box->setObjectName(name);
  if (index >= 0) box->setProperty("Index", index);
  box->setText(text);
  return box;
}

QCheckBox* named_check(QFormLayout* form, const char* caption, const char* name) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  form->addRow(box);
  return box;
}

QGroupBox* named_frame(const char* caption, const char* name, int index = -1) {
  auto* frame = new QGroupBox(caption);
  frame->setObjectName(name);
  if (index >= 0) frame->setProperty("Index", index);
  return frame;
}

// The resizer keeps one record per name and element index: widgets that share a name
// (Qt's own parts, unnamed labels) are numbered so that each keeps its own place.
void number_alike_widgets(QWidget& window) {
  std::map<QString, int> seen;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (!w->property("Index").isValid()) w->setProperty("Index", seen[w->objectName()]++);
}

// The window's own roots: "/" and the mounted media.
std::vector<std::string> file_system_roots() {
  std::vector<std::string> roots;
  for (const qel::FolderRoot& root : qel::FileSystemLister().roots()) roots.push_back(root.path);
  if (roots.empty()) roots.push_back("/");
  return roots;
}

}  // namespace

namespace {

// The window's own site map unless the caller gives another drawing.
output::OutputWindowServices with_site_map(output::OutputWindowServices services,
                                           std::function<void()> draw) {
  if (!services.draw_site_map) services.draw_site_map = std::move(draw);
  if (!services.folder_roots) services.folder_roots = file_system_roots;
  return services;
}

}  // namespace

OutputWindowForm::OutputWindowForm(const processing::NodeTree* main_tree,
                                   output::OutputWindowServices services, QWidget* parent)
    : QDialog(parent),
      window_(std::make_unique<output::OutputWindow>(
          with_site_map(std::move(services), [this] { draw_site_map(); }))),
      main_tree_(main_tree),
      site_image_(360, 360, QImage::Format_RGB32) {
  setObjectName("Form_output");
  setWindowTitle("IP Data output");
  // The UBC 3-D export shapes its mesh in the editor, over this window.
  output::output_writer_hooks().show_mesh_editor = [this] {
    MeshEditorForm editor(this);
    editor.exec();
  };
  auto* top = new QVBoxLayout(this);
  build_file_menu(top);

  auto* format_row = new QHBoxLayout;
  format_row->addWidget(new QLabel("Format"));
  format_ = new QComboBox;
  format_->setObjectName("Combo_output_format");
  for (const output::FormatListItem& item : output::output_format_list(window_->writers()))
    format_->addItem(q(item.text), output::code_number(item.code));
  format_->setCurrentIndex(-1);
  format_row->addWidget(format_, 1);
  top->addLayout(format_row);

  tabs_ = new QTabWidget;
  tabs_->setObjectName("Tab_output");
  top->addWidget(tabs_, 1);

  // Tab 0: output location, window set, errors and the UBC 2-D boxes.
  auto* location = new QWidget;
  auto* location_form = new QFormLayout(location);
  drive_ = new QComboBox;
  drive_->setObjectName("Drive_LAS");
  drive_->setToolTip("Drive on which to write the data");
  folders_model_ = new QFileSystemModel(this);
  kestrine::desktop::keep_database_side_files_closed(*folders_model_);
  folders_model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folder_ = new QTreeView;
  folder_->setObjectName("Dir_LAS");
  folder_->setToolTip("Directory in which to write the data");
  folder_->setModel(folders_model_);
  for (int c = 1; c < folders_model_->columnCount(); ++c) folder_->hideColumn(c);
  folder_->setHeaderHidden(true);
  folder_->viewport()->installEventFilter(this);
  auto* location_box = new QVBoxLayout;
  location_box->addWidget(drive_);
  location_box->addWidget(folder_);
  auto* location_label = new QLabel("Output Location");
  location_label->setObjectName("Label_location");
  location_form->addRow(location_label, location_box);
  using Command = output::OutputCommandControls;
  command_box(location_form, "Directory Name", "Text_directory_name", &Command::directory_name)
      ->setToolTip(
          "Name of directory in which to create the inversion (if blank, the inversion files "
          "will be created in the directory specified below)");
  command_check(location_form, "Output copy of database", "Check_output_copy_of_database",
                &Command::output_copy_of_database);
  command_check(location_form, "Use old Brask/UBC 3D output routines", "Check_use_old_versions",
                &Command::use_old_versions)
      ->setVisible(false);
  time_windows_ = labelled_list(location_form, "Time Windows");
  time_windows_->setObjectName("Combo_time_windows");
  mx_start_ = labelled_box(location_form, "Mx Start (ms)");
  mx_end_ = labelled_box(location_form, "Mx End (ms)");
  auto* errors = new QGroupBox("Inversion Errors");
  errors->setObjectName("Frame_UBC");
  auto* errors_form = new QFormLayout(errors);
  error_from_voltage_ = new QRadioButton("Use voltage to define error");
  error_from_resistivity_ = new QRadioButton("Use resistivity to define error");
  errors_form->addRow(error_from_voltage_);
  errors_form->addRow(error_from_resistivity_);
  res_percent_ = labelled_box(errors_form, "Resistivity % error");
  res_floor_ = labelled_box(errors_form, "Resistivity error floor");
  vp_percent_ = labelled_box(errors_form, "Voltage % error");
  vp_floor_ = labelled_box(errors_form, "Voltage error floor (mV)");
  mx_percent_ = labelled_box(errors_form, "IP % error");
  mx_floor_ = labelled_box(errors_form, "IP error floor");
  ignore_db_errors_ = new QCheckBox("Ignore error columns in database");
  swap_electrodes_ = new QCheckBox("Swap Tx/Rx electrodes");
  swap_electrodes_->setObjectName("Check_UBC_swap_electrodes");
  null_chi_ = new QCheckBox("Use NULL chi factor");
  null_chi_->setObjectName("Check_null_chi");
  distance_weight_ = new QCheckBox("Weight IP error using distance");
  errors_form->addRow(ignore_db_errors_);
  errors_form->addRow(swap_electrodes_);
  errors_form->addRow(null_chi_);
  errors_form->addRow(distance_weight_);
  ip_weight_ = labelled_box(errors_form, "% scale");
  ip_radius_ = labelled_box(errors_form, "Radius");
  // Shown by no handler, as the window has them.
  for (QWidget* w : {static_cast<QWidget*>(distance_weight_), static_cast<QWidget*>(ip_weight_),
                     static_cast<QWidget*>(ip_radius_)}) {
    w->setVisible(false);
    if (QWidget* label = errors_form->labelForField(w)) label->setVisible(false);
  }
  QLineEdit* cell_split =
      command_box(errors_form, "Cell split", "Text_cell_split", &Command::cell_split);
  cell_split->setVisible(false);
  if (QWidget* label = errors_form->labelForField(cell_split)) label->setVisible(false);
  location_form->addRow(errors);
  build_inversion_frames(location_form);
  // The 2-D resistivity and conductivity boxes keep each other reciprocal.
  const std::pair<QLineEdit*, const char*> model_boxes[] = {{res_ini_, "Text_ubc_res_ini"},
                                                            {res_ini_con_, "Text_ubc_res_ini_con"},
                                                            {res_ref_, "Text_ubc_res_ref"},
                                                            {res_ref_con_, "Text_ubc_res_ref_con"}};
  for (const auto& [box, name] : model_boxes)
    connect(box, &QLineEdit::textEdited, this, [this, name = name] {
      if (showing_) return;
      take_controls();
      window_->ubc2d_model_change(name);
      show_controls();
    });
  tabs_->addTab(scrolled_page(location), "Output File Location");

  // Tab 1: the selection lists and the survey tree.
  auto* selection = new QWidget;
  auto* selection_row = new QHBoxLayout(selection);
  auto* selection_form = new QFormLayout;
  line_ = labelled_list(selection_form, "Line Number");
  data_type_ = labelled_list(selection_form, "Data Type");
  array_type_ = labelled_list(selection_form, "Array Type");
  data_sense_label_ = new QLabel("Data Sense");
  data_sense_ = new QComboBox;
  selection_form->addRow(data_sense_label_, data_sense_);
  output_data_ = labelled_list(selection_form, "Output Data");
  coordinates_ = labelled_list(selection_form, "Coordinates");
  output_time_windows_ = labelled_list(selection_form, "Time Windows");
  component_ = labelled_list(selection_form, "Componemt");
  dipole_selections_ = new QLabel("All Dipoles");
  dipole_selections_->setObjectName("lblSelections");
  dropdown_ = new QPushButton("v");
  dropdown_->setObjectName("cmdDropDown");
  auto* dipole_row = new QHBoxLayout;
  dipole_row->addWidget(dipole_selections_, 1);
  dipole_row->addWidget(dropdown_);
  selection_form->addRow("Rx dipole", dipole_row);
  dipoles_ = new DropDownList;
  dipoles_->setObjectName("List_Dipoles");
  dipoles_->setSelectionMode(QAbstractItemView::MultiSelection);
  dipoles_->setVisible(false);
  selection_form->addRow(dipoles_);
  command_box(selection_form, "Min N-level", "Text_minimum_Nlevel", &Command::minimum_nlevel);
  command_box(selection_form, "Max N-level", "Text_maximum_Nlevel", &Command::maximum_nlevel);
  command_box(selection_form, "Min pseudodepth", "Text_minimum_pseudodepth",
              &Command::minimum_pseudodepth);
  command_box(selection_form, "Max pseudodepth", "Text_maximum_pseudodepth",
              &Command::maximum_pseudodepth);
  command_box(selection_form, "Round X coordinate mesh to", "Text_coordinate_rounding_x",
              &Command::coordinate_rounding_x);
  command_box(selection_form, "Round Y coordinate mesh to", "Text_coordinate_rounding_y",
              &Command::coordinate_rounding_y);
  command_box(selection_form, "Round elevation mesh to nearest", "Text_elevation_rounding",
              &Command::elevation_rounding);
  move_electrodes_ = labelled_list(selection_form, "Move Electrodes");
  move_electrodes_->setObjectName("Combo_move_electrodes");
  struct SelectionCheck {
    const char* caption;
    const char* name;
    int32_t Command::*field;
    bool hidden;
  };
  const SelectionCheck selection_checks[] = {
      {"Output average", "Check_output_average", &Command::output_average, false},
      {"Only output positive Mx", "Check_positive_Mx", &Command::positive_mx, false},
      {"Use elevation data", "Check_use_elevations", &Command::use_elevations, false},
      {"Output each line separately", "Check_output_separate_line", &Command::output_separate_line,
       true},
      {"Create in folder", "Check_output_line_to_directory", &Command::output_line_to_directory,
       true},
      {"Output merged CR data", "Check_output_merged_CR_data", &Command::output_merged_cr_data,
       true},
      {"Use sub-surface electrode depths", "Check_use_downhole_electrodes",
       &Command::use_downhole_electrodes, true},
      {"Combine reciprocals", "Check_combine_reciprocals", &Command::combine_reciprocals, true},
      {"Output fundamental frequency CR data", "Check_output_fundamental_CR_data",
       &Command::output_fundamental_cr_data, true},
      {"Output Flag Values", "Check_Output_Flag_Values", &Command::output_flag_values, true},
      {"Set up crosshole inversion", "Check_crosshole_inversion", &Command::crosshole_inversion,
       true},
      {"Output Inversion results", "Check_output_inversion_results",
       &Command::output_inversion_results, true},
      {"Apply Data Mask", "Check_apply_data_mask", &Command::apply_data_mask, false},
      {"Ignore Fixed Electrode coords", "Check_ignore_fixed_electrode",
       &Command::ignore_fixed_electrode, false},
      {"Ignore Data Use Flags", "Check_ignore_data_flags", &Command::ignore_data_flags, false},
      {"Output Secondary Voltages", "Check_output_secondary", &Command::output_secondary, false},
      {"Output EM Corrected data", "Check_output_EMC", &Command::output_emc, false},
  };
  for (const SelectionCheck& check : selection_checks)
    command_check(selection_form, check.caption, check.name, check.field)
        ->setVisible(!check.hidden);
  fix_vp_sign_ =
      named_check(selection_form, "Use geometric factor for Vp sign", "Check_fix_Vp_sign");
  selection_row->addLayout(selection_form, 1);
  tree_ = new qel::VBTreeView;
  selection_row->addWidget(tree_, 1);
  tabs_->addTab(scrolled_page(selection), "Data Selection");
  tabs_->addTab(scrolled_page(area_page()), "Area Selection");
  tabs_->addTab(ubc3d_page(), "UBC DCIP3D Options");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("Number output"));
  num_output_ = new QLineEdit;
  buttons->addWidget(num_output_);
  buttons->addStretch(1);
  output_ = new QPushButton("Output Data");
  output_->setObjectName("Command_output_IP_data");
  done_ = new QPushButton("Done");
  done_->setObjectName("Command_done_save_LAS");
  buttons->addWidget(output_);
  buttons->addWidget(done_);
  top->addLayout(buttons);

  output::OutputWindowControls& c = window_->controls;
  const std::pair<QComboBox*, output::ListControl*> lists[] = {
      {line_, &c.line_number},
      {data_type_, &c.data_type},
      {array_type_, &c.array_type},
      {data_sense_, &c.data_sense},
      {output_data_, &c.output_data},
      {coordinates_, &c.output_coordinates},
      {output_time_windows_, &c.output_time_windows},
      {component_, &c.component},
      {time_windows_, &c.time_windows},
      {ubc2d_version_, &c.ubc2d_version},
      {drive_, &c.output_drive}};
  for (const auto& [box, list] : lists)
    connect(box, &QComboBox::activated, this,
            [this, box = box, list = list] { list_chosen(box, *list); });
  using Window = output::OutputWindow;
  const std::pair<QComboBox*, void (Window::*)()> handled_lists[] = {
      {format_, &Window::output_format_click},
      {line_, &Window::line_number_click},
      {data_type_, &Window::data_type_click}};
  for (const auto& [box, handler] : handled_lists)
    connect(box, &QComboBox::activated, this,
            [this, handler = handler] { run_handler([&] { (window_.get()->*handler)(); }); });
  const std::pair<const char*, void (Window::*)()> res3d_boxes[] = {
      {"Check_res3d_include_errors", &Window::res3d_include_errors_click},
      {"Check_res3d_point_electrodes", &Window::res3d_point_electrodes_click},
      {"Check_res3d_trapezoidal_mesh", &Window::res3d_trapezoidal_mesh_click}};
  for (const auto& [name, handler] : res3d_boxes)
    if (auto* box = findChild<QCheckBox*>(name))
      connect(box, &QCheckBox::clicked, this,
              [this, handler = handler] { run_handler([&] { (window_.get()->*handler)(); }); });
  for (const char* name : {"Check_output_average", "Check_output_inversion_results"})
    if (auto* box = findChild<QCheckBox*>(name))
      connect(box, &QCheckBox::clicked, this,
              [this] { run_handler([&] { window_->output_flag_values_click(); }); });
  for (QRadioButton* option : {error_from_voltage_, error_from_resistivity_})
    connect(option, &QRadioButton::clicked, this,
            [this] { run_handler([&] { window_->error_method_click(); }); });
  connect(dropdown_, &QPushButton::clicked, this, [this] {
    run_handler([&] { window_->dropdown_click(); });
    if (dipoles_->isVisible()) dipoles_->setFocus();
  });
  connect(dipoles_, &QListWidget::itemClicked, this,
          [this] { run_handler([&] { window_->dipole_list_click(); }); });
  dipoles_->focus_lost = [this] { run_handler([&] { window_->dipole_list_lost_focus(); }); };
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    if (!showing_) {
      const int previous = previous_tab_;
      run_handler([&] { window_->output_tab_click(previous); });
    }
    previous_tab_ = tabs_->currentIndex();
  });
  connect(tree_, &qel::VBTreeView::NodeCheck, this, [this](int node) {
    output::TickableNodeTreeOf<qel::VBTreeView> ticks(*tree_);
    output::node_ticked(ticks, node);
  });
  connect(tree_, &qel::VBTreeView::MouseUp, this,
          [this] { run_handler([&] { window_->tree_mouse_up(); }); });
  site_tree_ = std::make_unique<processing::NodeTreeOf<qel::VBTreeView>>(*tree_);
  site_canvas_ = std::make_unique<processing::ImageCanvas>(site_image_);
  window_->site_map = {site_tree_.get(), site_canvas_.get()};
  connect(output_, &QPushButton::clicked, this, [this] { output_data_pressed(); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  // The folder shown as current is the one chosen, however it became current: a click, the
  // arrow keys or a typed name.
  connect(folder_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (showing_folder_ || !current.isValid()) return;
            folder_moved_ = true;
            choose_folder(current);
          });
  connect(folder_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) choose_folder(index);
  });
  // The folders above the chosen one are read in the background: the list shows the
  // chosen folder once they are in, until the user moves through the list.
  connect(folders_model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QString chosen = folders_model_->filePath(folder_->currentIndex());
    if (!folder_moved_ && (chosen == loaded || chosen.startsWith(loaded))) reveal_folder();
  });
  connect(folder_->verticalScrollBar(), &QScrollBar::sliderPressed, this,
          [this] { folder_moved_ = true; });
  // It works unseen: shown, its icon would lie over the menu bar.
  resizer_ = new qel::ControlResizer(this);
  resizer_->setObjectName("qzControlReSizer");
  resizer_->hide();
  show_controls();
}

void OutputWindowForm::build_file_menu(QVBoxLayout* top) {
  auto* bar = new QMenuBar;
  QMenu* file = bar->addMenu("File");
  file->setObjectName("menu_file");
  QAction* save = file->addAction("Save");
  save->setObjectName("menu_file_save");
  connect(save, &QAction::triggered, this, [this] {
    take_controls();
    output::menu_file_save_click(*window_);
    show_controls();
  });
  QMenu* read = file->addMenu("Read");
  read->setObjectName("menu_read");
  const char* entries[] = {"All Defintions",    "Resistivity only",   "IP sensitivity only",
                           "IP inversion only", "General Defintions", "Coordinate Transform"};
  for (int16_t i = 0; i < 6; ++i) {
    QAction* entry = read->addAction(entries[i]);
    entry->setObjectName("menu_read_file");
    entry->setProperty("Index", i);
    connect(entry, &QAction::triggered, this, [this, i] {
      take_controls();
      output::menu_read_file_click(*window_, i);
      show_controls();
    });
  }
  top->setMenuBar(bar);
}

void OutputWindowForm::build_inversion_frames(QFormLayout* location_form) {
  auto* mesh = named_frame("Mesh definitions", "Frame_dcinv2d");
  auto* mesh_form = new QFormLayout(mesh);
  lateral_padding_ = labelled_box(mesh_form, "Lateral mesh padding");
  lateral_padding_->setObjectName("Text_UBC_lateral_padding");
  ubc2d_version_ = labelled_list(mesh_form, "DAVO2Z Version");
  ubc2d_version_->setObjectName("Combo_UBC_2D_version");
  using Command = output::OutputCommandControls;
  command_box(mesh_form, "Number of cells per dipole", "Text_num_cells", &Command::num_cells);
  depth_padding_ = labelled_box(mesh_form, "Depth mesh padding");
  depth_padding_->setObjectName("Text_UBC_depth_padding");
  auto* depth_row = new QHBoxLayout;
  for (size_t i = 0; i < depth_mesh_.size(); ++i) {
    depth_row->addWidget(depth_mesh_[i] = new QLineEdit);
    depth_mesh_[i]->setObjectName("Text_UBC_depth_mesh");
    depth_mesh_[i]->setProperty("Index", static_cast<int>(i));
  }
  mesh_form->addRow("Depth mesh", depth_row);

  auto* initial = named_frame("Initial Model", "Frame_ini_model", 1);
  auto* initial_form = new QFormLayout(initial);
  res_ini_ = named_box(initial_form, "Resistivity", "Text_ubc_res_ini", "100", 1);
  res_ini_con_ = named_box(initial_form, "Conductivity", "Text_ubc_res_ini_con", "0.01", 1);
  chg_ini_ = named_box(initial_form, "Chargeability", "Text_ubc_chg_ini", "1.00", 1);
  auto* reference = named_frame("Reference Model", "Frame_reference", 1);
  auto* reference_form = new QFormLayout(reference);
  res_ref_ = named_box(reference_form, "Resistivity", "Text_ubc_res_ref", "100", 1);
  res_ref_con_ = named_box(reference_form, "Conductivity", "Text_ubc_res_ref_con", "0.01", 1);
  chg_ref_ = named_box(reference_form, "Chargeability", "Text_ubc_chg_ref", "NULL", 1);

  auto* lateral = named_frame("Lateral Weighting", "Frame_Lateral_Weighting");
  auto* lateral_form = new QFormLayout(lateral);
  ubc_weighting_ =
      named_check(lateral_form, "Create lateral weighting files", "Check_UBC_weighting");
  weighting_[0] = named_box(lateral_form, "Res", "Text_UBC_weighting", "4,4,2,1", 0);
  weighting_[1] = named_box(lateral_form, "IP", "Text_UBC_weighting", "4,4,2,1", 1);

  auto* res2d = named_frame("Res2dinv options", "Frame_res2d");
  auto* res2d_form = new QFormLayout(res2d);
  command_check(res2d_form, "Create batch file", "Check_create_res2d_batch_file",
                &Command::create_res2d_batch_file);
  auto* parameter_row = new QHBoxLayout;
  auto* parameter_file = new QLineEdit;
  parameter_file->setObjectName("Text_res2d_parameter_file");
  command_boxes_.emplace_back(parameter_file, &Command::res2d_parameter_file);
  auto* browse = new QPushButton("...");
  browse->setObjectName("Command_res2d_parameter_file");
  parameter_row->addWidget(parameter_file, 1);
  parameter_row->addWidget(browse);
  res2d_form->addRow("Inversion parameter file", parameter_row);
  const auto choose_parameter_file = [this] {
    run_handler([this] { output::choose_res2d_parameter_file(*window_); });
  };
  connect(browse, &QPushButton::clicked, this, choose_parameter_file);
  parameter_file->installEventFilter(new DoubleClickFilter(choose_parameter_file, parameter_file));

  auto* res3d = named_frame("RES3DINV parameters", "Frame_res3d");
  auto* res3d_form = new QFormLayout(res3d);
  command_box(res3d_form, "Padding cells X", "Text_num_pad_X", &Command::num_pad_x);
  command_box(res3d_form, "Padding cells Y", "Text_num_pad_Y", &Command::num_pad_y);
  command_box(res3d_form, "Padding X", "Text_res3d_padding_x", &Command::res3d_padding_x);
  command_box(res3d_form, "Padding Y", "Text_res3d_padding_y", &Command::res3d_padding_y);
  command_box(res3d_form, "Maximum cell X", "Text_max_cell_X", &Command::max_cell_x);
  command_box(res3d_form, "Maximum cell Y", "Text_max_cell_Y", &Command::max_cell_y);
  QLineEdit* rounding =
      command_box(res3d_form, "Electrode rounding", "Text_res3d_electrode_rounding",
                  &Command::res3d_electrode_rounding);
  rounding->setVisible(false);
  if (QWidget* label = res3d_form->labelForField(rounding)) label->setVisible(false);
  const std::tuple<const char*, const char*, int32_t Command::*> checks[] = {
      {"Include Null IP values in output file", "Check_res3d_include_null_ip",
       &Command::res3d_include_null_ip},
      {"Include Inversion Errors", "Check_res3d_include_errors", &Command::res3d_include_errors},
      {"Exclude C2 from mesh", "Check_res3d_exclude_c2", &Command::res3d_exclude_c2},
      {"Output Vector Data", "Check_res3d_vector_data", &Command::res3d_vector_data},
      {"Output Point Electrode Coordinates", "Check_res3d_point_electrodes",
       &Command::res3d_point_electrodes},
      {"Swap X/Y coordinates", "Check_res3d_swap_xy", &Command::res3d_swap_coords},
      {"Build Uniform Mesh", "Check_res3d_uniform_mesh", &Command::res3d_uniform_mesh},
      {"Build trapezoidal mesh", "Check_res3d_trapezoidal_mesh", &Command::res3d_trapezoidal_mesh}};
  for (const auto& [caption, name, field] : checks) command_check(res3d_form, caption, name, field);

  // Shown by format when the format handlers are there; hidden until then.
  for (QGroupBox* frame : {mesh, initial, reference, lateral, res2d, res3d}) {
    location_form->addRow(frame);
    frame->setVisible(false);
  }
}

QWidget* OutputWindowForm::ubc3d_page() {
  auto* page = new QWidget;
  auto* page_layout = new QVBoxLayout(page);
  ubc3d_tabs_ = new Ubc3dPanelPage(window_->ubc3d_panel);
  page_layout->addWidget(ubc3d_tabs_);
  return page;
}

void OutputWindowForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isMinimized() || !loaded_) return;
  resizer_->ResizeControls();
  // The frame of the window scales; the pages' rows, which the format shows and hides
  // after the load, take their places by the pages' layouts and scroll where needed.
  replace_contents(*tabs_);
}

void OutputWindowForm::fit_to_screen() {
  const kestrine::desktop::ScreenInfo info = kestrine::desktop::current_screen().info();
  // The title bar and the frame lie outside the window's own area.
  QSize room(info.width - 2 * info.frame_width,
             info.height - info.caption_height - 2 * info.frame_height);
  if (const QScreen* shown_on = screen())
    room = room.boundedTo(shown_on->availableGeometry().size() -
                          QSize(0, info.caption_height + 2 * info.frame_height));
  resize(sizeHint().boundedTo(room));
}

OutputWindowForm::~OutputWindowForm() { output::output_writer_hooks().show_mesh_editor = nullptr; }

void OutputWindowForm::load() {
  // The layout at the load is what later resizes scale from; from then on the resizer,
  // not the window's layout, places the window's own controls.
  if (!loaded_) {
    number_alike_widgets(*this);
    fit_to_screen();
    layout()->activate();
    resizer_->ResetControls();
    layout()->setEnabled(false);
    loaded_ = true;
  }
  tree_->setCheckBoxes(true);
  QFont bold = tree_->Font();
  bold.setBold(true);
  tree_->setFont(bold);
  output::HostedOutputTree<qel::VBTreeView> hosted(*tree_);
  window_->load(hosted, main_tree_);
  show_controls();
}

void OutputWindowForm::draw_site_map() {
  window_->redraw_site_map();
  site_picture_->setPixmap(QPixmap::fromImage(site_image_));
}

void OutputWindowForm::list_chosen(QComboBox* box, output::ListControl& list) {
  if (showing_) return;
  take_controls();
  window_->select(list, box->currentIndex());
  show_controls();
}

QLineEdit* OutputWindowForm::command_box(QFormLayout* form, const char* label, const char* name,
                                         std::string output::OutputCommandControls::*field) {
  QLineEdit* box = labelled_box(form, label);
  box->setObjectName(name);
  command_boxes_.emplace_back(box, field);
  return box;
}

QCheckBox* OutputWindowForm::command_check(QFormLayout* form, const char* caption, const char* name,
                                           int32_t output::OutputCommandControls::*field) {
  QCheckBox* box = named_check(form, caption, name);
  command_checks_.emplace_back(box, field);
  return box;
}

void OutputWindowForm::output_data_pressed() {
  take_controls();
  output::output_data_command(*window_);
  show_controls();
}

void OutputWindowForm::show_controls() {
  showing_ = true;
  const output::OutputWindowControls& c = window_->controls;
  show_list(line_, c.line_number);
  show_list(data_type_, c.data_type);
  show_list(array_type_, c.array_type);
  show_list(data_sense_, c.data_sense);
  show_list(output_data_, c.output_data);
  show_list(coordinates_, c.output_coordinates);
  show_list(output_time_windows_, c.output_time_windows);
  show_list(component_, c.component);
  show_list(time_windows_, c.time_windows);
  show_list(ubc2d_version_, c.ubc2d_version);
  data_sense_label_->setText(q(c.data_sense_label));
  dipole_selections_->setText(q(c.dipole_selections));
  dipoles_->clear();
  for (const output::ListItem& item : c.dipoles.items) dipoles_->addItem(q(item.text));
  for (int i = 0; i < dipoles_->count(); ++i)
    dipoles_->item(i)->setSelected(static_cast<size_t>(i) < c.dipole_chosen.size() &&
                                   c.dipole_chosen[static_cast<size_t>(i)]);
  dipoles_->setVisible(c.dipole_list_visible);
  show_list(drive_, c.output_drive);
  ubc3d_tabs_->show_state();
  ubc3d_tabs_->setCurrentIndex(c.ubc3d_tab);
  show_folder(c.output_drive.text(), c.output_folder);
  mx_start_->setText(q(c.mx_start));
  mx_end_->setText(q(c.mx_end));
  num_output_->setText(q(c.num_output));
  error_from_resistivity_->setChecked(c.errors.resistivity_chosen);
  error_from_voltage_->setChecked(!c.errors.resistivity_chosen);
  res_percent_->setText(q(c.errors.res_percent));
  res_floor_->setText(q(c.errors.res_floor));
  vp_percent_->setText(q(c.errors.vp_percent));
  vp_floor_->setText(q(c.errors.vp_floor));
  mx_percent_->setText(q(c.errors.mx_percent));
  mx_floor_->setText(q(c.errors.mx_floor));
  ignore_db_errors_->setChecked(c.output_errors.ignore_database_errors != 0);
  swap_electrodes_->setChecked(c.output_errors.swap_electrodes != 0);
  null_chi_->setChecked(c.output_errors.null_chi != 0);
  distance_weight_->setChecked(c.output_errors.ip_distance_weight != 0);
  ip_weight_->setText(q(c.output_errors.distance_weight));
  ip_radius_->setText(q(c.output_errors.distance_radius));
  depth_padding_->setText(q(c.depth_padding));
  lateral_padding_->setText(q(c.lateral_padding));
  for (size_t i = 0; i < depth_mesh_.size(); ++i) depth_mesh_[i]->setText(q(c.depth_mesh[i]));
  ubc_weighting_->setChecked(c.ubc_weighting == 1);
  for (size_t i = 0; i < weighting_.size(); ++i) weighting_[i]->setText(q(c.weighting[i]));
  res_ini_->setText(q(c.res_ini));
  res_ini_con_->setText(q(c.res_ini_con));
  res_ref_con_->setText(q(c.res_ref_con));
  res_ref_->setText(q(c.res_ref));
  chg_ini_->setText(q(c.chg_ini));
  chg_ref_->setText(q(c.chg_ref));
  format_->setCurrentIndex(c.command.output_format.index);
  show_list(move_electrodes_, c.command.move_electrodes);
  for (const auto& [box, field] : command_boxes_) box->setText(q(c.command.*field));
  for (const auto& [box, field] : command_checks_) box->setChecked(c.command.*field == 1);
  fix_vp_sign_->setChecked(c.output_errors.fix_vp_sign == 1);
  tabs_->setCurrentIndex(c.output_tab);
  previous_tab_ = c.output_tab;
  show_area();
  showing_ = false;
}

void OutputWindowForm::take_controls() {
  output::OutputWindowControls& c = window_->controls;
  auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
  c.mx_start = text(mx_start_);
  c.mx_end = text(mx_end_);
  c.errors.resistivity_chosen = error_from_resistivity_->isChecked();
  c.errors.res_percent = text(res_percent_);
  c.errors.res_floor = text(res_floor_);
  c.errors.vp_percent = text(vp_percent_);
  c.errors.vp_floor = text(vp_floor_);
  c.errors.mx_percent = text(mx_percent_);
  c.errors.mx_floor = text(mx_floor_);
  c.output_errors.ignore_database_errors = ignore_db_errors_->isChecked() ? 1 : 0;
  c.output_errors.swap_electrodes = swap_electrodes_->isChecked() ? 1 : 0;
  c.output_errors.null_chi = null_chi_->isChecked() ? 1 : 0;
  c.output_errors.ip_distance_weight = distance_weight_->isChecked() ? 1 : 0;
  c.output_errors.distance_weight = text(ip_weight_);
  c.output_errors.distance_radius = text(ip_radius_);
  c.depth_padding = text(depth_padding_);
  c.lateral_padding = text(lateral_padding_);
  for (size_t i = 0; i < depth_mesh_.size(); ++i) c.depth_mesh[i] = text(depth_mesh_[i]);
  c.ubc_weighting = ubc_weighting_->isChecked() ? 1 : 0;
  for (size_t i = 0; i < weighting_.size(); ++i) c.weighting[i] = text(weighting_[i]);
  c.res_ini = text(res_ini_);
  c.res_ini_con = text(res_ini_con_);
  c.res_ref_con = text(res_ref_con_);
  c.res_ref = text(res_ref_);
  c.chg_ini = text(chg_ini_);
  c.chg_ref = text(chg_ref_);
  c.command.output_format.index = format_->currentIndex();
  c.command.move_electrodes.index = move_electrodes_->currentIndex();
  for (const auto& [box, field] : command_boxes_) c.command.*field = text(box);
  for (const auto& [box, field] : command_checks_) c.command.*field = box->isChecked() ? 1 : 0;
  c.output_errors.fix_vp_sign = fix_vp_sign_->isChecked() ? 1 : 0;
  c.output_tab = tabs_->currentIndex();
  c.dipole_chosen.assign(static_cast<size_t>(dipoles_->count()), false);
  for (int i = 0; i < dipoles_->count(); ++i)
    c.dipole_chosen[static_cast<size_t>(i)] = dipoles_->item(i)->isSelected();
  take_area();
  c.ubc3d_tab = ubc3d_tabs_->currentIndex();
}

// A press in the folder list stops the list being brought back to the chosen folder as the
// folders above it come in: the rows must not move under the pointer.
bool OutputWindowForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == folder_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    folder_moved_ = true;
  return QDialog::eventFilter(watched, event);
}

void OutputWindowForm::choose_folder(const QModelIndex& index) {
  std::string folder = folders_model_->filePath(index).toStdString();
  if (folder.empty() || folder.back() != '/') folder += '/';
  window_->choose_output_folder(folder);
}

void OutputWindowForm::show_folder(const std::string& root, const std::string& folder) {
  if (root.empty()) return;
  // What the controls hold is shown, not chosen again.
  const QScopedValueRollback<bool> showing(showing_folder_, true);
  if (folders_model_->rootPath() != q(root))
    folder_->setRootIndex(folders_model_->setRootPath(q(root)));
  const QModelIndex at = folders_model_->index(q(folder));
  if (!at.isValid() || at == folder_->currentIndex()) return;
  folder_->setCurrentIndex(at);
  reveal_folder();
}

void OutputWindowForm::reveal_folder() {
  const QModelIndex at = folder_->currentIndex();
  if (!at.isValid()) return;
  for (QModelIndex up = at.parent(); up.isValid(); up = up.parent()) folder_->expand(up);
  folder_->scrollTo(at, QAbstractItemView::PositionAtCenter);
}

std::string OutputWindowForm::shownFolder() const {
  return folders_model_->filePath(folder_->currentIndex()).toStdString();
}

std::string OutputWindowForm::shownRoot() const { return folders_model_->rootPath().toStdString(); }

void show_output_window(QWidget* main_window, const processing::NodeTree* main_tree) {
  OutputWindowForm form(main_tree, {}, main_window);
  form.load();
  form.exec();
}

}  // namespace orvex::export_qt
