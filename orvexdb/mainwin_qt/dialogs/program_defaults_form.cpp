#include "mainwin_qt/dialogs/program_defaults_form.h"

#include "commands/shell_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace orvex::mainwin_qt {

namespace {

QString indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// A caption label and its control in the next row of a grid.
void add_row(QGridLayout* grid, const QString& caption, QWidget* control, int column = 0) {
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(caption), row, column);
  grid->addWidget(control, row, column + 1);
}

}  // namespace

ProgramDefaultsForm::ProgramDefaultsForm(QWidget* parent, commands::SavePreferences save)
    : QDialog(parent), dialog_(std::move(save)) {
  setObjectName("Form_Plot_Info");
  setWindowTitle("Program Defaults");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Tab_options");
  tabs_->addTab(decay_page(), "Decay Plot");
  tabs_->addTab(pseudosection_page(), "Pseudosection");
  tabs_->addTab(errors_page(), "Data Errors");
  tabs_->addTab(general_page(), "General options");

  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  // Enter confirms.
  done_->setDefault(true);
  connect(done_, &QPushButton::clicked, this, &ProgramDefaultsForm::on_done);
  connect(cancel_, &QPushButton::clicked, this, &ProgramDefaultsForm::on_cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(done_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  push_all();
  for (size_t k = 0; k < limits_buttons_.size(); ++k)
    if (k < 10) limits_buttons_[k]->setVisible(dialog_.entries().limits_button_visible[k]);
  tabs_->setCurrentIndex(dialog_.page());
}

QLineEdit* ProgramDefaultsForm::text_box(const QString& name, std::string& entry, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  bindings_.push_back({[box, &entry] { box->setText(QString::fromStdString(entry)); },
                       [box, &entry] { entry = box->text().toStdString(); }});
  connect(box, &QLineEdit::textChanged, this, [this, box, &entry] {
    if (pushing_) return;
    entry = box->text().toStdString();
    dialog_.edited();
  });
  return box;
}

QCheckBox* ProgramDefaultsForm::check_box(const QString& name, const QString& caption, bool& entry,
                                          QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  bindings_.push_back(
      {[box, &entry] { box->setChecked(entry); }, [box, &entry] { entry = box->isChecked(); }});
  connect(box, &QCheckBox::toggled, this, [this, &entry](bool on) {
    if (pushing_) return;
    entry = on;
    dialog_.edited();
  });
  return box;
}

QComboBox* ProgramDefaultsForm::list_box(const QString& name, const char* const* items, int count,
                                         int32_t& entry, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (int i = 0; i < count; ++i) box->addItem(items[i]);
  bindings_.push_back({[box, &entry] { box->setCurrentIndex(entry); },
                       [box, &entry] { entry = box->currentIndex(); }});
  connect(box, &QComboBox::currentIndexChanged, this, [this, &entry](int index) {
    if (pushing_) return;
    entry = index;
    dialog_.edited();
  });
  return box;
}

QWidget* ProgramDefaultsForm::decay_page() {
  auto& e = dialog_.entries();
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* top = new QGridLayout;
  top->addWidget(check_box("Check_auto_response", "Auto Scale Repeat Graph", e.auto_response, page),
                 0, 0);
  top->addWidget(check_box("Check_preferred_skipped_readings", "Display skipped readings",
                           e.skipped_readings, page),
                 0, 1);
  auto* first = text_box("Text_min_channel", e.min_channel, page);
  first->setToolTip("First channel to plot in the decay graph");
  auto* last = text_box("Text_max_channel", e.max_channel, page);
  last->setToolTip("Last channel to plot in the decay graph");
  add_row(top, "Start channel", first);
  add_row(top, "End channel", last);
  grid->addLayout(top, 0, 0, 1, 2);

  struct Graph {
    const char* frame_name;
    const char* caption;
    const char* y_min;
    const char* y_max;
  };
  const Graph graphs[2] = {{"Frame_graph_0", "IP Graph", "Min mV/V", "Max mV/V"},
                           {"Frame_graph_1", "EM Graph", "Min Y", "Max Y"}};
  for (int g = 0; g < 2; ++g) {
    auto* box = frame(graphs[g].frame_name, graphs[g].caption, page);
    auto* inner = new QGridLayout(box);
    const size_t i = static_cast<size_t>(g);
    auto* min_time = text_box(indexed("Text_min_time", g), e.min_time[i], box);
    auto* max_time = text_box(indexed("Text_max_time", g), e.max_time[i], box);
    if (g == 0) {
      min_time->setToolTip("Enter the minimum time to display");
      max_time->setToolTip("Enter the maximum time to display");
    }
    add_row(inner, "Min time", min_time);
    add_row(inner, "Max time", max_time);
    add_row(inner, graphs[g].y_min, text_box(indexed("Text_min_decay", g), e.min_decay[i], box));
    add_row(inner, graphs[g].y_max, text_box(indexed("Text_max_decay", g), e.max_decay[i], box));
    const bool ip = g == 0;
    inner->addWidget(check_box(ip ? "Check_IP_use_log_x" : "Check_use_log_x",
                               "Use log scale for X axis", ip ? e.ip_log_x : e.log_x, box),
                     inner->rowCount(), 0, 1, 2);
    add_row(inner, "X Log cutoff",
            text_box(ip ? "Text_IP_log_x_cutoff" : "Text_log_x_cutoff",
                     ip ? e.ip_log_x_cutoff : e.log_x_cutoff, box));
    inner->addWidget(check_box(ip ? "Check_IP_use_log_y" : "Check_use_log_y",
                               "Use log scale for Y axis", ip ? e.ip_log_y : e.log_y, box),
                     inner->rowCount(), 0, 1, 2);
    add_row(inner, "Y Log cutoff",
            text_box(ip ? "Text_IP_log_y_cutoff" : "Text_log_y_cutoff",
                     ip ? e.ip_log_y_cutoff : e.log_y_cutoff, box));
    grid->addWidget(box, 1, g);
  }

  auto* cr = frame("Frame1", "CR Data", page);
  auto* inner = new QGridLayout(cr);
  auto* min_phase = text_box("Text_min_time_2", e.min_time[2], cr);
  min_phase->setToolTip("Enter the minimum phase to display for CR data");
  auto* max_phase = text_box("Text_max_time_2", e.max_time[2], cr);
  max_phase->setToolTip("Enter the maximum phase to display for CR data");
  auto* min_real = text_box("Text_min_decay_2", e.min_decay[2], cr);
  min_real->setToolTip("Enter the minimum real value for spectral plots of CR data");
  auto* max_real = text_box("Text_max_decay_2", e.max_decay[2], cr);
  max_real->setToolTip("Enter the maximum real value for spectral plots of CR data");
  add_row(inner, "Min phase", min_phase);
  add_row(inner, "Max phase", max_phase);
  add_row(inner, "Min Real", min_real);
  add_row(inner, "Max Real", max_real);
  add_row(inner, "Min Imag", text_box("Text_min_decay_3", e.min_decay[3], cr));
  add_row(inner, "Max Imag", text_box("Text_max_decay_3", e.max_decay[3], cr));
  grid->addWidget(cr, 2, 0, 1, 2);
  return page;
}

QWidget* ProgramDefaultsForm::pseudosection_page() {
  auto& e = dialog_.entries();
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  auto* box = frame("Frame_section", "Colour Ranges", page);
  auto* grid = new QGridLayout(box);
  for (int k = 0; k < 10; ++k) {
    const size_t i = static_cast<size_t>(k);
    auto* min_label = new QLabel(QString::fromStdString(e.min_label[i]), box);
    min_label->setObjectName(indexed("Label_min", k));
    auto* max_label = new QLabel(QString::fromStdString(e.max_label[i]), box);
    max_label->setObjectName(indexed("Label_max", k));
    min_labels_.push_back(min_label);
    max_labels_.push_back(max_label);
    auto* limits = new QPushButton("Limits", box);
    limits->setObjectName(indexed("Command_set_limits", k));
    limits->setToolTip("Set data range using current data range");
    limits_buttons_.push_back(limits);
    grid->addWidget(min_label, k, 0);
    grid->addWidget(text_box(indexed("Text_min_range", k), e.min_range[i], box), k, 1);
    grid->addWidget(max_label, k, 2);
    grid->addWidget(text_box(indexed("Text_max_range", k), e.max_range[i], box), k, 3);
    grid->addWidget(limits, k, 4);
  }
  auto* all = new QPushButton("Set All Limits", box);
  all->setObjectName("Command_set_limits_10");
  all->setToolTip("Set data range using current data range");
  limits_buttons_.push_back(all);
  grid->addWidget(all, 10, 4);
  for (int b = 0; b <= 10; ++b)
    connect(limits_buttons_[static_cast<size_t>(b)], &QPushButton::clicked, this, [this, b] {
      dialog_.set_limits(b);
      push_all();
    });
  grid->addWidget(check_box("Check_display_res_as_conductivitiy", "Display res as conductivity",
                            e.res_as_conductivity, box),
                  0, 5);
  grid->addWidget(check_box("Check_display_log_res", "Display using log scale", e.log_res, box), 1,
                  5);
  grid->addWidget(
      check_box("Check_display_using_absolue_VP", "Display using absolute VP", e.absolute_vp, box),
      6, 5);
  outer->addWidget(box);
  return page;
}

QWidget* ProgramDefaultsForm::errors_page() {
  auto& errors = dialog_.entries().errors;
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  auto* box = frame("Frame_UBC", QString(), page);
  auto* grid = new QGridLayout(box);
  auto* by_voltage = new QRadioButton("Use voltage to define error", box);
  by_voltage->setObjectName("Option_error_from_resistivity_0");
  auto* by_resistivity = new QRadioButton("Use resistivity to define error", box);
  by_resistivity->setObjectName("Option_error_from_resistivity_1");
  bindings_.push_back({[=, &errors] {
                         by_resistivity->setChecked(errors.resistivity_chosen);
                         by_voltage->setChecked(!errors.resistivity_chosen);
                       },
                       [=, &errors] { errors.resistivity_chosen = by_resistivity->isChecked(); }});
  connect(by_resistivity, &QRadioButton::toggled, this, [this, &errors](bool on) {
    if (pushing_) return;
    errors.resistivity_chosen = on;
    dialog_.edited();
  });
  grid->addWidget(by_voltage, 0, 0, 1, 2);
  grid->addWidget(by_resistivity, 1, 0, 1, 2);
  add_row(grid, "IP % error", text_box("Text_Mx_error_percent", errors.mx_percent, box));
  add_row(grid, "IP error floor", text_box("Text_Mx_error_floor", errors.mx_floor, box));
  add_row(grid, "Voltage % error", text_box("Text_vp_error_percent", errors.vp_percent, box));
  add_row(grid, "Voltage error floor (mV)", text_box("Text_vp_error_floor", errors.vp_floor, box));
  add_row(grid, "Resistivity % error", text_box("Text_Res_error_percent", errors.res_percent, box));
  add_row(grid, "Resistivity error floor", text_box("Text_Res_error_floor", errors.res_floor, box));
  outer->addWidget(box);
  return page;
}

QWidget* ProgramDefaultsForm::general_page() {
  auto& e = dialog_.entries();
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* ip = frame("Frame_IP_options", "IP", page);
  auto* ip_grid = new QGridLayout(ip);
  add_row(ip_grid, "Mx Start (ms)", text_box("Text_Mx_start", e.mx_start, ip));
  add_row(ip_grid, "Mx End (ms)", text_box("Text_Mx_end", e.mx_end, ip));
  auto* current = text_box("Text_current_prefix", e.current_prefix, ip);
  current->setToolTip(
      "The prefix used for specifying the current electrode column name in Geosoft output files");
  add_row(ip_grid, "Geosoft Current Electrode Prefix", current);
  add_row(ip_grid, "Geosoft Potential Electrode Prefix",
          text_box("Text_potential_prefix", e.potential_prefix, ip));
  add_row(ip_grid, "Plotpoint convention",
          list_box("Combo_plotpoint_convention", mainwin::kPlotpointConventions.data(),
                   static_cast<int>(mainwin::kPlotpointConventions.size()), e.plotpoint_convention,
                   ip));
  grid->addWidget(ip, 0, 0);

  auto* em = frame("Frame_EM_options", "EM Options", page);
  auto* em_grid = new QGridLayout(em);
  auto* sem = text_box("Text_SEM_channel", e.sem_channel, em);
  sem->setToolTip("Delay window index to use for calculating SEM data error");
  auto* centre = text_box("Text_TEM_merge_centre", e.merge_centre, em);
  centre->setToolTip("Delay window index to use as centre for merging high and low-gain channels");
  auto* width = text_box("Text_TEM_merge_width", e.merge_width, em);
  width->setToolTip(
      "Number of windows to use on either side of centre for merging high and low-gain channels");
  auto* threshold = text_box("Text_SEM_threshold", e.sem_threshold, em);
  threshold->setToolTip("Target value for the SEM data error");
  add_row(em_grid, "SEM delay window", sem);
  add_row(em_grid, "Merge delay window", centre);
  add_row(em_grid, "Merge taper width", width);
  add_row(em_grid, "SEM threshold", threshold);
  grid->addWidget(em, 0, 1);

  auto* cr = frame("Frame2", "Complex Resistivity", page);
  auto* cr_grid = new QGridLayout(cr);
  auto* decoupling =
      list_box("Combo_decoupling_method", mainwin::kDecouplingMethods.data(),
               static_cast<int>(mainwin::kDecouplingMethods.size()), e.decoupling_method, cr);
  decoupling->setToolTip("Select the decoupling method to use");
  auto* averaging =
      list_box("Combo_averaging_method", mainwin::kAveragingMethods.data(),
               static_cast<int>(mainwin::kAveragingMethods.size()), e.averaging_method, cr);
  averaging->setToolTip("Select the averaging method to use");
  add_row(cr_grid, "Decoupling Method", decoupling);
  add_row(cr_grid, "Averaging Method", averaging);
  grid->addWidget(cr, 1, 0);

  auto* topo = frame("Frame_topo", "Topography", page);
  auto* topo_grid = new QGridLayout(topo);
  auto* use_default =
      check_box("Check_default_elevation", "Default elevation", e.use_default_elevation, topo);
  use_default->setToolTip(
      "Turn on this option to use the specified elevation for electrodes where the elevation is "
      "not "
      "defined using lookup or interpolation. If this checkbox is turned off, such electrode "
      "elevation "
      "will be undefined.");
  auto* elevation = text_box("Text_default_elevation", e.default_elevation, topo);
  elevation->setToolTip("The default elevation to use for electrodes");
  topo_grid->addWidget(use_default, 0, 0);
  topo_grid->addWidget(elevation, 0, 1);
  const char* captions[3] = {"Use interpolation/triangulation", "Only interpolate missing stations",
                             "Do not use any interpolation"};
  const char* tips[3] = {
      "Turn on this option to generate electrode elevations using both Line/station lookup, "
      "Line/station interpolation and triangulation",
      "Turn on this option to generate electrode elevations using only Line/station lookup, "
      "Line/station interpolation and not triangulation",
      "Turn on this option to generate electrode elevations using only Line/station lookup and not "
      "Line/station interpolation or triangulation"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new QCheckBox(captions[i], topo);
    box->setObjectName(indexed("Check_topo_interpolation", i));
    box->setToolTip(tips[i]);
    topo_boxes_.push_back(box);
    topo_grid->addWidget(box, i + 1, 0, 1, 2);
    connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) {
      dialog_.click_topography_box(i, ticked);
      push_all();
    });
  }
  bindings_.push_back({[this, &e] {
                         for (size_t i = 0; i < topo_boxes_.size(); ++i)
                           topo_boxes_[i]->setChecked(e.topo_interpolation[i]);
                       },
                       [] {}});
  grid->addWidget(topo, 1, 1);
  return page;
}

void ProgramDefaultsForm::push_all() {
  pushing_ = true;
  for (auto& b : bindings_) b.push();
  pushing_ = false;
}

void ProgramDefaultsForm::pull_all() {
  for (auto& b : bindings_) b.pull();
}

void ProgramDefaultsForm::on_done() {
  pull_all();
  if (dialog_.done()) accept();
}

void ProgramDefaultsForm::on_cancel() {
  dialog_.cancel();
  reject();
}

void install_program_defaults_dialog(QWidget* main_window) {
  commands::shell_services().show_program_defaults = [main_window] {
    ProgramDefaultsForm form(main_window);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
