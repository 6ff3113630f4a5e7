#include "mainwin_qt/import/em_import_form.h"

#include "display_qt/grapher_graph.h"
#include "mainwin_qt/dialogs/small_windows.h"
#include "qelplot/grapher.h"
#include "desktop_qt/qt_desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

namespace {

using mainwin::EmImportDialog;
using mainwin::EmPlanPoint;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

QLineEdit* box(const char* text, const char* tip, QWidget* parent) {
  auto* b = new QLineEdit(QString::fromLatin1(text), parent);
  if (tip) b->setToolTip(QString::fromLatin1(tip));
  return b;
}

}  // namespace

QColor em_plan_colour(EmPlanPoint::Colour colour) {
  switch (colour) {
    case EmPlanPoint::Colour::green:
      return QColor(0, 255, 0);
    case EmPlanPoint::Colour::blue:
      return QColor(0, 0, 255);
    case EmPlanPoint::Colour::red:
      return QColor(255, 0, 0);
    case EmPlanPoint::Colour::black:
      break;
  }
  return QColor(0, 0, 0);
}

void paint_em_plan(QPainter& painter, const QSize& size, const std::vector<EmPlanPoint>& plan) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const EmPlanPoint& p : plan) {
    const double half = p.width / 2.0;
    painter.fillRect(QRectF(p.x - half, p.y - half, p.width, p.width), em_plan_colour(p.colour));
  }
}

EmPlanPicture::EmPlanPicture(EmImportDialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  setObjectName(QStringLiteral("Picture_locations"));
  setMouseTracking(true);
  setMinimumSize(287, 223);
}

void EmPlanPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_em_plan(painter, size(), dialog_.plan);
}

void EmPlanPicture::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMovedTo(event->position().x(), event->position().y());
}

void EmPlanPicture::resizeEvent(QResizeEvent*) {
  // The plan is laid out in the picture's own pixels.
  dialog_.picture_width = width();
  dialog_.picture_height = height();
}

EmImportForm::EmImportForm(EmImportDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  setObjectName(QStringLiteral("Form_Gilvane"));
  setWindowTitle(QStringLiteral("EM Data Import"));
  resize(973, 751);
  build();
  refresh();
}

EmImportForm::~EmImportForm() { dialog_.decay_graph = nullptr; }

template <class F>
void EmImportForm::act(F f) {
  if (updating_) return;
  take_boxes();
  f();
  refresh();
}

void EmImportForm::take_boxes() {
  mainwin::EmLoopBoxes& l = dialog_.loop;
  std::string* boxes[] = {&l.side_x, &l.side_y,    &l.centre_x, &l.centre_y,
                          &l.turns,  &l.frequency, &l.delay};
  for (size_t i = 0; i < loop_.size(); ++i) *boxes[i] = s(loop_[i]->text());
  dialog_.linear_text = s(linear_->text());
  dialog_.line_direction = direction_->currentIndex();
  dialog_.import_all_components = all_components_->isChecked();
  dialog_.component_choice = components_->currentIndex();
  for (size_t i = 0; i < profile_.size(); ++i)
    dialog_.profile_choice[i] = profile_[i]->currentIndex();
}

void EmImportForm::build() {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  top->addLayout(left, 2);
  top->addLayout(right, 3);

  // File page: the folders, the pattern and the file list.
  folders_model_ = new QFileSystemModel(this);
  kestrine::desktop::keep_database_side_files_closed(*folders_model_);
  folders_model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_model_->setRootPath(QString());
  folders_ = new QTreeView(this);
  folders_->setObjectName(QStringLiteral("Dir_binary"));
  folders_->setModel(folders_model_);
  for (int c = 1; c < folders_model_->columnCount(); ++c) folders_->hideColumn(c);
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("Drive_binary"));
  extension_ = box("PRC*", "File extension for data files to be selected", this);
  extension_->setObjectName(QStringLiteral("Text_file_extension"));
  files_ = new QListWidget(this);
  files_->setObjectName(QStringLiteral("File_binary"));
  left->addWidget(folder_);
  left->addWidget(folders_, 2);
  auto* ext_row = new QHBoxLayout;
  ext_row->addWidget(new QLabel(QStringLiteral("File Extension"), this));
  ext_row->addWidget(extension_);
  left->addLayout(ext_row);
  left->addWidget(files_, 2);

  connect(folders_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    act([&] { dialog_.set_folder(s(folders_model_->filePath(index))); });
  });
  connect(folder_, &QLineEdit::editingFinished, this,
          [this] { act([&] { dialog_.set_folder(s(folder_->text())); }); });
  connect(extension_, &QLineEdit::textChanged, this,
          [this](const QString& t) { act([&] { dialog_.set_extension(s(t)); }); });
  connect(files_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { act([&] { dialog_.choose_file(files_->row(item)); }); });

  // The preview: text, decay graph with its slider, the plan with its read-out.
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("Text_file"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  right->addWidget(text_, 2);
  auto* preview = new QHBoxLayout;
  graph_ = new qel::Grapher(this, qel::Grapher::Variant::MainProgram);
  graph_->setObjectName(QStringLiteral("qzgraph_em_decay"));
  graph_->setPlotPoints(true);
  graph_->setDataNull(-999);
  graph_->setMarkerSize(20);
  graph_adapter_ = std::make_unique<display_qt::GrapherGraph>(graph_, logicalDpiX(), logicalDpiY());
  dialog_.decay_graph = graph_adapter_.get();
  slider_ = new QScrollBar(Qt::Vertical, this);
  slider_->setObjectName(QStringLiteral("Slider_raw_channel"));
  slider_->setMinimum(1);
  connect(slider_, &QScrollBar::valueChanged, this,
          [this](int v) { act([&] { dialog_.slider_changed(v); }); });
  preview->addWidget(graph_, 3);
  preview->addWidget(slider_);
  auto* plan_column = new QVBoxLayout;
  plan_ = new EmPlanPicture(dialog_, this);
  connect(plan_, &EmPlanPicture::mouseMovedTo, this,
          [this](double x, double y) { act([&] { dialog_.mouse_moved(x, y); }); });
  plan_column->addWidget(plan_, 1);
  auto* status = new QHBoxLayout;
  for (auto& panel : status_) {
    panel = new QLabel(this);
    status->addWidget(panel);
  }
  plan_column->addLayout(status);
  preview->addLayout(plan_column, 2);
  right->addLayout(preview, 3);

  auto* options = new QGridLayout;
  skip_reading_ = new QCheckBox(QStringLiteral("Skip this reading"), this);
  skip_reading_->setToolTip(
      QStringLiteral("Turn this on if the reading should be flagged as invalid"));
  connect(skip_reading_, &QCheckBox::clicked, this,
          [this](bool on) { act([&] { dialog_.skip_reading_clicked(on); }); });
  skip_flagged_ = new QCheckBox(QStringLiteral("Do not import skipped readings"), this);
  skip_flagged_->setToolTip(
      QStringLiteral("Turn this on if the reading should not be imported into the database "));
  connect(skip_flagged_, &QCheckBox::clicked, this,
          [this](bool on) { act([&] { dialog_.skip_flagged_clicked(on); }); });
  linear_ = box("1", nullptr, this);
  options->addWidget(skip_reading_, 0, 0);
  options->addWidget(skip_flagged_, 0, 1);
  options->addWidget(new QLabel(QStringLiteral("Linear cut-off"), this), 0, 2);
  options->addWidget(linear_, 0, 3);
  right->addLayout(options);

  auto* tx = new QGroupBox(QStringLiteral("Tx Definitions"), this);
  auto* tx_grid = new QGridLayout(tx);
  const char* const x_tip = "Total width of the loop in the X axis direction in metres";
  const char* const y_tip = "Total width of the loop in the Y axis direction in metres";
  const struct {
    const char* caption;
    const char* text;
    const char* tip;
  } loop_boxes[] = {{"Tx X Side length (m)", "", x_tip},
                    {"Tx Y Side length (m)", "", y_tip},
                    {"Tx X Centre", "0", x_tip},
                    {"Tx Y Centre", "0", y_tip},
                    {"Turns", "1", "Number of transmitter loop windings"},
                    {"Tx freq (Hz)", "", nullptr},
                    {"Tx Delay (ms)", "0", "Inherent delay time for the transmitter loop"}};
  for (size_t i = 0; i < loop_.size(); ++i) {
    loop_[i] = box(loop_boxes[i].text, loop_boxes[i].tip, tx);
    tx_grid->addWidget(new QLabel(QString::fromLatin1(loop_boxes[i].caption), tx),
                       static_cast<int>(i / 4) * 2, static_cast<int>(i % 4));
    tx_grid->addWidget(loop_[i], static_cast<int>(i / 4) * 2 + 1, static_cast<int>(i % 4));
  }
  right->addWidget(tx);

  auto* line_row = new QHBoxLayout;
  direction_ = new QComboBox(this);
  direction_->setObjectName(QStringLiteral("Combo_line_direction"));
  direction_->addItems({QStringLiteral("Station is X, Line is Y (EW line)"),
                        QStringLiteral("Station is Y, Line is X (NS line)")});
  direction_->setCurrentIndex(-1);
  direction_->setToolTip(QStringLiteral(
      "Use this to specify if the line is alligned with the local grid x axis (ie station is "
      "x) or the local grid y axis (ie station is y)"));
  geographic_ = new QCheckBox(QStringLiteral("Coordinates are Geographic"), this);
  connect(geographic_, &QCheckBox::clicked, this,
          [this](bool on) { act([&] { dialog_.geographic_clicked(on); }); });
  auto* define_projection = new QPushButton(QStringLiteral("Define Projection"), this);
  connect(define_projection, &QPushButton::clicked, this,
          [this] { act([&] { dialog_.define_projection(); }); });
  auto* define_coords = new QPushButton(QStringLiteral("Define Profile Coordinates"), this);
  connect(define_coords, &QPushButton::clicked, this,
          [this] { act([&] { dialog_.define_coordinates(); }); });
  line_row->addWidget(new QLabel(QStringLiteral("Line Direction"), this));
  line_row->addWidget(direction_);
  line_row->addWidget(geographic_);
  line_row->addWidget(define_projection);
  line_row->addWidget(define_coords);
  right->addLayout(line_row);

  auto* components = new QGroupBox(QStringLiteral("Components"), this);
  auto* comp = new QGridLayout(components);
  all_components_ = new QCheckBox(QStringLiteral("Import all components"), components);
  all_components_->setChecked(true);
  all_components_->setToolTip(QStringLiteral(
      "Turn this on if the all components in the files are to be imported into the database"));
  auto* separate = new QCheckBox(QStringLiteral("Create separate nodes"), components);
  separate->setChecked(true);
  separate->setToolTip(QStringLiteral(
      "Turn this on if the components are to be stored to separate nodes in the database"));
  components_ = new QComboBox(components);
  components_->setObjectName(QStringLiteral("Combo_components"));
  components_->setToolTip(
      QStringLiteral("Use this to select a single component to import into the database"));
  comp->addWidget(all_components_, 0, 0);
  comp->addWidget(separate, 1, 0);
  comp->addWidget(new QLabel(QStringLiteral("Select component to import"), components), 0, 1);
  comp->addWidget(components_, 1, 1);
  right->addWidget(components);

  auto* buttons = new QHBoxLayout;
  const char* const captions[] = {"Import Data File", "Import All Data Files", "Load Channels"};
  for (int i = 0; i < 3; ++i) {
    import_[static_cast<size_t>(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
    import_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Command_import_files"));
    import_[static_cast<size_t>(i)]->setProperty("Index", i);
    connect(import_[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { act([&] { dialog_.import_files(i); }); });
    buttons->addWidget(import_[static_cast<size_t>(i)]);
  }
  done_ = new QPushButton(QStringLiteral("Done"), this);
  done_->setObjectName(QStringLiteral("Command_done_select_files"));
  connect(done_, &QPushButton::clicked, this, [this] {
    act([&] { dialog_.done(); });
    accept();
  });
  buttons->addWidget(done_);
  right->addLayout(buttons);

  // The projection page and the profile-coordinate page, laid over the file page.
  projection_page_ = new QGroupBox(QStringLiteral("Projection defintions"), this);
  auto* projection = new QVBoxLayout(projection_page_);
  projection->addWidget(new QGroupBox(QStringLiteral("Projection"), projection_page_), 1);
  auto* process = new QPushButton(QStringLiteral("Process Data"), projection_page_);
  connect(process, &QPushButton::clicked, this,
          [this] { act([&] { dialog_.apply_projection(); }); });
  projection->addWidget(process);
  projection_page_->setGeometry(12, 6, 600, 300);
  projection_page_->setAutoFillBackground(true);

  profile_page_ = new QGroupBox(this);
  auto* profile = new QGridLayout(profile_page_);
  const auto& roles = EmImportDialog::role_captions();
  for (size_t i = 0; i < profile_.size(); ++i) {
    profile_[i] = new QComboBox(profile_page_);
    profile_[i]->setObjectName(QStringLiteral("Combo_profile_col"));
    profile->addWidget(new QLabel(QString::fromLatin1(roles[i]), profile_page_),
                       static_cast<int>(i), 0);
    profile->addWidget(profile_[i], static_cast<int>(i), 1);
  }
  const char* const profile_tips[] = {"Optional field containing Rx roll",
                                      "Optional field containing Rx pitch",
                                      "Optional field containing vertical separation between Tx "
                                      "and Rx (positive down)",
                                      "Optional field containing along-line separation between "
                                      "Tx and Rx",
                                      "Optional field containing lateral separation between Tx "
                                      "and Rx (positive down)"};
  for (size_t i = 0; i < 5; ++i) profile_[7 + i]->setToolTip(QString::fromLatin1(profile_tips[i]));
  auto* ok = new QPushButton(QStringLiteral("OK"), profile_page_);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), profile_page_);
  auto* clear =
      new QPushButton(QStringLiteral("Clear profile coordinate defintions"), profile_page_);
  connect(ok, &QPushButton::clicked, this, [this] { act([&] { dialog_.coordinates_done(); }); });
  connect(cancel, &QPushButton::clicked, this,
          [this] { act([&] { dialog_.coordinates_cancelled(); }); });
  connect(clear, &QPushButton::clicked, this,
          [this] { act([&] { dialog_.clear_coordinates(); }); });
  profile->addWidget(ok, 13, 0);
  profile->addWidget(cancel, 13, 1);
  profile->addWidget(clear, 14, 0, 1, 2);
  profile_page_->setGeometry(0, 0, 480, 520);
  profile_page_->setAutoFillBackground(true);
}

void EmImportForm::refresh() {
  updating_ = true;
  const EmImportDialog& d = dialog_;
  folder_->setText(q(d.folder));
  if (extension_->text() != q(d.extension_text)) extension_->setText(q(d.extension_text));
  QStringList names;
  for (const std::string& f : d.files) names << q(f);
  QStringList shown;
  for (int i = 0; i < files_->count(); ++i) shown << files_->item(i)->text();
  if (shown != names) {
    files_->clear();
    files_->addItems(names);
  }
  files_->setCurrentRow(d.file_index);
  if (text_->toPlainText() != q(d.file_text)) text_->setPlainText(q(d.file_text));
  slider_->setMaximum(std::max(1, d.slider_max));
  slider_->setValue(d.slider_value);
  slider_->setVisible(d.slider_visible);
  skip_reading_->setChecked(d.skip_this_reading);
  skip_flagged_->setChecked(d.skip_flagged_readings);
  linear_->setText(q(d.linear_text));
  const std::string* boxes[] = {&d.loop.side_x,   &d.loop.side_y, &d.loop.centre_x,
                                &d.loop.centre_y, &d.loop.turns,  &d.loop.frequency,
                                &d.loop.delay};
  for (size_t i = 0; i < loop_.size(); ++i) loop_[i]->setText(q(*boxes[i]));
  direction_->setCurrentIndex(d.line_direction);
  geographic_->setChecked(d.geographic);
  all_components_->setChecked(d.import_all_components);
  QStringList items;
  for (const std::string& c : d.component_items) items << q(c);
  QStringList current;
  for (int i = 0; i < components_->count(); ++i) current << components_->itemText(i);
  if (current != items) {
    components_->clear();
    components_->addItems(items);
  }
  components_->setCurrentIndex(d.component_choice);
  import_[0]->setEnabled(d.import_buttons_enabled);
  import_[1]->setEnabled(d.import_buttons_enabled);
  for (size_t i = 0; i < status_.size(); ++i) status_[i]->setText(q(d.status_panels[i]));
  projection_page_->setVisible(d.projection_page_visible);
  if (d.projection_page_visible) projection_page_->raise();
  profile_page_->setVisible(d.profile_page_visible);
  if (d.profile_page_visible) {
    QStringList columns;
    for (const std::string& c : d.profile_columns) columns << q(c);
    for (size_t i = 0; i < profile_.size(); ++i) {
      if (profile_[i]->count() != columns.size()) {
        profile_[i]->clear();
        profile_[i]->addItems(columns);
      }
      profile_[i]->setCurrentIndex(d.profile_choice[i]);
    }
    profile_page_->raise();
  }
  plan_->update();
  updating_ = false;
}

void install_em_import_form(QWidget* main_window) {
  mainwin::EmImportServices& services = mainwin::em_import_services();
  services.show_dialog = [main_window](EmImportDialog& dialog) {
    EmImportForm form(dialog, main_window);
    form.exec();
  };
  services.show_flag_progress = [main_window](const std::string& progress) {
    static QPointer<FileViewerForm> shown;
    FileViewerForm* viewer = shown.data();
    if (viewer == nullptr) {
      viewer = new FileViewerForm(main_window);
      viewer->setAttribute(Qt::WA_DeleteOnClose);
      shown = viewer;
    }
    if (QFrame* files = viewer->fileViewFrame()) files->setVisible(false);
    if (QFrame* report = viewer->reportFrame()) report->setVisible(true);
    if (QPlainTextEdit* text = viewer->progressText()) {
      text->setVisible(true);
      text->setPlainText(QString::fromStdString(progress));
      text->moveCursor(QTextCursor::End);
    }
    viewer->show();
  };
}

}  // namespace orvex::mainwin_qt
