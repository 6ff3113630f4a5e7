#include "qelfile/file_view.h"

#include "qelfile/ebcdic_tables.h"
#include "qelfile/save_display.h"

#include "desktop/desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr int kSteps[] = {1, 2, 3, 4, 8, 16, 400, 3200};
constexpr const char* kStepLabels[] = {"1", "2", "3", "4", "8", "16", "Page", "32K"};
const char* const kFormatNames[] = {"Hex", "Integer", "Uint", "Long", "Single", "Double"};
const char* const kPanelLabels[] = {"Integer", "Unsigned integer", "Long integer", "Text",
                                    "Single",  "Double",           "24 bit"};

QFont fixed_font(int points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(points);
  font.setBold(true);
  return font;
}

QByteArray bytes_of(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PageArea::PageArea(Painter paint, Press press, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)), press_(std::move(press)) {
  setAutoFillBackground(true);
}

void PageArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (paint_) paint_(painter);
}

void PageArea::mousePressEvent(QMouseEvent* event) {
  if (press_) press_(event);
}

FileView::FileView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  text_page_ = new QPlainTextEdit;
  text_page_->setReadOnly(true);
  text_page_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_page_->setFont(fixed_font(10));
  tabs_->addTab(text_page_, "Plain Text");
  tabs_->addTab(buildBinaryTab(), "Binary");
  layout->addWidget(tabs_, 1);

  auto* name_row = new QHBoxLayout;
  name_box_ = new QLineEdit;
  name_box_->setReadOnly(true);
  QFont name_font = name_box_->font();
  name_font.setBold(true);
  name_box_->setFont(name_font);
  auto* choose = new QToolButton;
  choose->setText("...");
  connect(choose, &QToolButton::clicked, this, &FileView::chooseFile);
  name_row->addWidget(name_box_, 1);
  name_row->addWidget(choose);
  layout->addLayout(name_row);
}

QWidget* FileView::buildBinaryTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);

  bar_ =
      new PageArea([this](QPainter& p) { paintBar(p); }, [this](QMouseEvent* e) { clickBar(e); });
  bar_->setFixedWidth(9);
  locations_ = new PageArea([this](QPainter& p) { paintLocations(p, false); }, {});
  offsets_ = new PageArea([this](QPainter& p) { paintLocations(p, true); }, {});
  data_ =
      new PageArea([this](QPainter& p) { paintData(p); }, [this](QMouseEvent* e) { clickData(e); });
  characters_ = new PageArea([this](QPainter& p) { paintCharacters(p); }, {});
  QPalette data_palette = data_->palette();
  data_palette.setColor(QPalette::Window, QColor(224, 224, 224));
  data_->setPalette(data_palette);
  QPalette char_palette = characters_->palette();
  char_palette.setColor(QPalette::Window, QColor(192, 192, 192));
  characters_->setPalette(char_palette);
  locations_->setFont(fixed_font(10));
  offsets_->setFont(fixed_font(10));
  data_->setFont(fixed_font(9));
  characters_->setFont(fixed_font(10));
  // Wide enough for 64-bit positions and offsets.
  const QFontMetrics location_metrics(locations_->font());
  locations_->setMinimumWidth(location_metrics.horizontalAdvance(QString(14, '0')));
  offsets_->setMinimumWidth(location_metrics.horizontalAdvance(QString(12, '0')));
  data_->setMinimumSize(QFontMetrics(data_->font()).horizontalAdvance(QString(66, '0')),
                        25 * (QFontMetrics(data_->font()).height() + 1));
  characters_->setMinimumWidth(location_metrics.horizontalAdvance(QString(18, '0')));

  grid->addWidget(new QLabel("Byte location"), 0, 1);
  grid->addWidget(new QLabel(" Hex offset"), 0, 2);
  grid->addWidget(new QLabel("Binary display page"), 0, 3);
  grid->addWidget(new QLabel("ASCII display"), 0, 4);
  grid->addWidget(bar_, 1, 0);
  grid->addWidget(locations_, 1, 1);
  grid->addWidget(offsets_, 1, 2);
  grid->addWidget(data_, 1, 3);
  grid->addWidget(characters_, 1, 4);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(1, 1);

  auto* controls = new QHBoxLayout;
  // Formats and options.
  auto* format_box = new QGroupBox;
  auto* format_layout = new QVBoxLayout(format_box);
  formats_ = new QListWidget;
  for (const char* name : kFormatNames) formats_->addItem(name);
  formats_->setCurrentRow(0);
  connect(formats_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && model_.set_format(static_cast<DisplayFormat>(row + 2))) DisplayBinaryPage(0);
  });
  format_layout->addWidget(formats_);
  little_endian_ = new QCheckBox("Little Endian");
  little_endian_->setChecked(true);
  ibm370_ = new QCheckBox("IBM 370");
  vulcan_ = new QCheckBox("Vulcan Binary");
  ebcdic_ = new QCheckBox("EBCDIC");
  for (QCheckBox* box : {little_endian_, ibm370_, vulcan_, ebcdic_}) {
    format_layout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this] {
      auto& options = model_.options();
      options.little_endian = little_endian_->isChecked();
      options.ibm370 = ibm370_->isChecked();
      options.vulcan = vulcan_->isChecked();
      options.ebcdic = ebcdic_->isChecked();
      DisplayBinaryPage(0);
    });
  }
  controls->addWidget(format_box);

  // Number panel.
  auto* number_box = new QGroupBox;
  auto* number_layout = new QGridLayout(number_box);
  for (int i = 0; i < 7; ++i) {
    panel_[i] = new QLineEdit;
    panel_[i]->setReadOnly(true);
    panel_[i]->setFont(fixed_font(9));
    const int column = i < 3 ? 0 : 2;
    const int row = i < 3 ? i : i - 3;
    number_layout->addWidget(new QLabel(kPanelLabels[i]), row, column);
    number_layout->addWidget(panel_[i], row, column + 1);
  }
  auto* save = new QPushButton("Save Display");
  connect(save, &QPushButton::clicked, this, [this] {
    if (model_.has_file()) save_display(model_);
  });
  number_layout->addWidget(save, 4, 0, 1, 2);
  controls->addWidget(number_box, 1);

  // Scroll buttons and position.
  auto* move_layout = new QVBoxLayout;
  auto* scroll_box = new QGroupBox;
  auto* scroll_layout = new QGridLayout(scroll_box);
  for (int i = 0; i < 8; ++i) {
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    const int step = kSteps[i];
    connect(up, &QToolButton::clicked, this, [this, step] {
      if (model_.scroll(-step) == MoveResult::Moved) DisplayBinaryPage(step == 16 ? 1 : 0);
    });
    connect(down, &QToolButton::clicked, this, [this, step] {
      if (model_.scroll(step) == MoveResult::Moved) DisplayBinaryPage(step == 16 ? 2 : 0);
    });
    scroll_layout->addWidget(up, 0, i);
    scroll_layout->addWidget(down, 1, i);
    scroll_layout->addWidget(new QLabel(kStepLabels[i]), 2, i, Qt::AlignHCenter);
  }
  move_layout->addWidget(scroll_box);
  auto* position_box = new QGroupBox;
  auto* position_layout = new QGridLayout(position_box);
  position_layout->addWidget(new QLabel("Absolute byte position"), 0, 0, 1, 3);
  position_box_ = new QLineEdit("1");
  position_layout->addWidget(position_box_, 1, 0);
  struct Button {
    const char* text;
    const char* tip;
    std::function<MoveResult()> move;
  };
  const Button buttons[] = {
      {"Start", "Position at start of file", [this] { return model_.to_start(); }},
      {"End", "Position at end of file", [this] { return model_.to_end(); }},
      {"Set", "Position at specified byte position",
       [this] { return model_.set_position(position_box_->text().toStdString()); }},
  };
  int column = 1;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.text);
    button->setToolTip(b.tip);
    connect(button, &QPushButton::clicked, this, [this, move = b.move] {
      if (move() == MoveResult::Moved) DisplayBinaryPage(0);
    });
    position_layout->addWidget(button, 1 + (column - 1) / 2, 1 + (column - 1) % 2);
    ++column;
  }
  move_layout->addWidget(position_box);
  controls->addLayout(move_layout);

  grid->addLayout(controls, 2, 0, 1, 5);
  return tab;
}

QString FileView::Filename() const { return QString::fromStdString(model_.file_name()); }

void FileView::setFilename(const QString& path) {
  load(path);
  emit FilenameChanged("FileName");
}

void FileView::load(const QString& path) {
  const bool found = model_.load(path.toStdString());
  name_box_->setText(QString::fromStdString(model_.shown_name()));
  text_page_->clear();
  if (!found) return;
  QString text;
  for (const auto& line : model_.text_page().lines) text += QString::fromStdString(line) + "\n";
  text_page_->setPlainText(text);
  {
    const QSignalBlocker block(formats_);
    formats_->setCurrentRow(0);
  }
  DisplayBinaryPage(0);
}

void FileView::chooseFile() {
  kestrine::desktop::FileDialogRequest request;
  request.title = "Select the file to view";
  request.filters = {{"All files (*.*)", "*"}};
  request.file_name = model_.file_name();
  request.path_must_exist = true;
  const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
  if (chosen && !chosen->empty()) load(QString::fromStdString(chosen->front()));
}

int FileView::cellWidth() const { return std::max(1, data_->width() / FileViewModel::kCols); }
int FileView::rowHeight() const { return std::max(1, data_->height() / FileViewModel::kRows); }

void FileView::DisplayByteLocations(int param) {
  if (param < 0 || param > 2) return;
  locations_->update();
  offsets_->update();
}

void FileView::DisplayFileContents(int param) {
  if (param < 0 || param > 2) return;
  data_->update();
}

void FileView::GetBinaryBytes(int row, int col, int n, QByteArray& chstr, int& ierr) const {
  chstr = bytes_of(model_.get_binary_bytes(row, col, n, ierr));
}

void FileView::PrintAscii(int) { characters_->update(); }

void FileView::PrintRowr(int row, QString& line) const {
  line = QString::fromStdString(model_.row_text(row));
}

void FileView::ShowBinaryNums(int row, int col) {
  const NumberPanel p = model_.number_panel(row, col);
  const std::string* texts[] = {
      &p.integer, &p.unsigned_integer, &p.long_integer, &p.text, &p.single, &p.dbl, &p.bits24};
  for (int i = 0; i < 7; ++i) panel_[i]->setText(QString::fromStdString(*texts[i]));
}

QByteArray FileView::Translate(QByteArray inText, const QByteArray& xlatTable) const {
  return bytes_of(filebytes::translate(std::string_view(inText.constData(), inText.size()),
                                       std::string_view(xlatTable.constData(), xlatTable.size())));
}

QByteArray FileView::ASCII_To_EBCDIC_Table() const {
  return bytes_of(filebytes::ascii_to_ebcdic_table());
}

QByteArray FileView::EBCDIC_To_ASCII_Table() const {
  return bytes_of(filebytes::ebcdic_to_ascii_table());
}

void FileView::DisplayBinaryPage(int param) {
  DisplayByteLocations(param);
  DisplayFileContents(param);
  PrintAscii(0);
  afterSelection();
}

void FileView::ReOpenBinaryFile(int param) {
  const MoveResult result = model_.reopen(model_.page_top());
  applyMove(result);
  if (result == MoveResult::Moved) DisplayBinaryPage(param);
}

void FileView::applyMove(MoveResult result) {
  if (result == MoveResult::Beep) QApplication::beep();
}

void FileView::afterSelection() {
  if (!model_.has_file()) return;
  position_box_->setText(QString::fromStdString(model_.position_text()));
  bar_->update();
  data_->update();
  ShowBinaryNums(model_.selected_row(), model_.selected_col());
}

QWidget* FileView::dataArea() const { return data_; }
QWidget* FileView::positionBar() const { return bar_; }

void FileView::paintData(QPainter& painter) {
  if (!model_.has_file()) return;
  const int cell = cellWidth();
  const int row_height = rowHeight();
  const QFontMetrics metrics(data_->font());
  const int rows = model_.shown_rows();
  for (int row = 1; row <= rows; ++row) {
    const int y = (row - 1) * row_height;
    int x = 1;
    bool blue = true;
    for (const auto& item : model_.row_items(row)) {
      const int width = cell * item.bytes;
      painter.setPen(blue ? QColor(0, 0, 255) : QColor(255, 0, 0));
      // Texts longer than their columns are cut there.
      painter.drawText(QRect(x, y, width, row_height), Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromStdString(item.text).trimmed());
      x += width;
      blue = !blue;
    }
  }
  painter.setPen(Qt::black);
  painter.drawRect((model_.selected_col() - 1) * cell, (model_.selected_row() - 1) * row_height,
                   cell - 1, row_height - 1);
}

void FileView::paintBar(QPainter& painter) {
  painter.fillRect(bar_->rect(), palette().window());
  if (!model_.has_file() || model_.file_length() <= 0) return;
  const int y = static_cast<int>(bar_->height() * model_.selected_fraction());
  painter.fillRect(0, y - 2, bar_->width(), 5, Qt::black);
}

void FileView::paintLocations(QPainter& painter, bool offsets) {
  if (!model_.has_file()) return;
  const int row_height = rowHeight();
  const int rows = model_.shown_rows();
  for (int row = 1; row <= rows; ++row) {
    const std::string text = offsets ? model_.offset_text(row) : model_.location_text(row);
    painter.drawText(QRect(1, (row - 1) * row_height, locations_->width(), row_height),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
  }
}

void FileView::paintCharacters(QPainter& painter) {
  if (!model_.has_file()) return;
  const int row_height = rowHeight();
  const int rows = model_.shown_rows();
  for (int row = 1; row <= rows; ++row)
    painter.drawText(QRect(1, (row - 1) * row_height, characters_->width(), row_height),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(model_.character_row(row)));
}

void FileView::clickData(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !model_.has_file()) return;
  const QPoint at = event->position().toPoint();
  // Clicks outside the 25 x 16 cells are ignored.
  if (model_.select_cell(at.y() / rowHeight() + 1, at.x() / cellWidth() + 1)) afterSelection();
}

void FileView::clickBar(QMouseEvent* event) {
  if (!model_.has_file()) return;
  const double fraction = event->position().y() / std::max(1, bar_->height());
  const MoveResult result = model_.bar_click(fraction);
  applyMove(result);
  if (result == MoveResult::Moved) DisplayBinaryPage(0);
}

QVariantMap FileView::saveProperties() const {
  QVariantMap bag;
  if (!model_.file_name().empty()) bag.insert("FileName", Filename());
  return bag;
}

void FileView::loadProperties(const QVariantMap& bag) {
  setFilename(bag.value("FileName").toString());
}

}  // namespace qel
