#include "export_qt/output_window_form.h"

#include "export/output_writer_table.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_drawing.h"

#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace orvex::export_qt {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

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

}  // namespace

namespace {

// The window's own site map unless the caller gives another drawing.
output::OutputWindowServices with_site_map(output::OutputWindowServices services,
                                           std::function<void()> draw) {
  if (!services.draw_site_map) services.draw_site_map = std::move(draw);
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
  auto* top = new QVBoxLayout(this);

  auto* format_row = new QHBoxLayout;
  format_row->addWidget(new QLabel("Format"));
  format_ = new QComboBox;
  format_->setObjectName("Combo_output_format");
  for (const output::FormatListItem& item : output::output_format_list())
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
  folder_ = labelled_box(location_form, "Output Location");
  time_windows_ = labelled_list(location_form, "Time Windows");
  time_windows_->setObjectName("Combo_time_windows");
  mx_start_ = labelled_box(location_form, "Mx Start (ms)");
  mx_end_ = labelled_box(location_form, "Mx End (ms)");
  auto* errors = new QGroupBox("Inversion Errors");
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
  distance_weight_ = new QCheckBox("Weight IP error using distance");
  errors_form->addRow(ignore_db_errors_);
  errors_form->addRow(swap_electrodes_);
  errors_form->addRow(distance_weight_);
  ip_weight_ = labelled_box(errors_form, "% scale");
  ip_radius_ = labelled_box(errors_form, "Radius");
  // Shown by no handler, as the window has them.
  for (QWidget* w : {static_cast<QWidget*>(distance_weight_), static_cast<QWidget*>(ip_weight_),
                     static_cast<QWidget*>(ip_radius_)}) {
    w->setVisible(false);
    if (QWidget* label = errors_form->labelForField(w)) label->setVisible(false);
  }
  location_form->addRow(errors);
  auto* mesh = new QGroupBox("Mesh definitions");
  auto* mesh_form = new QFormLayout(mesh);
  lateral_padding_ = labelled_box(mesh_form, "Lateral mesh padding");
  ubc2d_version_ = labelled_list(mesh_form, "DAVO2Z Version");
  depth_padding_ = labelled_box(mesh_form, "Depth mesh padding");
  auto* depth_row = new QHBoxLayout;
  for (QLineEdit*& box : depth_mesh_) depth_row->addWidget(box = new QLineEdit);
  mesh_form->addRow("Depth mesh", depth_row);
  res_ini_ = labelled_box(mesh_form, "Initial Resistivity");
  chg_ini_ = labelled_box(mesh_form, "Initial Chargeability");
  res_ref_ = labelled_box(mesh_form, "Reference Resistivity");
  chg_ref_ = labelled_box(mesh_form, "Reference Chargeability");
  ubc_weighting_ = new QCheckBox("Create lateral weighting files");
  mesh_form->addRow(ubc_weighting_);
  weighting_[0] = labelled_box(mesh_form, "Res");
  weighting_[1] = labelled_box(mesh_form, "IP");
  location_form->addRow(mesh);
  tabs_->addTab(location, "Output File Location");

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
  selection_form->addRow("Rx dipole", dipole_selections_);
  dipoles_ = new QListWidget;
  dipoles_->setVisible(false);
  selection_form->addRow(dipoles_);
  selection_row->addLayout(selection_form, 1);
  tree_ = new qel::VBTreeView;
  selection_row->addWidget(tree_, 1);
  tabs_->addTab(selection, "Data Selection");
  auto* area = new QWidget;
  auto* area_layout = new QVBoxLayout(area);
  site_picture_ = new QLabel;
  site_picture_->setObjectName("Picture_site_map");
  site_image_.fill(Qt::white);
  site_picture_->setPixmap(QPixmap::fromImage(site_image_));
  area_layout->addWidget(site_picture_);
  tabs_->addTab(area, "Area Selection");
  tabs_->addTab(new QWidget, "UBC DCIP3D Options");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("Number output"));
  num_output_ = new QLineEdit;
  buttons->addWidget(num_output_);
  buttons->addStretch(1);
  output_ = new QPushButton("Output Data");
  done_ = new QPushButton("Done");
  buttons->addWidget(output_);
  buttons->addWidget(done_);
  top->addLayout(buttons);

  output::OutputWindowControls& c = window_->controls;
  const std::pair<QComboBox*, output::ListControl*> lists[] = {
      {line_, &c.line_number},         {data_type_, &c.data_type},
      {array_type_, &c.array_type},    {data_sense_, &c.data_sense},
      {output_data_, &c.output_data},  {coordinates_, &c.output_coordinates},
      {output_time_windows_, &c.output_time_windows}, {component_, &c.component},
      {time_windows_, &c.time_windows}, {ubc2d_version_, &c.ubc2d_version}};
  for (const auto& [box, list] : lists)
    connect(box, &QComboBox::activated, this,
            [this, box = box, list = list] { list_chosen(box, *list); });
  connect(output_, &QPushButton::clicked, this, [this] { output_data_pressed(); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  show_controls();
}

OutputWindowForm::~OutputWindowForm() = default;

void OutputWindowForm::load() {
  tree_->setCheckBoxes(true);
  QFont bold = tree_->Font();
  bold.setBold(true);
  tree_->setFont(bold);
  output::HostedOutputTree<qel::VBTreeView> hosted(*tree_);
  window_->load(hosted, main_tree_);
  show_controls();
}

void OutputWindowForm::draw_site_map() {
  // The shared map is drawn again for this window's picture, tree and transform.
  processing::processing_state().site_map.site_map_drawn = 0;
  const processing::NodeTreeOf<qel::VBTreeView> tree(*tree_);
  processing::ImageCanvas canvas(site_image_);
  processing::display_site_map(std::max(0, window_->controls.output_coordinates.index), tree,
                               canvas, site_scale_, {}, window_->use_output_transform,
                               window_->output_transform);
  // The main window's own picture is drawn again at its next turn.
  processing::processing_state().site_map.site_map_drawn = 0;
  site_picture_->setPixmap(QPixmap::fromImage(site_image_));
}

void OutputWindowForm::list_chosen(QComboBox* box, output::ListControl& list) {
  if (showing_) return;
  take_controls();
  window_->select(list, box->currentIndex());
  show_controls();
}

void OutputWindowForm::output_data_pressed() {
  take_controls();
  // The writers are chosen by the dispatch; the window's own part is its error check.
  window_->check_errors();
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
  dipoles_->setVisible(c.dipole_list_visible);
  folder_->setText(q(c.output_folder));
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
  distance_weight_->setChecked(c.output_errors.ip_distance_weight != 0);
  ip_weight_->setText(q(c.output_errors.distance_weight));
  ip_radius_->setText(q(c.output_errors.distance_radius));
  depth_padding_->setText(q(c.depth_padding));
  lateral_padding_->setText(q(c.lateral_padding));
  for (size_t i = 0; i < depth_mesh_.size(); ++i) depth_mesh_[i]->setText(q(c.depth_mesh[i]));
  ubc_weighting_->setChecked(c.ubc_weighting == 1);
  for (size_t i = 0; i < weighting_.size(); ++i) weighting_[i]->setText(q(c.weighting[i]));
  res_ini_->setText(q(c.res_ini));
  res_ref_->setText(q(c.res_ref));
  chg_ini_->setText(q(c.chg_ini));
  chg_ref_->setText(q(c.chg_ref));
  tabs_->setCurrentIndex(c.output_tab);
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
  c.output_errors.ip_distance_weight = distance_weight_->isChecked() ? 1 : 0;
  c.output_errors.distance_weight = text(ip_weight_);
  c.output_errors.distance_radius = text(ip_radius_);
  c.depth_padding = text(depth_padding_);
  c.lateral_padding = text(lateral_padding_);
  for (size_t i = 0; i < depth_mesh_.size(); ++i) c.depth_mesh[i] = text(depth_mesh_[i]);
  c.ubc_weighting = ubc_weighting_->isChecked() ? 1 : 0;
  for (size_t i = 0; i < weighting_.size(); ++i) c.weighting[i] = text(weighting_[i]);
  c.res_ini = text(res_ini_);
  c.res_ref = text(res_ref_);
  c.chg_ini = text(chg_ini_);
  c.chg_ref = text(chg_ref_);
  c.output_tab = tabs_->currentIndex();
}

void show_output_window(QWidget* main_window, const processing::NodeTree* main_tree) {
  OutputWindowForm form(main_tree, {}, main_window);
  form.load();
  form.exec();
}

}  // namespace orvex::export_qt
