// The "Area Selection" tab of the output window's form and the showing of the
// format-dependent options: the widgets mirror OutputWindow's controls and hand each
// click, edit and bar movement to its handler.
#include "export_qt/output_window_form.h"

#include "processing/site_map/site_map_drawing.h"

#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace orvex::export_qt {

namespace {

QString area_text(const std::string& text) { return QString::fromStdString(text); }

QScrollBar* area_bar(Qt::Orientation orientation, const char* name, int range) {
  auto* bar = new QScrollBar(orientation);
  bar->setObjectName(name);
  bar->setRange(-range, range);
  bar->setValue(0);
  return bar;
}

// Shows or hides a widget of the window by name, with the label of its form row.
void show_named(QWidget& window, const char* name, bool visible, int index = -1) {
  for (QWidget* w : window.findChildren<QWidget*>(name)) {
    if (index >= 0 && w->property("Index").toInt() != index) continue;
    w->setVisible(visible);
    for (QFormLayout* form : window.findChildren<QFormLayout*>())
      if (QWidget* label = form->labelForField(w)) label->setVisible(visible);
  }
}

}  // namespace

QWidget* OutputWindowForm::area_page() {
  auto* area = new QWidget;
  auto* layout = new QGridLayout(area);
  site_picture_ = new SiteMapPicture;
  site_picture_->setObjectName("Picture_site_map");
  site_image_.fill(Qt::white);
  site_picture_->setPixmap(QPixmap::fromImage(site_image_));
  site_picture_->setFixedSize(site_image_.size());
  y_centre_ = area_bar(Qt::Vertical, "VScroll_y_centre", 10);
  scale_ = area_bar(Qt::Vertical, "VScroll_scale", 5);
  x_centre_ = area_bar(Qt::Horizontal, "HScroll_x_centre", 10);
  layout->addWidget(site_picture_, 0, 0);
  layout->addWidget(y_centre_, 0, 1);
  layout->addWidget(scale_, 0, 2);
  layout->addWidget(x_centre_, 1, 0);
  auto* status = new QHBoxLayout;
  status->setObjectName("Status_site_map");
  status->addWidget(easting_ = new QLabel);
  status->addWidget(northing_ = new QLabel);
  layout->addLayout(status, 2, 0);

  auto* form = new QFormLayout;
  using Command = output::OutputCommandControls;
  apply_limits_ = new QCheckBox("Apply Clip Limits");
  apply_limits_->setObjectName("Check_apply_limits");
  form->addRow(apply_limits_);
  command_check(form, "Apply to Rx electrodes", "Check_clip_electrodes", &Command::clip_electrodes);
  show_elev_ = new QCheckBox("Show elevations");
  show_elev_->setObjectName("Check_show_elev");
  form->addRow(show_elev_);
  const std::array<std::pair<const char*, const char*>, 4> limit_names{{{"Min X", "Text_MinX"},
                                                                        {"Max X", "Text_MaxX"},
                                                                        {"Min Y", "Text_MinY"},
                                                                        {"Max Y", "Text_MaxY"}}};
  const std::array<const char*, 4> limit_tips{
      "The minimum easting limit for selecting plotpoints for data to output ",
      "The maximum easting limit for selecting plotpoints for data to output ",
      "The minimum northing limit for selecting plotpoints for data to output ",
      "The maximum northing limit for selecting plotpoints for data to output "};
  const std::array<std::array<const char*, 2>, 4> single_tips{
      {{"Shift minimum value to the left", "Shift minimum value to the right"},
       {"Shift maximum value to the left", "Shift maximum value to the right"},
       {"Shift minimum value down", "Shift minimum value up"},
       {"Shift maximum value down", "Shift maximum value up"}}};
  const std::array<std::array<const char*, 2>, 2> both_tips{
      {{"Shift minimum and maximum value to the left",
        "Shift minimum and maximum value to the right"},
       {"Shift minimum and maximum value down", "Shift minimum and maximum value up"}}};
  auto shift_button = [this](const char* caption, bool right, int index, const char* tip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(right ? "Command_right" : "Command_left");
    button->setProperty("Index", index);
    button->setToolTip(tip);
    connect(button, &QPushButton::clicked, this,
            [this, right, index] { run_handler([&] { window_->shift_click(right, index); }); });
    return button;
  };
  for (size_t i = 0; i < limits_.size(); ++i) {
    limits_[i] = new QLineEdit;
    limits_[i]->setObjectName(limit_names[i].second);
    limits_[i]->setToolTip(limit_tips[i]);
    auto* row = new QHBoxLayout;
    const int index = static_cast<int>(i);
    row->addWidget(shift_button("<", false, index, single_tips[i][0]));
    row->addWidget(limits_[i], 1);
    row->addWidget(shift_button(">", true, index, single_tips[i][1]));
    form->addRow(limit_names[i].first, row);
    connect(limits_[i], &QLineEdit::textEdited, this,
            [this] { run_handler([&] { window_->limit_box_change(); }); });
  }
  auto* both = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    both->addWidget(shift_button("<<", false, 10 + 2 * i, both_tips[static_cast<size_t>(i)][0]));
    both->addWidget(shift_button(">>", true, 10 + 2 * i + 1, both_tips[static_cast<size_t>(i)][1]));
  }
  form->addRow(both);
  step_x_ = new QLineEdit;
  step_x_->setObjectName("Text_stepX");
  step_x_->setToolTip("The X step to use when shifting the limits using the buttons");
  step_y_ = new QLineEdit;
  step_y_->setObjectName("Text_stepY");
  step_y_->setToolTip("The Y step to use when shifting the limits using the buttons");
  form->addRow("X step", step_x_);
  form->addRow("Y step", step_y_);
  auto* reset = new QPushButton("Reset");
  reset->setObjectName("Command_reset");
  form->addRow(reset);
  transform_button_ = new QPushButton("Define Output Coordinate transform");
  transform_button_->setObjectName("Command_define_output_transform");
  form->addRow(transform_button_);
  layout->addLayout(form, 0, 3, 3, 1);

  connect(apply_limits_, &QCheckBox::clicked, this,
          [this] { run_handler([&] { window_->apply_limits_click(); }); });
  connect(show_elev_, &QCheckBox::clicked, this,
          [this] { run_handler([&] { window_->show_elevation_click(); }); });
  connect(reset, &QPushButton::clicked, this,
          [this] { run_handler([&] { window_->reset_click(); }); });
  connect(transform_button_, &QPushButton::clicked, this,
          [this] { run_handler([&] { window_->define_output_transform_click(); }); });
  connect(x_centre_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!showing_) run_handler([&] { window_->x_centre_scroll(value); });
  });
  connect(y_centre_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!showing_) run_handler([&] { window_->y_centre_scroll(value); });
  });
  connect(scale_, &QScrollBar::valueChanged, this, [this](int value) {
    if (showing_) return;
    window_->site_scale.set_value(value);
    run_handler([&] { window_->scale_scroll(); });
  });
  site_picture_->moved = [this](double x, double y) {
    window_->site_map_mouse_move(x, y);
    easting_->setText(area_text(window_->controls.area.easting));
    northing_->setText(area_text(window_->controls.area.northing));
  };
  return area;
}

void OutputWindowForm::run_handler(const std::function<void()>& handler) {
  if (showing_) return;
  take_controls();
  handler();
  show_controls();
}

void OutputWindowForm::show_area() {
  const output::OutputWindowControls& c = window_->controls;
  apply_limits_->setChecked(c.area.apply_limits == 1);
  show_elev_->setChecked(c.area.show_elevation == 1);
  const std::array<const std::string*, 4> limits{&c.area.min_x, &c.area.max_x, &c.area.min_y,
                                                 &c.area.max_y};
  for (size_t i = 0; i < limits_.size(); ++i) limits_[i]->setText(area_text(*limits[i]));
  step_x_->setText(area_text(c.area.step_x));
  step_y_->setText(area_text(c.area.step_y));
  x_centre_->setValue(c.area.x_centre_bar);
  y_centre_->setValue(c.area.y_centre_bar);
  scale_->setValue(window_->site_scale.value());
  transform_button_->setStyleSheet(
      c.visible.transform_button_red ? "background-color: rgb(255, 0, 0)" : QString());
  site_picture_->setPixmap(QPixmap::fromImage(site_image_));

  const output::OutputOptionVisibility& v = c.visible;
  QWidget& w = *this;
  show_named(w, "Frame_UBC", v.inversion_errors);
  show_named(w, "Frame_res3d", v.res3d_parameters);
  show_named(w, "Text_res3d_electrode_rounding", v.res3d_electrode_rounding);
  show_named(w, "Frame_dcinv2d", v.mesh_definitions);
  show_named(w, "Frame_Lateral_Weighting", v.lateral_weighting);
  show_named(w, "Frame_ini_model", v.model_frames, 1);
  show_named(w, "Frame_reference", v.model_frames, 1);
  show_named(w, "Frame_res2d", v.res2d_options);
  show_named(w, "Check_output_inversion_results", v.output_inversion_results);
  show_named(w, "Check_crosshole_inversion", c.command.crosshole_inversion_visible);
  show_named(w, "Text_cell_split", v.cell_split);
  show_named(w, "Check_UBC_swap_electrodes", v.swap_electrodes);
  show_named(w, "Check_null_chi", v.null_chi);
  show_named(w, "Check_combine_reciprocals", v.combine_reciprocals);
  show_named(w, "Check_use_downhole_electrodes", v.combine_reciprocals);
  show_named(w, "Combo_move_electrodes", v.move_electrodes);
  show_named(w, "Check_use_old_versions", v.use_old_versions);
  show_named(w, "Check_Output_Flag_Values", v.output_flag_values);
  show_named(w, "Check_output_line_to_directory", v.line_options);
  show_named(w, "Check_output_separate_line", v.line_options);
  show_named(w, "Check_output_merged_CR_data", v.cr_options);
  show_named(w, "Check_output_fundamental_CR_data", v.cr_options);
  if (auto* box = findChild<QCheckBox*>("Check_positive_Mx"))
    box->setText(area_text(v.positive_mx_caption));
  if (auto* box = findChild<QCheckBox*>("Check_output_secondary"))
    box->setText(area_text(v.output_secondary_caption));
}

void OutputWindowForm::take_area() {
  output::OutputWindowControls& c = window_->controls;
  c.area.apply_limits = apply_limits_->isChecked() ? 1 : 0;
  c.area.show_elevation = show_elev_->isChecked() ? 1 : 0;
  const std::array<std::string*, 4> limits{&c.area.min_x, &c.area.max_x, &c.area.min_y,
                                           &c.area.max_y};
  for (size_t i = 0; i < limits_.size(); ++i) *limits[i] = limits_[i]->text().toStdString();
  c.area.step_x = step_x_->text().toStdString();
  c.area.step_y = step_y_->text().toStdString();
}

}  // namespace orvex::export_qt
