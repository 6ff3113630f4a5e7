#include "mainwin_qt/import/location_import_form.h"

#include "import/locations/location_import_run.h"
#include "import/locations/location_import_services.h"
#include "mainwin_qt/twips.h"
#include "util/runtime/event_pump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>

namespace orvex::mainwin_qt {

namespace {

using import::LocationImportDialog;
using import::LocationImportLayout;

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 9240;

QRect twips_rect(int left, int top, int width, int height) {
  const QSize origin = pixels_of({static_cast<double>(left), static_cast<double>(top)});
  const QSize size = pixels_of({static_cast<double>(width), static_cast<double>(height)});
  return {origin.width(), origin.height(), size.width(), size.height()};
}

QLineEdit* box(QWidget* parent, const char* name, const char* tip) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setToolTip(tip);
  return b;
}

void set_text(QLineEdit* b, const std::string& text) {
  if (b->text() != q(text)) b->setText(q(text));
}

constexpr const char* kHelpText =
    "Location data can be imported in two styles.\r\n\r\n"
    "File includes Line and Station values: the file gives the map X and Y and/or the "
    "elevations of the electrode locations, for each line and station.\r\n\r\n"
    "File does not include Line and Station values: the file gives map X and Y with "
    "elevations; the electrodes' elevations are interpolated from them after their line "
    "and station values are turned into local and then map coordinates.\r\n\r\n"
    "The line number can be given in three ways:\r\n"
    "1. The Line number is included as a normal column in the data file\r\n"
    "2. The Line number is included as a Geosoft style Line number (blank the Line column "
    "and turn on the Geosoft option)\r\n"
    "3. There is no Line number in the file (blank the Line column, turn the Geosoft option "
    "off and type the Line number; one line only)\r\n\r\n"
    "The option buttons give the line direction when the line values carry no N, S, E or W "
    "suffix.";

}  // namespace

LocationImportForm::LocationImportForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_import_xyz");
  setWindowTitle("Import Data Locations");
  resize(pixels_of({9600, 8890}));
  build();
  dialog_.load();
  refresh();
}

void LocationImportForm::build() {
  file_ = box(this, "Text_data_locations",
              "The name of the file containing station location information to be imported");
  auto* file_label = new QLabel("File Name", this);
  file_label->setGeometry(twips_rect(kFrameLeft, 150, 1000, 285));
  file_->setGeometry(twips_rect(1200, 120, 7200, 315));
  auto* choose = new QPushButton("...", this);
  choose->setObjectName("Command_select_data_location_file");
  choose->setToolTip("Click on this button to select the location data file");
  choose->setGeometry(twips_rect(8500, 120, 500, 315));
  connect(file_, &QLineEdit::textEdited, this,
          [this](const QString& t) { dialog_.data_locations_box = t.toStdString(); });
  connect(choose, &QPushButton::clicked, this, [this] {
    dialog_.choose_file();
    refresh();
  });
  file_->installEventFilter(this);

  format_frame_ = new QGroupBox(this);
  format_frame_->setObjectName("Frame_format");
  auto* fg = new QGridLayout(format_frame_);
  nhead_ =
      box(format_frame_, "Text_locations_nhead", "The first line in file containing valid data");
  name_line_ = box(format_frame_, "Text_locations_name_line",
                   "The number of the line containing the names of the data columns");
  fg->addWidget(new QLabel("First data line", format_frame_), 0, 0);
  fg->addWidget(nhead_, 0, 1);
  fg->addWidget(new QLabel("Line containing column names", format_frame_), 0, 2);
  fg->addWidget(name_line_, 0, 3);
  connect(nhead_, &QLineEdit::textEdited, this,
          [this](const QString& t) { dialog_.nhead_box = t.toStdString(); });
  connect(name_line_, &QLineEdit::textEdited, this, [this](const QString& t) {
    dialog_.change_name_line(t.toStdString());
    refresh();
  });

  line_frame_ = new QGroupBox(this);
  line_frame_->setObjectName("Frame_line_defintion");
  auto* lg = new QGridLayout(line_frame_);
  line_ = box(line_frame_, "Text_locations_line",
              "The column of the Line number in the data file (blank the field to ignore)");
  station_ = box(line_frame_, "Text_locations_station",
                 "The column containing the Station value in the data file (blank the field to "
                 "ignore)");
  geosoft_line_ = new QCheckBox("File has Geosoft Line headers", line_frame_);
  geosoft_line_->setObjectName("Check_geosoft_line");
  geosoft_line_->setToolTip(
      "Turn this on if the data file contains Geosoft style line definitions");
  line_number_ = box(line_frame_, "Text_locations_line_number",
                     "Specified Line number to use if not provided in the data file");
  lg->addWidget(new QLabel("Line Column", line_frame_), 0, 0);
  lg->addWidget(line_, 0, 1);
  lg->addWidget(new QLabel("Station Column", line_frame_), 0, 2);
  lg->addWidget(station_, 0, 3);
  lg->addWidget(geosoft_line_, 1, 0, 1, 2);
  lg->addWidget(new QLabel("Line Number", line_frame_), 1, 2);
  lg->addWidget(line_number_, 1, 3);
  const char* directions[] = {
      "  Line is Local N, Station is Local E", "  Line is Local E, Station is Local N",
      "  Line is Local S, Station is Local E", "  Line is Local W, Station is Local N"};
  for (int k = 0; k < 4; ++k) {
    auto* r = new QRadioButton(directions[k], line_frame_);
    r->setObjectName(QString("Option_linedirection_%1").arg(k));
    r->setToolTip(
        "Use this Option button to specify the line direction if the Line column in the data "
        "file does not have a N,S,E or W suffix");
    lg->addWidget(r, 2 + k / 2, 2 * (k % 2), 1, 2);
    connect(r, &QRadioButton::clicked, this, [this, k] { dialog_.line_direction_option = k; });
    directions_[static_cast<std::size_t>(k)] = r;
  }
  connect(geosoft_line_, &QCheckBox::clicked, this, [this](bool on) { dialog_.geosoft_line = on; });
  connect(line_number_, &QLineEdit::textEdited, this,
          [this](const QString& t) { dialog_.line_number_box = t.toStdString(); });

  map_frame_ = new QGroupBox(this);
  map_frame_->setObjectName("Frame_map_coords");
  auto* mg = new QGridLayout(map_frame_);
  const char* x_labels[] = {"X coordinate", "X offset", "X scale", "Min X", "Max X"};
  const char* y_labels[] = {"Y coordinate", "Y Offset", "Y scale", "Min Y", "Max Y"};
  const char* x_tips[] = {
      "The column containing the Map X coordinate value (blank the field to ignore)",
      "The offset value to add to the X coord. Formula is X=val*scale+offset",
      "The scale value to apply to the X coord. Formula is X=val*scale+offset",
      "The minimum X value to import (blank to ignore)",
      "The maximum X value to import (blank to ignore)"};
  const char* y_tips[] = {
      "The column containing the Map Y coordinate value (blank the field to ignore)",
      "The offset value to add to the Y coord. Formula is Y=val*scale+offset",
      "The scale value to apply to the Y coord. Formula is Y=val*scale+offset",
      "The minimum Y value to import (blank to ignore)",
      "The maximum Y value to import (blank to ignore)"};
  for (std::size_t k = 0; k < 5; ++k) {
    map_x_[k] = box(map_frame_, "", x_tips[k]);
    map_x_[k]->setObjectName(QString("Text_locations_map_x_%1").arg(k));
    map_y_[k] = box(map_frame_, "", y_tips[k]);
    map_y_[k]->setObjectName(QString("Text_locations_map_y_%1").arg(k));
    mg->addWidget(new QLabel(x_labels[k], map_frame_), 0, static_cast<int>(k));
    mg->addWidget(map_x_[k], 1, static_cast<int>(k));
    mg->addWidget(new QLabel(y_labels[k], map_frame_), 2, static_cast<int>(k));
    mg->addWidget(map_y_[k], 3, static_cast<int>(k));
    if (k > 0) {
      connect(map_x_[k], &QLineEdit::textEdited, this,
              [this, k](const QString& t) { dialog_.map_x_boxes[k] = t.toStdString(); });
      connect(map_y_[k], &QLineEdit::textEdited, this,
              [this, k](const QString& t) { dialog_.map_y_boxes[k] = t.toStdString(); });
    }
  }
  const char* z_labels[] = {"Elevation", "Elev Offset", "Elev scale"};
  const char* z_tips[] = {
      "The column containing reading elevation (blank the field to ignore)",
      "The offset value to add to the elevation. Formula is Elev=val*scale+offset",
      "The scale value to apply to the elevation. Formula is Elev=val*scale+offset"};
  for (std::size_t k = 0; k < 3; ++k) {
    zpos_[k] = box(map_frame_, "", z_tips[k]);
    zpos_[k]->setObjectName(QString("Text_locations_zpos_%1").arg(k));
    mg->addWidget(new QLabel(z_labels[k], map_frame_), 4, static_cast<int>(k));
    mg->addWidget(zpos_[k], 5, static_cast<int>(k));
    if (k > 0)
      connect(zpos_[k], &QLineEdit::textEdited, this,
              [this, k](const QString& t) { dialog_.zpos_boxes[k] = t.toStdString(); });
  }
  min_elevation_ = box(map_frame_, "Text_min_elevation",
                       "The minimum elevation value which will be imported (blank the field to "
                       "ignore)");
  mg->addWidget(new QLabel("Min valid Elevation", map_frame_), 4, 3);
  mg->addWidget(min_elevation_, 5, 3);
  connect(min_elevation_, &QLineEdit::textEdited, this,
          [this](const QString& t) { dialog_.min_elevation_box = t.toStdString(); });
  auto* limits = new QPushButton("Get XY limits from database", map_frame_);
  limits->setObjectName("Command_get_XY_limits");
  mg->addWidget(limits, 5, 4);
  connect(limits, &QPushButton::clicked, this, [this] {
    import::get_xy_limits(dialog_);
    refresh();
  });
  topography_ = new QCheckBox("X/Y are defined in map coordinates ", map_frame_);
  topography_->setObjectName("Check_display_topography");
  mg->addWidget(topography_, 6, 0, 1, 3);
  connect(topography_, &QCheckBox::clicked, this,
          [this](bool on) { dialog_.display_topography = on; });

  // The column boxes: typed numbers while no names are known, the picker on a click.
  const std::pair<QLineEdit*, int32_t> columns[] = {{line_, import::kPickLine},
                                                    {station_, import::kPickStation},
                                                    {map_x_[0], import::kPickMapX},
                                                    {map_y_[0], import::kPickMapY},
                                                    {zpos_[0], import::kPickElevation}};
  for (const auto& [b, target] : columns) {
    b->setProperty("picker_target", target);
    b->installEventFilter(this);
    connect(b, &QLineEdit::textEdited, this, [this, target = target](const QString& t) {
      dialog_.type_column(target, t.toStdString());
      refresh();
    });
  }

  listing_ = new QTextEdit(this);
  listing_->setObjectName("Text_data_file");
  listing_->setReadOnly(true);
  listing_->setLineWrapMode(QTextEdit::NoWrap);
  listing_->setFontFamily("Courier New");
  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid_database");
  names_ = new QComboBox(this);
  names_->setObjectName("Combo_names");
  names_->hide();
  connect(names_, &QComboBox::activated, this, [this](int position) {
    dialog_.choose_name(position);
    refresh();
  });

  style_ = new QComboBox(this);
  style_->setObjectName("Combo_import_style");
  style_->setToolTip(
      "Use this drop-down list to select the type of information that the data file contains");
  style_->addItems(
      {"File includes Line and Station values", "File does not include Line and Station values"});
  auto* style_label = new QLabel("Location Import Style", this);
  style_label->setGeometry(twips_rect(kFrameLeft, 8000, 1800, 285));
  style_->setGeometry(twips_rect(1950, 7950, 3800, 315));
  connect(style_, &QComboBox::activated, this, [this](int style) {
    dialog_.select_style(style);
    refresh();
  });
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar_load_data");
  progress_->setGeometry(twips_rect(6000, 7950, 3360, 315));

  struct Button {
    const char* name;
    const char* caption;
    int left;
  };
  const Button buttons[] = {{"Command_view_file", "View Data File", 120},
                            {"Command_import_xyz_0", "Scan Data File", 1980},
                            {"Command_import_xyz_1", "Import Data", 3840},
                            {"Command_Help", "Help", 5700},
                            {"Command_done", "Done", 7560}};
  for (const Button& b : buttons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setGeometry(twips_rect(b.left, 8400, 1740, 375));
  }
  connect(findChild<QPushButton*>("Command_view_file"), &QPushButton::clicked, this, [this] {
    dialog_.load_text_file();
    refresh();
  });
  connect(findChild<QPushButton*>("Command_import_xyz_0"), &QPushButton::clicked, this,
          [this] { run(import::LocationImportRun::kScan); });
  connect(findChild<QPushButton*>("Command_import_xyz_1"), &QPushButton::clicked, this,
          [this] { run(import::LocationImportRun::kImport); });
  connect(findChild<QPushButton*>("Command_Help"), &QPushButton::clicked, this, [this] {
    dialog_.show_help();
    refresh();
  });
  connect(findChild<QPushButton*>("Command_done"), &QPushButton::clicked, this, [this] {
    if (!dialog_.run_active) accept();
  });

  help_frame_ = new QGroupBox(this);
  help_frame_->setObjectName("Frame_help");
  auto* hg = new QGridLayout(help_frame_);
  auto* help_text = new QTextEdit(help_frame_);
  help_text->setObjectName("Text1");
  help_text->setReadOnly(true);
  help_text->setPlainText(kHelpText);
  auto* help_done = new QPushButton("Done", help_frame_);
  help_done->setObjectName("Command_Done_help");
  hg->addWidget(help_text, 0, 0);
  hg->addWidget(help_done, 1, 0);
  help_frame_->setGeometry(twips_rect(0, 0, 9600, 8890));
  connect(help_done, &QPushButton::clicked, this, [this] {
    dialog_.hide_help();
    refresh();
  });
}

bool LocationImportForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && watched == file_) {
    dialog_.choose_file();
    refresh();
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    const QVariant target = watched->property("picker_target");
    if (target.isValid() && !dialog_.names.empty()) {
      auto* b = static_cast<QLineEdit*>(watched);
      dialog_.click_column_box(target.toInt());
      const QPoint at = b->mapTo(this, QPoint(0, 0));
      names_->setGeometry(at.x(), at.y(), b->width(), b->height());
      refresh();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void LocationImportForm::run(int32_t index) {
  // The run yields to window events at each whole percent: the form shows its progress
  // and listing then.
  std::function<void()> previous;
  previous = util::install_event_pump([this, &previous] {
    refresh();
    if (previous) previous();
  });
  import::LocationImportRun(dialog_).run(index);
  util::install_event_pump(previous);
  refresh();
}

void LocationImportForm::reject() {
  if (!dialog_.run_active) QDialog::reject();
}

void LocationImportForm::place_frames() {
  const LocationImportLayout& l = dialog_.layout;
  format_frame_->setGeometry(
      twips_rect(kFrameLeft, l.format_top, kFrameWidth, LocationImportLayout::kFormatHeight));
  line_frame_->setGeometry(twips_rect(kFrameLeft, l.line_definition_top, kFrameWidth,
                                      LocationImportLayout::kLineDefinitionHeight));
  map_frame_->setGeometry(twips_rect(kFrameLeft, l.map_coords_top, kFrameWidth,
                                     LocationImportLayout::kMapCoordsHeight));
  const QRect preview = twips_rect(kFrameLeft, l.preview_top, kFrameWidth, l.preview_height);
  listing_->setGeometry(preview);
  grid_->setGeometry(preview);
  format_frame_->setVisible(l.format_visible);
  line_frame_->setVisible(l.line_definition_visible);
  topography_->setVisible(l.topography_check_visible);
}

void LocationImportForm::fill_grid() {
  if (grid_shown_ == dialog_.changes) return;
  grid_shown_ = dialog_.changes;
  const QStringList rows = q(dialog_.grid_table).split('\r', Qt::SkipEmptyParts);
  grid_->clear();
  grid_->setColumnCount(dialog_.grid_columns);
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split('\t');
    for (int c = 0; c < cells.size() && c < dialog_.grid_columns; ++c)
      grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  if (!rows.isEmpty())
    grid_->setCurrentCell(rows.size() > 1 ? 1 : 0, dialog_.grid_columns > 1 ? 1 : 0);
}

void LocationImportForm::refresh() {
  const LocationImportDialog& d = dialog_;
  // What the form writes into its own boxes is no user's edit: only textEdited reaches the
  // dialog, and the picker's own moves are blocked here.
  set_text(file_, d.data_locations_box);
  set_text(nhead_, d.nhead_box);
  set_text(name_line_, d.name_line_box);
  set_text(line_, d.line_box);
  set_text(station_, d.station_box);
  set_text(line_number_, d.line_number_box);
  for (std::size_t k = 0; k < 5; ++k) {
    set_text(map_x_[k], d.map_x_boxes[k]);
    set_text(map_y_[k], d.map_y_boxes[k]);
  }
  for (std::size_t k = 0; k < 3; ++k) set_text(zpos_[k], d.zpos_boxes[k]);
  set_text(min_elevation_, d.min_elevation_box);
  geosoft_line_->setChecked(d.geosoft_line);
  topography_->setChecked(d.display_topography);
  if (d.line_direction_option >= 0 && d.line_direction_option < 4)
    directions_[static_cast<std::size_t>(d.line_direction_option)]->setChecked(true);
  {
    const QSignalBlocker block(style_);
    style_->setCurrentIndex(d.import_style);
  }
  {
    const QSignalBlocker block(names_);
    names_->clear();
    for (const std::string& n : d.names) names_->addItem(q(n));
    names_->setCurrentIndex(d.picker_position);
    names_->setVisible(d.picker_visible);
    if (d.picker_visible) names_->raise();
  }
  if (listing_->toPlainText() != q(d.listing_text)) {
    listing_->setPlainText(q(d.listing_text));
    listing_->moveCursor(QTextCursor::End);
  }
  listing_->setVisible(!d.grid_visible);
  grid_->setVisible(d.grid_visible);
  if (d.grid_visible) fill_grid();
  progress_->setVisible(d.progress_visible);
  progress_->setValue(d.progress_percent);
  setCursor(d.hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
  place_frames();
  help_frame_->setVisible(d.help_visible);
  if (d.help_visible) help_frame_->raise();
}

void install_location_import_form(QWidget* main_window) {
  import::location_import_services().show_dialog = [main_window] {
    LocationImportForm form(main_window);
  form.exec();
};
}  // namespace orvex::mainwin_qt

}  // namespace orvex::mainwin_qt
