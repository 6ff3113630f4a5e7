#include "mainwin_qt/import/geosoft_definitions_form.h"

#include "import/window/import_window_services.h"
#include "mainwin_qt/twips.h"
#include "util/runtime/screen_metrics.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace orvex::mainwin_qt {

namespace {

using Dialog = import::GeosoftDefinitionsDialog;

// The window's layout in twips.
constexpr double kGridWidth = 9015, kGridHeight = 6885;
constexpr double kNumberColumnWidth = 1000;
constexpr double kListWidth = 2400;

int pixels_x(double twips) {
  return static_cast<int>(std::lround(twips / static_cast<double>(util::twips_per_pixel_x())));
}

QString q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

GeosoftDefinitionsForm::GeosoftDefinitionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_geosoft_definitions");
  setWindowTitle("GEOSOFT Data Definitions");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont bold("Arial", 8);
  bold.setPointSizeF(8.5);
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);
  // A fixed border: the window is as large as its grid and buttons need, about the
  // 9560 by 8010 twips of its design.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* menus = new QMenuBar(this);
  QMenu* file = menus->addMenu("File");
  file->setObjectName("menu_file");
  QAction* read = file->addAction("Read Name List");
  read->setObjectName("menu_file_read");
  QAction* save = file->addAction("Save Name List");
  save->setObjectName("menu_file_save");
  layout->setMenuBar(menus);

  // The names page.
  names_page_ = new QFrame(this);
  names_page_->setObjectName("Frame_datadefs");
  auto* names_layout = new QVBoxLayout(names_page_);
  names_layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new QTableWidget(names_page_);
  grid_->setObjectName("Grid_datanames");
  grid_->setFixedSize(pixels_of({kGridWidth, kGridHeight}));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setHighlightSections(false);
  names_layout->addWidget(grid_);
  names_ = new QComboBox(grid_->viewport());
  names_->setObjectName("Combo_dataname");
  names_->setFixedWidth(pixels_x(kListWidth));
  for (const import::DatabaseNameEntry& e : dialog_.entries()) names_->addItem(q(e.text));
  names_->hide();
  names_->installEventFilter(this);
  scale_ = new QLineEdit(grid_->viewport());
  scale_->setObjectName("Text_scale");
  scale_->setFrame(false);
  scale_->hide();
  scale_->installEventFilter(this);
  auto* name_buttons = new QHBoxLayout;
  QPushButton* reset = button(names_page_, "Command_reset_names", "Reset Names");
  QPushButton* cancel = button(names_page_, "Command2", "Cancel");
  QPushButton* done = button(names_page_, "Command_done", "Done");
  name_buttons->addWidget(reset);
  name_buttons->addStretch(1);
  name_buttons->addWidget(cancel);
  name_buttons->addWidget(done);
  names_layout->addLayout(name_buttons);
  layout->addWidget(names_page_);

  // The frequency page, hidden until asked for.
  frequency_page_ = new QFrame(this);
  frequency_page_->setObjectName("Frame_freqdefs");
  auto* frequency_layout = new QVBoxLayout(frequency_page_);
  frequency_layout->setContentsMargins(0, 0, 0, 0);
  auto* label =
      new QLabel("Please define the base frequency and the number of harmonics for this dataset",
                 frequency_page_);
  label->setObjectName("Label1");
  label->setWordWrap(true);
  frequency_layout->addWidget(label);
  const auto box_row = [&](const char* label_name, const char* text, const char* box_name,
                           const std::string& value) {
    auto* row = new QHBoxLayout;
    auto* l = new QLabel(text, frequency_page_);
    l->setObjectName(label_name);
    auto* box = new QLineEdit(q(value), frequency_page_);
    box->setObjectName(box_name);
    row->addWidget(l);
    row->addWidget(box);
    frequency_layout->addLayout(row);
    return box;
  };
  base_frequency_ =
      box_row("Label2", "Base Frequency (Hz)", "Text_basefrequency", dialog_.base_frequency_text);
  harmonics_ =
      box_row("Label3", "Number of Harmonics", "Text_numharmonics", dialog_.harmonics_text);
  auto* frequency_buttons = new QHBoxLayout;
  QPushButton* frequency_cancel = button(frequency_page_, "Command6", "Cancel");
  QPushButton* next = button(frequency_page_, "Command5", "Next");
  frequency_buttons->addStretch(1);
  frequency_buttons->addWidget(frequency_cancel);
  frequency_buttons->addWidget(next);
  frequency_layout->addLayout(frequency_buttons);
  frequency_layout->addStretch(1);
  layout->addWidget(frequency_page_);

  fill_grid();

  const auto run = [this](auto&& action) {
    return [this, action] {
      action();
      follow();
    };
  };
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int, int) { clicked_in_grid(grid_selection()); });
  // A selection dragged over several rows closes the editors as a click would.
  connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] {
    const Dialog::Selection s = grid_selection();
    if (s.last_row != s.row) clicked_in_grid(s);
  });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int col) { clicked_in_grid(Dialog::Selection::cell(0, col)); });
  connect(names_, &QComboBox::activated, this, [this](int index) {
    dialog_.select_in_list(index);
    follow();
  });
  connect(scale_, &QLineEdit::textEdited, this,
          [this](const QString& text) { dialog_.set_scale_text(text.toStdString()); });
  connect(reset, &QPushButton::clicked, this, run([this] { dialog_.reset_names(); }));
  connect(done, &QPushButton::clicked, this, run([this] { dialog_.done(); }));
  connect(cancel, &QPushButton::clicked, this, run([this] { dialog_.cancel(); }));
  connect(frequency_cancel, &QPushButton::clicked, this, run([this] { dialog_.cancel(); }));
  connect(read, &QAction::triggered, this, run([this] { dialog_.read_name_list(); }));
  connect(save, &QAction::triggered, this, run([this] { dialog_.save_name_list(); }));
  connect(next, &QPushButton::clicked, this, run([this] {
            dialog_.base_frequency_text = base_frequency_->text().toStdString();
            dialog_.harmonics_text = harmonics_->text().toStdString();
            dialog_.next();
          }));
  follow();
}

void GeosoftDefinitionsForm::showFrequencyPage() {
  dialog_.show_frequency_page();
  follow();
}

void GeosoftDefinitionsForm::reject() {
  dialog_.close_box();
  QDialog::reject();
}

void GeosoftDefinitionsForm::fill_grid() {
  const int rows = dialog_.row_count() - 1;
  grid_->setRowCount(rows);
  grid_->setColumnCount(Dialog::kGridColumns);
  QStringList headers;
  for (int col = 0; col < Dialog::kGridColumns; ++col) headers << q(dialog_.cell(0, col));
  grid_->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < Dialog::kGridColumns; ++col)
      grid_->setItem(row, col, new QTableWidgetItem(q(dialog_.cell(row + 1, col))));
  // Each row, the header included, is as high as the list.
  const int row_height = names_->sizeHint().height();
  grid_->verticalHeader()->setDefaultSectionSize(row_height);
  grid_->horizontalHeader()->setFixedHeight(row_height);
  const int number_width = pixels_x(kNumberColumnWidth);
  const int list_width = pixels_x(kListWidth);
  const int text_width =
      pixels_x(std::round((kGridWidth - kListWidth - 2 * kNumberColumnWidth) / 3));
  const int widths[Dialog::kGridColumns] = {number_width, text_width, text_width, text_width,
                                            list_width};
  for (int col = 0; col < Dialog::kGridColumns; ++col) grid_->setColumnWidth(col, widths[col]);
}

Dialog::Selection GeosoftDefinitionsForm::grid_selection() const {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  if (ranges.isEmpty())
    return Dialog::Selection::cell(grid_->currentRow() + 1, grid_->currentColumn());
  const QTableWidgetSelectionRange& r = ranges.front();
  int last_row = r.bottomRow();
  for (const QTableWidgetSelectionRange& more : ranges)
    last_row = std::max(last_row, more.bottomRow());
  return {r.topRow() + 1, r.leftColumn(), last_row + 1, r.rightColumn()};
}

void GeosoftDefinitionsForm::clicked_in_grid(const Dialog::Selection& selection) {
  dialog_.click(selection);
  follow();
}

void GeosoftDefinitionsForm::follow() {
  if (following_) return;
  following_ = true;
  const int rows = dialog_.row_count() - 1;
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  for (int row = 0; row < rows; ++row)
    for (int col : {Dialog::kScale, Dialog::kDatabaseName}) {
      QTableWidgetItem* item = grid_->item(row, col);
      const QString text = q(dialog_.cell(row + 1, col));
      if (item && item->text() != text) item->setText(text);
    }
  const Dialog::Editor editor = dialog_.editor();
  if (editor != Dialog::Editor::Scale) scale_->hide();
  if (editor != Dialog::Editor::List) names_->hide();
  if (editor != Dialog::Editor::None) {
    QTableWidgetItem* item = grid_->item(dialog_.current_row() - 1, dialog_.current_col());
    const QRect cell = item ? grid_->visualItemRect(item) : QRect();
    if (editor == Dialog::Editor::Scale) {
      scale_->setGeometry(cell.adjusted(1, 1, 0, 0));
      const QString text = q(dialog_.scale_text());
      if (scale_->text() != text) scale_->setText(text);
      scale_->show();
      scale_->setFocus();
    } else {
      names_->move(cell.topLeft());
      names_->setCurrentIndex(dialog_.list_selection());
      names_->show();
      names_->setFocus();
    }
  }
  const bool names_page = dialog_.page() == Dialog::Page::Names;
  names_page_->setVisible(names_page);
  frequency_page_->setVisible(!names_page);
  following_ = false;
  if (!dialog_.open()) QDialog::done(dialog_.accepted() ? QDialog::Accepted : QDialog::Rejected);
}

bool GeosoftDefinitionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (following_) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (watched == scale_) dialog_.scale_escape();
    if (watched == names_) dialog_.list_escape();
    follow();
    return true;
  }
  if (event->type() == QEvent::FocusOut) {
    // The list's own popup and other windows taking the focus are not a move away.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      if (watched == scale_) dialog_.scale_focus_lost();
      if (watched == names_) dialog_.list_focus_lost();
      follow();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void install_geosoft_definitions_dialog(QWidget* main_window) {
  import::import_window_services().show_geosoft_definitions = [main_window] {
    GeosoftDefinitionsForm form(main_window);
  form.exec();
};
}  // namespace orvex::mainwin_qt

}  // namespace orvex::mainwin_qt
