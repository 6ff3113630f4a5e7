#include "mainwin_qt/import/import_form.h"

#include "import/window/import_command_options.h"
#include "import/window/import_window_controls.h"
#include "import/window/import_window_services.h"
#include "mainwin_qt/import/elrec_coordinates_form.h"
#include "mainwin_qt/import/em_import_form.h"
#include "mainwin_qt/import/location_import_form.h"
#include "mainwin_qt/dialogs/point_transform_form.h"
#include "import/window/import_window_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace orvex::mainwin_qt {

namespace {

using import::ComboValue;
using import::ImportWindowControls;

QString q(const std::string& s) { return QString::fromStdString(s); }

// A combo box of the scrolling option pages: the wheel changes its choice only once the
// user gave it the focus; otherwise the wheel scrolls the page it sits on.
class OptionComboBox final : public QComboBox {
 public:
  explicit OptionComboBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (!hasFocus()) {
      event->ignore();  // passed on to the page
      return;
    }
    QComboBox::wheelEvent(event);
  }
};

import::ImportWindowControls& controls(){return import::import_window_state().controls;
}  // namespace

// The tool tips of the window's controls, by object name.
constexpr std::pair<const char*, const char*> kToolTips[] = {
    {"Combo_arraytype",
     "Select the array type for this data file (optional if this is defined in the "
     "data file)"},
    {"Combo_datatype",
     "Select the data type for this data file (optional if this is defined in the "
     "data file)"},
    {"Text_Tx_line_number_0",
     "The local grid Line Number coordinate on which the C1 Tx electrodes were "
     "placed when collecting this data (must include N,S,E or W suffix). Leave this "
     "blank if the line number is to be read from the file."},
    {"Text_Tx_line_number_1",
     "The local grid Line Number coordinate on which the C2 Tx electrodes were "
     "placed when collecting this data (must include N,S,E or W suffix). Leave this "
     "blank if the line number is the same as C1 or if it is to be read from the "
     "file."},
    {"Text_Rx_line_number_0",
     "The local grid Line Number coordinate on which the P1 Rx electrodes were "
     "placed when collecting this data (do not include line direction suffix unless "
     "the Tx line number is blank). Leave this blank if the Rx line number is to be "
     "read from the file."},
    {"Text_Rx_line_number_1",
     "The local grid Line Number coordinate on which the P2 Rx electrodes were "
     "placed when collecting this data (do not include line direction suffix unless "
     "the Tx line number is blank). Leave this blank if the Rx line number is the "
     "same as for P1 or if it is to be read from the file."},
    {"Combo_line_direction",
     "Use this to specify if the line is alligned with the local grid x axis (ie "
     "station is x) or the local grid y axis (ie station is y)"},
    {"Check_do_oblique_lines",
     "Turn this on if the station number is not contained in the data file and has "
     "to be derived from the electrode coordinates"},
    {"Text_start_station",
     "The station number to assign to the first electrode location (only used for "
     "oblique lines)"},
    {"Combo_downhole_data_type", "Select the type of downhole data this file contains"},
    {"Text_Tx_collar", "The station number to assign to the Tx collar location"},
    {"Text_Rx_collar", "The station number to assign to the Rx collar location"},
    {"Check_override_geosoft_names", "Turn this on to use the user specified name lookup"},
    {"Command_specify_geosoft_names",
     "Click on this button to specify which columns are to be imported from the "
     "Geosoft data file"},
    {"Command_specify_elerec_coords",
     "Click on this button to specify how the coordinates are defined in the bin "
     "file"},
    {"Combo_Tx_current_0",
     "Select the units for the Tx current used in the data file to be imported"},
    {"Combo_Tx_current_1", "Select the units for the Vp used in the data file to be imported"},
    {"Check_scale_chargeability",
     "Turn this on to scale the chargeability window values by the Vp (assumed to be "
     "in mV)"},
    {"Check_skip_bad_data",
     "Data marked as bad by the operator will be ignored if this option is turned on"},
    {"Combo_import_time_windows",
     "Select the time windows used for collecting this data (only used if the time "
     "window information is not contained in the data file)"},
    {"Text_import_Mx_start",
     "The start of the Mx integration time window (only used if this information is "
     "not contained in the data file)"},
    {"Text_import_decimation",
     "The number of consecutive time window samples to be summed when importing "
     "files with large number of decay windows"},
    {"Text_on_time", "The Tx on time to use to select data for import"},
    {"Combo_elrec_window_type",
     "Select the window type to use when converting Elrec normalised values to raw "
     "values"},
    {"Check_unnormalise_Vp",
     "Turn this on to remove the normalisation of the Vp using the Tx current"},
    {"Check_convert_chargeability_units",
     "Turn this on to convert chargeability units to mV/V by dividing by the window "
     "width (in seconds)"},
    {"Check_swap_elrec_coordinate_order",
     "Turn this on if the Elrec coordinates are stored as Line number/station"},
    {"Check_elrec_scaling", "Turn this on to de-normalise data read from Elrec dump files"},
    {"Check_use_Rx_for_spread",
     "Turn this on to calculate the Tx location from the Rx, dipole and N-level"},
    {"Check_ignore_zonge_Tx_location", "Ignore Zonge Tx location"},
    {"Check_ignore_zonge_Tx_dipole", "Turn this on to specify the actual Tx dipole size"},
    {"Text_Zonge_Tx_dipole", "The Tx dipole size used (may be different to A-SP)"},
    {"Check_ignore_zonge_nlevel", "Turn this on to ignore the N-level specified in the dump file"},
    {"Combo_Fixed_Tx",
     "Specify which Tx electrode is fixed. Only used for pole data files which have "
     "two Tx electrodes locations defined."},
    {"Check_ignore_fixed_Tx_electrode",
     "Do not read the fixed electrode coordinates from the data file"},
    {"Text_Fixed_Tx_Line",
     "The local grid Line Number coordinate on which the fixed Tx electrode was "
     "placed when collecting this data (do not include line direction suffix). Only "
     "used for pole transmitter data."},
    {"Text_Fixed_Tx_Station",
     "The local grid station coordinate at which the fixed Tx electrode was placed "
     "when collecting the data (do not include a line diretion suffix). Only used "
     "for pole transmitter data."},
    {"Combo_Fixed_Rx",
     "Specify which Rx electrode is fixed. Only used for pole data files which have "
     "two Rx electrodes locations defined."},
    {"Check_ignore_fixed_Rx_electrode",
     "Do not read the fixed electrode coordinates from the data file"},
    {"Text_Fixed_Rx_Station",
     "The local grid station coordinate at which the fixed Rx electrode was placed "
     "when collecting the data (do not include a line diretion suffix). Only used "
     "for pole receiver data."},
    {"Text_pole_spacing", "The station spacing used when collecting pole-pole data"},
    {"Text_gradient_C1",
     "The local grid station coordinate of the first Tx electrode (only used if the "
     "position is not read from the data file)"},
    {"Text_gradient_C2",
     "The local grid station coordinate of the second Tx electrode (only used if the "
     "position is not read from the data file)"},
    {"Text_gradient_line_offset",
     "The offset value to add to the Tx and Rx line numbers read from the data file "
     "(useful for shifting gradient array blocks centred on (0,0) into their correct "
     "local coordinates)"},
    {"Text_gradient_station_offset",
     "The offset value to add to the Tx and Rx station locations read from the data "
     "file (useful for shifting gradient array blocks centred on (0,0) into their "
     "correct local coordinates)"},
    {"Combo_coord",
     "Select how the electode locations in the data file are to be interpreted "
     "(optional if this is defined in the data file)"},
    {"Text_coord_scale_0",
     "This is the scale value used to transform the coordinate values read from the "
     "dump file. The transformion used is (x-offset)*scale. The scale is NOT applied "
     "to any user supplied coordinate values."},
    {"Text_coord_scale_1",
     "This is the scale value used to transform the coordinate values read from the "
     "dump file. The transformion used is (x-offset)*scale. The scale is NOT applied "
     "to any user supplied coordinate values."},
    {"Text_coord_offset_0",
     "This is the offset value used to transform the X coordinate values read from "
     "the dump file. The transformion used is (Line-offset)*scale"},
    {"Text_coord_offset_1",
     "This is the offset value used to transform the Y coordinate values read from "
     "the dump file. The transformion used is (station-offset)*scale"},
    {"Text_coord_rounding_0",
     "Round coordinates to the nearest multiple of the specified value. Set to 0 to "
     "disable this option"},
    {"Text_coord_rounding_1",
     "Round coordinates to the nearest multiple of the specified value. Set to 0 to "
     "disable this option"},
    {"Check_convert_map_to_local",
     "Turn this on to use the lookup table to convert from map coordinates to local "
     "coordinates. NB only applies to Geosoft dat files"},
    {"Command_define_data_transform",
     "Use this transform to define the conversion between the rotated coordinate "
     "system (c1x,c1y,p1x,1y,...) to standard Line/Station coordinates"},
    {"Command_define_transform",
     "Use this transform to define the conversion between the local coordinates read "
     "from the data file into map coordinates for displaying the data"},
    {"Combo_dipole_direction_options",
     "Use this to specify whichdipoles to import and which P electrode is to use to "
     "specify the Rx Line for diagonal dipoles "},
    {"Combo_DAS_decode_station_coordinates_0",
     "Select the number of trailing digits to define the Tx station coordinate"},
    {"Combo_DAS_decode_station_coordinates_1",
     "Select the number of trailing digits to define the Rx station coordinate"},
};

}  // namespace orvex::mainwin_qt

ImportForm::ImportForm(QWidget* parent)
    : QDialog(parent), window_(std::make_unique<import::ImportWindow>()) {
  setObjectName("Form_import");
  resize(994, 689);  // 14910 by 10340 twips
  text_pane_ = new QTextEdit(this);
  text_pane_->setObjectName("Text_data_file");
  text_pane_->setReadOnly(true);
  text_pane_->setLineWrapMode(QTextEdit::NoWrap);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid_database");
  grid_->setVisible(false);

  auto* bottom = new QHBoxLayout;
  auto* view = new QPushButton("View File", this);
  view->setObjectName("Command_view_file");
  bottom->addWidget(view);
  commands_.resize(4);
  const std::pair<int, const char*> buttons[] = {
      {1, "Scan File"}, {0, "Import Data"}, {3, "Import Data (no scan)"}, {2, "Export Data"}};
  for (auto [index, caption] : buttons) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString("Command_Import_Data_%1").arg(index));
    commands_[index] = b;
    bottom->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, index = index] {
      run([this, index] {
        clear_count();
        window_->import_command(index);
      });
    });
  }
  auto* progress = new QProgressBar(this);
  progress->setObjectName("ProgressBar");
  progress->setVisible(false);
  bottom->addWidget(progress);
  bottom->addWidget(new QLabel("Number of data", this));
  count_box_ = new QLineEdit(this);
  count_box_->setObjectName("Text_num_input");
  count_box_->setMaxLength(20);
  count_box_->setReadOnly(true);
  bottom->addWidget(count_box_);
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_Cancel_import");
  bottom->addWidget(done_);

  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel("File Name", this));
  file_name_ = new QLineEdit(this);
  file_name_->setObjectName("Text_file_name");
  file_name_->setReadOnly(true);
  file_row->addWidget(file_name_);
  auto* choose = new QPushButton("...", this);
  choose->setObjectName("Command_select_ip_file");
  file_row->addWidget(choose);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Tab_import_defs");
  build_tabs();
  for (const auto& [name, tip] : kToolTips)
    if (QWidget* w = findChild<QWidget*>(name)) w->setToolTip(tip);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_pane_, 3);
  layout->addWidget(grid_, 3);
  layout->addLayout(bottom);
  layout->addLayout(file_row);
  layout->addWidget(tabs_, 2);

  connect(view, &QPushButton::clicked, this, [this] { run([this] { window_->view_file(); }); });
  connect(choose, &QPushButton::clicked, this, [this] {
    run([this] {
      clear_count();
      window_->choose_files();
    });
  });
  connect(done_, &QPushButton::clicked, this, [this] {
    run([this] { window_->done(); });
    accept();
  });
}

ImportForm::~ImportForm() = default;

void ImportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  showControls();
  run([this] { window_->load(); });
  setWindowTitle(q(window_->caption()));
}

// The count of the file read before must not stand beside the one being read: the
// box is shown again, with the new count, when the work ends.
void ImportForm::clear_count() {
  count_box_->clear();
  count_box_->repaint();
}

void ImportForm::run(const std::function<void()>& action) {
  takeControls();
  action();
  showControls();
}

QWidget* ImportForm::page(const char* title) {
  // Each page scrolls, so the window keeps to the screen and its rows never squeeze.
  auto* scroll = new QScrollArea(tabs_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* p = new QWidget(scroll);
  new QFormLayout(p);
  scroll->setWidget(p);
  tabs_->addTab(scroll, title);
  return p;
}

QLineEdit* ImportForm::text(QWidget* p, const char* name, const char* label,
                            std::function<std::string&(ImportWindowControls&)> value) {
  auto* box = new QLineEdit(p);
  box->setObjectName(name);
  static_cast<QFormLayout*>(p->layout())->addRow(label, box);
  texts_.push_back({box, std::move(value)});
  return box;
}

QCheckBox* ImportForm::check(QWidget* p, const char* name, const char* caption,
                             std::function<bool&(ImportWindowControls&)> value) {
  auto* box = new QCheckBox(caption, p);
  box->setObjectName(name);
  static_cast<QFormLayout*>(p->layout())->addRow(box);
  checks_.push_back({box, std::move(value)});
  return box;
}

QComboBox* ImportForm::combo(QWidget* p, const char* name, const char* label, bool editable,
                             std::function<ComboValue&(ImportWindowControls&)> value) {
  auto* box = new OptionComboBox(p);
  box->setObjectName(name);
  box->setEditable(editable);
  static_cast<QFormLayout*>(p->layout())->addRow(label, box);
  combos_.push_back({box, std::move(value)});
  return box;
}

void ImportForm::build_tabs() {
  using C = ImportWindowControls;
  QWidget* format = page("Data format");
  QComboBox* arraytype = combo(format, "Combo_arraytype", "Array Type", true,
                               [](C& c) -> ComboValue& { return c.arraytype; });
  combo(format, "Combo_datatype", "Data Type", false,
        [](C& c) -> ComboValue& { return c.datatype; });
  check(format, "Check_ignore_other_array_data", "Ignore data not of specified type",
        [](C& c) -> bool& { return c.ignore_other_array_data; });
  for (int i = 0; i < 2; ++i) {
    text(format, i == 0 ? "Text_Tx_line_number_0" : "Text_Tx_line_number_1",
         i == 0 ? "Tx Line Number" : "", [i](C& c) -> std::string& { return c.tx_line_number[i]; });
    text(format, i == 0 ? "Text_Rx_line_number_0" : "Text_Rx_line_number_1",
         i == 0 ? "Rx Line Number" : "", [i](C& c) -> std::string& { return c.rx_line_number[i]; });
  }
  QComboBox* direction = combo(format, "Combo_line_direction", "Line Direction", true,
                               [](C& c) -> ComboValue& { return c.line_direction; });
  check(format, "Check_do_oblique_lines", "Oblique line",
        [](C& c) -> bool& { return c.do_oblique_lines; });
  text(format, "Text_start_station", "Start station",
       [](C& c) -> std::string& { return c.start_station; });
  combo(format, "Combo_downhole_data_type", "Downhole data", true,
        [](C& c) -> ComboValue& { return c.downhole_data_type; });
  text(format, "Text_Tx_collar", "Tx", [](C& c) -> std::string& { return c.tx_collar; });
  text(format, "Text_Rx_collar", "Rx", [](C& c) -> std::string& { return c.rx_collar; });
  auto* names_label = new QLabel("Data Names", format);
  names_label->setObjectName("Label_survey_7");
  static_cast<QFormLayout*>(format->layout())->addRow(names_label);
  QCheckBox* override_names = check(format, "Check_override_geosoft_names", "Use name lookup",
                                    [](C& c) -> bool& { return c.override_geosoft_names; });
  auto* names = new QPushButton("Specify Geosoft Data Names", format);
  names->setObjectName("Command_specify_geosoft_names");
  auto* elrec = new QPushButton("Specify Elrec Binary Coordinates", format);
  elrec->setObjectName("Command_specify_elerec_coords");
  static_cast<QFormLayout*>(format->layout())->addRow(names, elrec);
  visibility_.push_back({{names_label, override_names, names},
                         [](const C& c) { return c.geosoft_name_controls_visible; }});
  visibility_.push_back({{elrec}, [](const C& c) { return c.elrec_coordinates_button_visible; }});
  combo(format, "Combo_Tx_current_0", "Data units", false,
        [](C& c) -> ComboValue& { return c.tx_current[0]; });
  combo(format, "Combo_Tx_current_1", "", false,
        [](C& c) -> ComboValue& { return c.tx_current[1]; });
  check(format, "Check_scale_chargeability", "Scale IP by Vp",
        [](C& c) -> bool& { return c.scale_chargeability; });
  check(format, "Check_skip_bad_data", "Ignore data skipped by operator",
        [](C& c) -> bool& { return c.skip_bad_data; });
  combo(format, "Combo_import_time_windows", "Time Windows", true,
        [](C& c) -> ComboValue& { return c.import_time_windows; });
  text(format, "Text_import_Mx_start", "Mx Start (ms)",
       [](C& c) -> std::string& { return c.mx_start; });
  text(format, "Text_import_Mx_end", "Mx End (ms)", [](C& c) -> std::string& { return c.mx_end; });
  text(format, "Text_import_decimation", "Decimation",
       [](C& c) -> std::string& { return c.decimation; });
  check(format, "Check_Select_On_time", "Specify on-time",
        [](C& c) -> bool& { return c.select_on_time; });
  text(format, "Text_on_time", "", [](C& c) -> std::string& { return c.on_time; });
  QComboBox* window_type = combo(format, "Combo_elrec_window_type", "Elrec window type", false,
                                 [](C& c) -> ComboValue& { return c.elrec_window_type; });
  visibility_.push_back(
      {{window_type, static_cast<QFormLayout*>(format->layout())->labelForField(window_type)},
       [](const C& c) { return c.elrec_window_type_visible; }});
  check(format, "Check_unnormalise_Vp", "Un-normalise Vp by TxI",
        [](C& c) -> bool& { return c.unnormalise_vp; });
  check(format, "Check_convert_chargeability_units", " Convert IP chargeability units to mV",
        [](C& c) -> bool& { return c.convert_chargeability_units; });
  check(format, "Check_swap_elrec_coordinate_order", " Swap Elrec coord order",
        [](C& c) -> bool& { return c.swap_elrec_coordinate_order; });
  QCheckBox* elrec_scaling =
      check(format, "Check_elrec_scaling", " Convert Elrec normalised to raw",
            [](C& c) -> bool& { return c.elrec_scaling; });
  check(format, "Check_use_Rx_for_spread", "Use Zonge Rx location for spread",
        [](C& c) -> bool& { return c.use_rx_for_spread; });
  check(format, "Check_ignore_zonge_Tx_location", "Ignore Zonge Tx location",
        [](C& c) -> bool& { return c.ignore_zonge_tx_location; });
  check(format, "Check_ignore_zonge_Tx_dipole", "Specify Zonge Tx dipole",
        [](C& c) -> bool& { return c.ignore_zonge_tx_dipole; });
  text(format, "Text_Zonge_Tx_dipole", "", [](C& c) -> std::string& { return c.zonge_tx_dipole; });
  check(format, "Check_ignore_zonge_nlevel", "Ignore Zonge N level test",
        [](C& c) -> bool& { return c.ignore_zonge_nlevel; });

  QWidget* poles = page("Pole electrode Definitions");
  combo(poles, "Combo_Fixed_Tx", "Fixed Tx Electrode", true,
        [](C& c) -> ComboValue& { return c.fixed_tx; });
  QCheckBox* infinite_tx = check(poles, "Check_ignore_fixed_Tx_electrode",
                                 "Set fixed Tx electrode to be same as moving (ie infinite pole)",
                                 [](C& c) -> bool& { return c.ignore_fixed_tx_electrode; });
  QLineEdit* tx_line = text(poles, "Text_Fixed_Tx_Line", "Fixed Tx Line",
                            [](C& c) -> std::string& { return c.fixed_tx_line; });
  QLineEdit* tx_station = text(poles, "Text_Fixed_Tx_Station", "Fixed Tx Station",
                               [](C& c) -> std::string& { return c.fixed_tx_station; });
  combo(poles, "Combo_Fixed_Rx", "Fixed Rx Electrode", true,
        [](C& c) -> ComboValue& { return c.fixed_rx; });
  QCheckBox* infinite_rx = check(poles, "Check_ignore_fixed_Rx_electrode",
                                 "Set fixed Rx electrode to be same as moving (ie infinite pole)",
                                 [](C& c) -> bool& { return c.ignore_fixed_rx_electrode; });
  QLineEdit* rx_line = text(poles, "Text_Fixed_Rx_Line", "Fixed Rx Line",
                            [](C& c) -> std::string& { return c.fixed_rx_line; });
  QLineEdit* rx_station = text(poles, "Text_Fixed_Rx_Station", "Fixed Rx Station",
                               [](C& c) -> std::string& { return c.fixed_rx_station; });
  text(poles, "Text_pole_spacing", "Pole-pole dipole size",
       [](C& c) -> std::string& { return c.pole_spacing; });
  auto* pole_form = static_cast<QFormLayout*>(poles->layout());
  visibility_.push_back({{tx_line, tx_station, pole_form->labelForField(tx_line),
                          pole_form->labelForField(tx_station)},
                         [](const C& c) { return c.fixed_tx_frame_visible; }});
  visibility_.push_back({{rx_line, rx_station, pole_form->labelForField(rx_line),
                          pole_form->labelForField(rx_station)},
                         [](const C& c) { return c.fixed_rx_frame_visible; }});

  QWidget* gradient = page("Gradient array");
  text(gradient, "Text_gradient_C1", "Tx C1", [](C& c) -> std::string& { return c.gradient_c1; });
  text(gradient, "Text_gradient_C2", "Tx C2", [](C& c) -> std::string& { return c.gradient_c2; });
  QLineEdit* line_offset = text(gradient, "Text_gradient_line_offset", "Line number offset",
                                [](C& c) -> std::string& { return c.gradient_line_offset; });
  QLineEdit* station_offset = text(gradient, "Text_gradient_station_offset", "Station offset",
                                   [](C& c) -> std::string& { return c.gradient_station_offset; });
  auto* gradient_form = static_cast<QFormLayout*>(gradient->layout());
  for (QWidget* w :
       {static_cast<QWidget*>(line_offset), static_cast<QWidget*>(station_offset),
        gradient_form->labelForField(line_offset), gradient_form->labelForField(station_offset)})
    w->setVisible(false);

  QWidget* scaling = page("Coordinate scaling");
  QComboBox* coord = combo(scaling, "Combo_coord", "Coord Convention", false,
                           [](C& c) -> ComboValue& { return c.coord; });
  auto* diagrams = new QWidget(scaling);
  auto* diagram_row = new QHBoxLayout(diagrams);
  const char* order[2][5] = {{" C1", " C2", " P1", " P2", " P3"},
                             {" P3", " P2", " P1", " C2", " C1"}};
  for (int d = 0; d < 2; ++d) {
    auto* frame = new QGroupBox(d == 0 ? "C < P" : "C > P", diagrams);
    frame->setObjectName(QString("Frame1_%1").arg(d));
    frame->setMinimumSize(260, 70);
    for (int k = 0; k < 5; ++k) {
      auto* label = new QLabel(order[d][k], frame);
      label->move(10 + 50 * k, 20);
      const QString name = QString(order[d][k]).trimmed();
      const int slot = name == "C1"   ? 0
                       : name == "C2" ? 1
                       : name == "P1" ? 2
                       : name == "P2" ? 3
                                      : -1;
      if (slot >= 0) electrodes_[d][slot] = label;
    }
    const char* marks[2][2] = {{" Tx", "background: red"}, {" Rx", "background: lime"}};
    for (int m = 0; m < 2; ++m) {
      markers_[d][m] = new QLabel(marks[m][0], frame);
      markers_[d][m]->setStyleSheet(marks[m][1]);
      markers_[d][m]->move(10, 42);
    }
    diagram_row->addWidget(frame);
  }
  static_cast<QFormLayout*>(scaling->layout())->addRow(diagrams);
  const char* axes[2] = {"X", "Y"};
  for (int i = 0; i < 2; ++i) {
    text(scaling, i == 0 ? "Text_coord_scale_0" : "Text_coord_scale_1",
         i == 0 ? "X Coord Scale" : "Y Coord Scale",
         [i](C& c) -> std::string& { return c.coord_scale[i]; });
    text(scaling, i == 0 ? "Text_coord_offset_0" : "Text_coord_offset_1",
         (std::string(axes[i]) + " Coord Offset ").c_str(),
         [i](C& c) -> std::string& { return c.coord_offset[i]; });
  }
  text(scaling, "Text_coord_rounding_0", "Pre-scale Rounding",
       [](C& c) -> std::string& { return c.coord_rounding[0]; });
  text(scaling, "Text_coord_rounding_1", "Post-scale Rounding",
       [](C& c) -> std::string& { return c.coord_rounding[1]; });
  check(scaling, "Check_convert_map_to_local", " Convert Map to Local coords using location lookup",
        [](C& c) -> bool& { return c.convert_map_to_local; });
  auto* data_transform = new QPushButton("Data to Local Transform", scaling);
  data_transform->setObjectName("Command_define_data_transform");
  auto* local_transform = new QPushButton("Local to Map Transform", scaling);
  local_transform->setObjectName("Command_define_transform");
  static_cast<QFormLayout*>(scaling->layout())->addRow(data_transform, local_transform);
  QComboBox* dipoles = combo(scaling, "Combo_dipole_direction_options", "Dipole Selection Options",
                             true, [](C& c) -> ComboValue& { return c.dipole_direction_options; });
  QCheckBox* das = check(scaling, "Check_use_DAS_decode", "Use DAS decode option",
                         [](C& c) -> bool& { return c.use_das_decode; });
  QComboBox* tx_digits =
      combo(scaling, "Combo_DAS_decode_station_coordinates_0", "Number of Tx station digits", true,
            [](C& c) -> ComboValue& { return c.das_decode_station_coordinates[0]; });
  QComboBox* rx_digits =
      combo(scaling, "Combo_DAS_decode_station_coordinates_1", "Number of Rx station digits", true,
            [](C& c) -> ComboValue& { return c.das_decode_station_coordinates[1]; });
  auto* scaling_form = static_cast<QFormLayout*>(scaling->layout());
  visibility_.push_back({{dipoles, scaling_form->labelForField(dipoles)},
                         [](const C& c) { return c.dipole_selection_visible; }});
  visibility_.push_back({{das, tx_digits, rx_digits, scaling_form->labelForField(tx_digits),
                          scaling_form->labelForField(rx_digits)},
                         [](const C& c) { return c.das_controls_visible; }});

  // The option handlers run on the user's click, with the record brought up to date.
  auto on = [this](auto* widget, auto signal, void (import::ImportWindow::*handler)()) {
    connect(widget, signal, this,
            [this, handler] { run([this, handler] { (window_.get()->*handler)(); }); });
  };
  on(arraytype, &QComboBox::activated, &import::ImportWindow::arraytype_clicked);
  on(direction, &QComboBox::activated, &import::ImportWindow::line_direction_clicked);
  on(elrec_scaling, &QCheckBox::clicked, &import::ImportWindow::elrec_scaling_clicked);
  on(infinite_tx, &QCheckBox::clicked, &import::ImportWindow::ignore_fixed_tx_clicked);
  on(infinite_rx, &QCheckBox::clicked, &import::ImportWindow::ignore_fixed_rx_clicked);
  on(names, &QPushButton::clicked, &import::ImportWindow::specify_geosoft_names);
  on(elrec, &QPushButton::clicked, &import::ImportWindow::specify_elrec_coordinates);
  on(data_transform, &QPushButton::clicked, &import::ImportWindow::define_data_transform);
  on(local_transform, &QPushButton::clicked, &import::ImportWindow::define_local_transform);
  connect(coord, &QComboBox::activated, this, [this] {
    takeControls();
    place_markers();
  });
}

void ImportForm::place_markers() {
  const import::MarkerPlaces places = window_->coord_clicked();
  for (int d = 0; d < 2; ++d) {
    const import::MarkerPlace* marks[2] = {&places.tx[d], &places.rx[d]};
    for (int m = 0; m < 2; ++m) {
      const int a = electrodes_[d][static_cast<int>(marks[m]->first)]->x();
      const int b = electrodes_[d][static_cast<int>(marks[m]->second)]->x();
      markers_[d][m]->move((a + b) / 2, markers_[d][m]->y());
    }
  }
}

void ImportForm::showControls() {
  ImportWindowControls& c = controls();
  for (const TextBinding& t : texts_) t.box->setText(q(t.value(c)));
  for (const CheckBinding& b : checks_) b.box->setChecked(b.value(c));
  for (const ComboBinding& b : combos_) {
    const ComboValue& v = b.value(c);
    QStringList items;
    for (const std::string& item : v.items) items << q(item);
    b.box->clear();
    b.box->addItems(items);
    b.box->setCurrentIndex(v.position);
    if (b.box->isEditable()) b.box->setEditText(q(v.text));
  }
  // Hidden widgets in a hidden tab stay hidden; visibility is set on each of them.
  for (const Visibility& v : visibility_)
    for (QWidget* w : v.widgets)
      if (w) w->setVisible(v.shown(c));
  file_name_->setText(q(c.file_name));
  const import::ImportWindowState& state = import::import_window_state();
  count_box_->setText(q(state.count_box));
  text_pane_->setPlainText(q(state.text_pane));
  text_pane_->setVisible(!state.database_grid_visible);
  grid_->setVisible(state.database_grid_visible);
  if (state.database_grid_visible) {
    grid_->clear();
    grid_->setColumnCount(c.database_columns + 1);
    grid_->setRowCount(c.database_rows);
    const QStringList rows = q(c.database_table).split('\r', Qt::SkipEmptyParts);
    for (int r = 0; r < rows.size() && r < c.database_rows; ++r) {
      const QStringList cells = rows[r].split('\t');
      for (int k = 0; k < cells.size() && k <= c.database_columns; ++k)
        grid_->setItem(r, k, new QTableWidgetItem(cells[k]));
    }
    grid_->setCurrentCell(1, 1);
  }
  setCursor(c.hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
  place_markers();
}

void ImportForm::takeControls() {
  ImportWindowControls& c = controls();
  for (const TextBinding& t : texts_) t.value(c) = t.box->text().toStdString();
  for (const CheckBinding& b : checks_) b.value(c) = b.box->isChecked();
  for (const ComboBinding& b : combos_) {
    ComboValue& v = b.value(c);
    v.position = b.box->currentIndex();
    v.text = b.box->currentText().toStdString();
  }
}

void show_import_window(QWidget* main_window) {
  ImportForm form(main_window);
  form.exec();
}

void install_import_window_services(QWidget* main_window) {
  import::ImportWindowServices& services = import::import_window_services();
  services.set_main_caption = [main_window](const std::string& caption) {
    main_window->setWindowTitle(q(caption));
  };
  services.show_point_transform = [main_window] {
    PointTransformForm form(main_window);
    form.exec();
  };
  services.show_elrec_coordinates = [main_window] {
    ElrecCoordinatesForm form(main_window);
    form.exec();
  };
  install_location_import_form(main_window);
  install_em_import_form(main_window);
}

}  // namespace orvex::mainwin_qt
