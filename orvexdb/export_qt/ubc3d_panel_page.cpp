#include "export_qt/ubc3d_panel_page.h"

#include "export_qt/scrolled_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace orvex::export_qt {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string control_name(const char* name, int index) {
  return index >= 0 ? output::control_array_name(name, index) : std::string(name);
}

const QStringList kModes = {"Line Search", "User Defined", "L-curve"};
const QStringList kWavelets = {"daub1", "daub2", "daub3", "daub4", "daub5",
                               "daub6", "symm4", "symm5", "symm6", "null"};
const QStringList kAlphaMethods = {"Length", "Alpha"};

constexpr std::pair<const char*, const char*> kToolTips[] = {
    {"Text_ubc_res_min", "Minimum permitted conductivity value"},
    {"Text_ubc_chg_min", "Minimum permitted conductivity value"},
    {"Text_ubc_res_max", "Maximum permitted conductivity value"},
    {"Text_ubc_chg_max", "Maximum permitted conductivity value"},
    {"Option_ubc_res_idisk",
     "Turn this option on to store the sensitivity matrix in memory. Turn it off to store the "
     "matrix on disk."},
    {"Option_ubc_chg_idisk",
     "Turn this option on to store the sensitivity matrix in memory. Turn it off to store the "
     "matrix on disk."},
    {"Text_ubc_res_active_cell",
     "Specify the name of the active cell file to use. Null or blank if there is none."},
    {"Text_ubc_chg_active_cell",
     "Specify the name of the active cell file to use. Null or blank if there is none."},
    {"Text_ubc_res_nvectors",
     "Number of solution vectors to store in memory when calculating sensitivty matrix. Default "
     "is -1 (ie no limit). "},
    {"Text_ubc_chg_nvectors",
     "Number of solution vectors to store in memory when calculating sensitivty matrix. Default "
     "is -1 (ie no limit). "},
    {"Text_ubc_res_forward_tol",
     "This value indicates how well the forward model system will be solved. Default is 1.e-05."},
    {"Text_ubc_chg_forward_tol",
     "This value indicates how well the forward model system will be solved. Default is 1.e-05."},
    {"Combo_UBC_version", "UBC DCINV3D Version"},
    {"Combo_ubc_res_alpha_method", "UBC DCINV3D Version"},
    {"Combo_ubc_chg_alpha_method", "UBC DCINV3D Version"},
    {"Text_ubc_obs(7)",
     "Specify the name of the initial model file to use. Null or blank if there is none."},
    {"Text_ubc_obs(9)",
     "Specify the name of the reference model file to use. Null or blank if there is none."},
    {"Text_ubc_obs(11)",
     "Specify the name of the weigthing matrix model file to use. Null or blank if there is "
     "none."},
};

// A tab of frames, scrolled when the window is small.
QFormLayout* new_tab(QTabWidget& tabs, const char* caption) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  tabs.addTab(scrolled_page(page), caption);
  return form;
}

}  // namespace

Ubc3dPanelPage::Ubc3dPanelPage(output::UBC3DPanel& panel, QWidget* parent)
    : QTabWidget(parent), panel_(panel) {
  setObjectName("Tab_ubc3dip");

  QFormLayout* res = new_tab(*this, "Resistivity Inversion");
  file_slot(frame(res, "Observed Data File", "Frame_obs_VP"), 0);
  options(frame(res, "Method", "Frame_UBC3D_method"), "Option_method", {"dcinv3d", "dcaim3d"});
  QFormLayout* mesh = frame(res, "Mesh File", "Frame_UBC3D_mesh");
  file_slot(mesh, 3);
  check(mesh, "Use existing mesh", "Check_UBC_use_existing_mesh_file");
  file_slot(frame(res, "Topo File", "Frame_UBC3D_topo"), 5);
  text(frame(res, "", "Frame_max_res_iterations"), "Max Iterations", "Text_ubc_res_maxit");
  list(frame(res, "", "Frame_Regularization_method"), "Regularization Mode", "Combo_ubc_res_mode",
       kModes);
  text(frame(res, "", "Frame_chi_factor"), "Chi Factor", "Text_ubc_res_chi");
  const auto model = [this](QFormLayout* f, const char* group, const char* con, const char* value,
                            int slot) {
    option(f, group, 0, "Use Value");
    if (con) text(f, "Conductivity", con, 0);
    text(f, con ? "Resistivity" : "Value", value, 0);
    option(f, group, 1, "Use File");
    file_slot(f, slot);
  };
  model(frame(res, "Initial Model", "Frame_ini_model", 0), "Option_ubc_res_initial",
        "Text_ubc_res_ini_con", "Text_ubc_res_ini", 7);
  model(frame(res, "Reference Model", "Frame_reference", 0), "Option_ubc_res_ref",
        "Text_ubc_res_ref_con", "Text_ubc_res_ref", 9);
  const auto lengths = [this](QFormLayout* f, const char* group) {
    const std::string g = group;
    options(f, ("Option_ubc_" + g + "_length").c_str(), {"Null", "Specified"});
    list(f, "Method", ("Combo_ubc_" + g + "_alpha_method").c_str(), kAlphaMethods,
         ("Label_ubc_" + g + "_alpha_method").c_str());
    text(f, "East", ("Text_ubc_" + g + "_LE").c_str());
    text(f, "North", ("Text_ubc_" + g + "_LN").c_str());
    text(f, "Depth", ("Text_ubc_" + g + "_LZ").c_str());
    text(f, "Smallest", ("Text_ubc_" + g + "_alphas").c_str(), -1,
         ("Label_ubc_" + g + "_alphas").c_str());
  };
  lengths(frame(res, "Length Scales", "Frame_ubc_res_lengths"), "res");
  const auto wavelet = [this](QFormLayout* f, const char* group) {
    const std::string g = group;
    options(f, ("Option_ubc_" + g + "_wavelet").c_str(), {"Default", "Specified Wavelet"});
    list(f, "Wavelet", ("Combo_ubc_" + g + "_wavelet").c_str(), kWavelets);
    text(f, "Tol", ("Text_ubc_" + g + "_tol").c_str());
    text(f, "eps", ("Text_ubc_" + g + "_eps").c_str());
  };
  wavelet(frame(res, "Wavelet Compression", "Frame_wavelet_compression", 1), "res");
  QFormLayout* weight = frame(res, "Weight Matrix", "Frame_res_weight");
  options(weight, "Option_ubc_res_weight", {"Default", "Use weight file"});
  file_slot(weight, 11);
  QFormLayout* version = frame(res, "Version dependent parameters", "Frame_UBC_version");
  list(version, "Version", "Combo_UBC_version", {"Version 2.0", "Version 2.1", "Version 2.5"});
  const auto version_parameters = [this](QFormLayout* f, const char* group, bool labels) {
    const std::string g = group;
    check(f, "Store sensitivity in memory", ("Option_ubc_" + g + "_idisk").c_str());
    text(f, "Tol", ("Text_ubc_" + g + "_forward_tol").c_str(), -1,
         labels ? ("Label_ubc_" + g + "_fwd_tol").c_str() : nullptr);
    text(f, "nVectors", ("Text_ubc_" + g + "_nvectors").c_str(), -1,
         labels ? ("Label_ubc_" + g + "_fwd_nvectors").c_str() : nullptr);
    auto* active = new QLabel("Active Cell File:");
    if (labels) named(active, "Label_ubc_" + g + "_fwd_active_cells");
    f->addRow(active);
    check(f, "Use File", ("Option_ubc_" + g + "_active_cell").c_str());
    single_file(f, ("Text_ubc_" + g + "_active_cell").c_str(),
                ("Command_ubc_" + g + "_active_cell").c_str());
  };
  version_parameters(version, "res", true);
  const auto bounds = [this](QFormLayout* f, const char* group) {
    const std::string g = group;
    options(f, ("Option_ubc_" + g + "_bound").c_str(), {"None", "Value", "File"});
    text(f, "Minimum", ("Text_ubc_" + g + "_min").c_str());
    text(f, "Maximum", ("Text_ubc_" + g + "_max").c_str());
    single_file(f, ("Text_ubc_" + g + "_bounds_file").c_str(),
                ("Command_ubc_" + g + "_bounds_file").c_str());
  };
  bounds(frame(res, "Model Bounds", "Frame_ubc_res_bounds"), "res");

  QFormLayout* sen = new_tab(*this, "IP Sensitivity");
  file_slot(frame(sen, "Observed Data File", "Frame_obs_chg_sens"), 1);
  file_slot(frame(sen, "Mesh File", "Frame_mesh_CHG"), 4);
  file_slot(frame(sen, "Topo File", "Frame_topo_CHG"), 6);
  QFormLayout* sen_model = frame(sen, "Resistivity Model", "Frame_res_sensitivity_model");
  option(sen_model, "Option_ubc_sen_res", 0, "Use Value");
  text(sen_model, "Conductivity", "Text_ubc_sen_res_con");
  text(sen_model, "Resistivity", "Text_ubc_sen_res");
  option(sen_model, "Option_ubc_sen_res", 1, "Use File");
  file_slot(sen_model, 13);
  wavelet(frame(sen, "Wavelet Compression", "Frame_wavelet_compression", 0), "sen");
  version_parameters(frame(sen, "Version dependent parameters", "Frame_ubc_chg_version"), "chg",
                     false);

  QFormLayout* chg = new_tab(*this, "IP Inversion");
  file_slot(frame(chg, "Observed Data File", "Frame_obs_chg"), 2);
  file_slot(frame(chg, "Sensitivity Matrix", "Frame_obs_chg_sens_mtx"), 14);
  list(frame(chg, "", "Frame14"), "Regularization Mode", "Combo_ubc_chg_mode", kModes);
  text(frame(chg, "", "Frame17"), "Chi Factor", "Text_ubc_chg_chi");
  model(frame(chg, "Initial Model", "Frame_ini_chg"), "Option_ubc_chg_ini", nullptr,
        "Text_ubc_chg_ini", 8);
  model(frame(chg, "Reference Model", "Frame_ref_chg"), "Option_ubc_chg_ref", nullptr,
        "Text_ubc_chg_ref", 10);
  lengths(frame(chg, "Length Scales", "Frame_ubc_chg_lengths"), "chg");
  QFormLayout* chg_weight = frame(chg, "Weight Matrix", "Frame_weight_chg");
  options(chg_weight, "Option_ubc_chg_weight", {"Default", "Use weight file"});
  file_slot(chg_weight, 12);
  bounds(frame(chg, "Model Bounds", "Frame_ubc_chg_bounds"), "chg");

  for (const auto& [widget, control] : named_)
    for (const auto& [name, tip] : kToolTips)
      if (control == name) widget->setToolTip(tip);
  show_state();
}

QFormLayout* Ubc3dPanelPage::frame(QFormLayout* tab, const char* caption, const char* name,
                                   int index) {
  auto* box = new QGroupBox(caption);
  box->setObjectName(name);
  if (index >= 0) box->setProperty("Index", index);
  named(box, control_name(name, index));
  frames_.emplace_back(box, control_name(name, index));
  tab->addRow(box);
  return new QFormLayout(box);
}

void Ubc3dPanelPage::named(QWidget* widget, const std::string& control) {
  named_.emplace_back(widget, control);
}

QLineEdit* Ubc3dPanelPage::text(QFormLayout* form, const char* label, const char* name, int index,
                                const char* label_name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  if (index >= 0) box->setProperty("Index", index);
  const std::string control = control_name(name, index);
  auto* caption = new QLabel(label);
  if (label_name) {
    caption->setObjectName(label_name);
    named(caption, label_name);
  }
  form->addRow(caption, box);
  named(box, control);
  texts_.emplace_back(box, control);
  connect(box, &QLineEdit::textEdited, this, [this, control](const QString& typed) {
    if (showing_) return;
    panel_.state.set_text(control, typed.toStdString());
    changed();
  });
  return box;
}

void Ubc3dPanelPage::file_row(QFormLayout* form, const char* box_name, int slot,
                              const char* button_name, std::function<void()> choose) {
  auto* row = new QHBoxLayout;
  auto* box = new QLineEdit;
  box->setObjectName(box_name);
  if (slot >= 0) box->setProperty("Index", slot);
  const std::string control = control_name(box_name, slot);
  named(box, control);
  texts_.emplace_back(box, control);
  connect(box, &QLineEdit::textEdited, this, [this, control](const QString& typed) {
    if (showing_) return;
    panel_.state.set_text(control, typed.toStdString());
    changed();
  });
  box->installEventFilter(this);
  file_boxes_.emplace_back(box, choose);
  auto* button = new QPushButton("...");
  button->setObjectName(button_name);
  if (slot >= 0) button->setProperty("Index", slot);
  named(button, control_name(button_name, slot));
  connect(button, &QPushButton::clicked, this, [this, choose] {
    choose();
    changed();
  });
  row->addWidget(box, 1);
  row->addWidget(button);
  form->addRow(row);
}

void Ubc3dPanelPage::file_slot(QFormLayout* form, int slot) {
  file_row(form, "Text_ubc_obs", slot, "Command_ubc_obs_file",
           [this, slot] { panel_.choose_slot_file(slot); });
}

void Ubc3dPanelPage::single_file(QFormLayout* form, const char* box_name, const char* button_name) {
  const std::string box = box_name;
  file_row(form, box_name, -1, button_name, [this, box] { panel_.choose_single_file(box); });
}

void Ubc3dPanelPage::options(QFormLayout* form, const char* group,
                             std::initializer_list<const char*> captions) {
  int index = 0;
  for (const char* caption : captions) option(form, group, index++, caption);
}

QRadioButton* Ubc3dPanelPage::option(QFormLayout* form, const char* group, int index,
                                     const char* caption) {
  auto* button = new QRadioButton(caption);
  button->setObjectName(group);
  button->setProperty("Index", index);
  // Each group is exclusive on its own, whatever else its frame holds.
  auto* buttons = findChild<QButtonGroup*>(group);
  if (!buttons) {
    buttons = new QButtonGroup(this);
    buttons->setObjectName(group);
  }
  buttons->addButton(button, index);
  const std::string name = group;
  named(button, output::control_array_name(group, index));
  options_.emplace_back(button, name, index);
  connect(button, &QRadioButton::clicked, this, [this, name, index] {
    if (showing_) return;
    panel_.state.select_option(name, index);
    changed();
  });
  form->addRow(button);
  return button;
}

QCheckBox* Ubc3dPanelPage::check(QFormLayout* form, const char* caption, const char* name) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  const std::string control = name;
  named(box, control);
  checks_.emplace_back(box, control);
  connect(box, &QCheckBox::clicked, this, [this, control](bool on) {
    if (showing_) return;
    panel_.state.set_check(control, on);
    changed();
  });
  form->addRow(box);
  return box;
}

QComboBox* Ubc3dPanelPage::list(QFormLayout* form, const char* label, const char* name,
                                const QStringList& items, const char* label_name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  auto* caption = new QLabel(label);
  if (label_name) {
    caption->setObjectName(label_name);
    named(caption, label_name);
  }
  form->addRow(caption, box);
  const std::string control = name;
  named(box, control);
  lists_.emplace_back(box, control);
  connect(box, &QComboBox::activated, this, [this, control](int index) {
    if (showing_) return;
    panel_.state.set_list_index(control, index);
    changed();
  });
  // Typed text chooses no item.
  connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, control](const QString& typed) {
    if (showing_) return;
    panel_.state.texts[control] = typed.toStdString();
    panel_.state.set_list_index(control, -1);
    changed();
  });
  return box;
}

bool Ubc3dPanelPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick)
    for (const auto& [box, choose] : file_boxes_)
      if (watched == box) {
        choose();
        changed();
        return true;
      }
  return QTabWidget::eventFilter(watched, event);
}

void Ubc3dPanelPage::changed() { show_state(); }

void Ubc3dPanelPage::show_state() {
  showing_ = true;
  const output::UBC3DPanelState& s = panel_.state;
  for (const auto& [box, control] : texts_) {
    const QString shown = q(s.text(control));
    if (box->text() != shown) box->setText(shown);
  }
  for (const auto& [button, group, index] : options_)
    button->setChecked(s.option_selected(group, index));
  for (const auto& [box, control] : checks_) box->setChecked(s.is_checked(control));
  for (const auto& [box, control] : lists_) {
    const int index = s.list_index(control);
    if (index >= 0 && index < box->count()) {
      box->setCurrentIndex(index);
    } else {
      box->setCurrentIndex(-1);
      box->setEditText(q(s.text(control)));
    }
  }
  for (const auto& [widget, control] : named_) {
    widget->setVisible(s.is_visible(control));
    widget->setEnabled(s.is_enabled(control));
  }
  for (const auto& [box, control] : frames_)
    if (const auto caption = s.captions.find(control); caption != s.captions.end())
      box->setTitle(q(caption->second));
  showing_ = false;
}

}  // namespace orvex::export_qt
