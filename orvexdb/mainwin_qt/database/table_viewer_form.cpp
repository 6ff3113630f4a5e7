#include "mainwin_qt/database/table_viewer_form.h"

#include "mainwin_qt/database/table_viewer_model.h"
#include "mainwin_qt/twips.h"

#include "commands/shell_services.h"
#include "mainwin/database/table_form_size.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace orvex::mainwin_qt {

namespace {

constexpr int kEnterKey = 13;
// Sizes of the controls below the grid, in twips.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kDataControlGap = 120;

QRect pixel_rect(double left, double top, double width, double height) {
  const QSize origin = pixels_of({left, top});
  const QSize size = pixels_of({width, height});
  return {origin.width(), origin.height(), std::max(size.width(), 1), std::max(size.height(), 1)};
}

}  // namespace

TableViewerForm::TableViewerForm(std::string name, QWidget* parent)
    : QDialog(parent), viewer_(std::move(name)) {
  setObjectName(QStringLiteral("Form_view_table"));
  setWindowTitle(QStringLiteral("Database Table"));

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("MSFlexGrid_table"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  edit_ = new QLineEdit(grid_->viewport());
  edit_->setObjectName(QStringLiteral("Text_edit"));
  edit_->setAlignment(Qt::AlignRight);
  QFont font(QStringLiteral("Arial"), 10);
  font.setBold(true);
  edit_->setFont(font);
  edit_->hide();
  edit_->installEventFilter(this);

  data_control_ = new QWidget(this);
  data_control_->setObjectName(QStringLiteral("Data_lookup"));
  auto* bar = new QHBoxLayout(data_control_);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  const char* const arrows[] = {"|<", "<", ">", ">|"};
  for (int i = 0; i < 4; ++i) {
    navigation_[i] = new QToolButton(data_control_);
    navigation_[i]->setText(QString::fromLatin1(arrows[i]));
    navigation_[i]->setObjectName(QStringLiteral("Data_lookup_move_%1").arg(i));
  }
  data_caption_ = new QLabel(data_control_);
  bar->addWidget(navigation_[0]);
  bar->addWidget(navigation_[1]);
  bar->addWidget(data_caption_, 1);
  bar->addWidget(navigation_[2]);
  bar->addWidget(navigation_[3]);

  allow_edit_ = new QPushButton(QStringLiteral("Start Editing"), this);
  allow_edit_->setObjectName(QStringLiteral("Command_allow_edit"));
  allow_edit_->setAutoDefault(false);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  done_->setObjectName(QStringLiteral("Command_done"));
  done_->setAutoDefault(false);

  // Load: the design size is the minimum; a larger stored size is taken.
  minimum_ = mainwin::table_form_design_size;
  resize(pixels_of(minimum_));
  minimum_ = twips_of(size());
  if (const auto stored = mainwin::stored_table_form_size(minimum_)) resize(pixels_of(*stored));

  viewer_.load();
  setWindowTitle(QString::fromStdString(viewer_.caption()));
  allow_edit_->setVisible(viewer_.allow_edit_shown());

  model_ = new TableViewerModel(viewer_, this);
  grid_->setModel(model_);
  if (model_->canFetchMore(QModelIndex())) model_->fetchMore(QModelIndex());

  connect(grid_, &QTableView::clicked, this, &TableViewerForm::cell_clicked);
  connect(edit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { viewer_.editor_text_changed(text.toStdString()); });
  const auto on_scroll = [this] {
    viewer_.scrolled();
    sync_editor();
  };
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, on_scroll);
  connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, on_scroll);
  connect(allow_edit_, &QPushButton::clicked, this, [this] {
    viewer_.toggle_editing();
    allow_edit_->setText(QString::fromStdString(viewer_.allow_edit_caption()));
    sync_editor();
  });
  connect(done_, &QPushButton::clicked, this, [this] {
    mainwin::save_table_form_size(twips_of(size()));
    accept();
  });
  connect(navigation_[0], &QToolButton::clicked, this,
          [this] { reposition(viewer_.move_first()); });
  connect(navigation_[1], &QToolButton::clicked, this,
          [this] { reposition(viewer_.move_previous()); });
  connect(navigation_[2], &QToolButton::clicked, this, [this] { reposition(viewer_.move_next()); });
  connect(navigation_[3], &QToolButton::clicked, this, [this] { reposition(viewer_.move_last()); });

  lay_out();
  // The data control stands on the first record once it has its recordset.
  if (viewer_.current_record() >= 0) reposition(viewer_.move_first());
}

TableViewerForm::~TableViewerForm() {
  // The model goes first: it reads the viewer.
  grid_->setModel(nullptr);
  delete model_;
  viewer_.unload();
}

QToolButton* TableViewerForm::navigationButton(int which) const {
  return which >= 0 && which < 4 ? navigation_[which] : nullptr;
}

void TableViewerForm::done(int result) {
  viewer_.reset_cell_editor();
  sync_editor();
  QDialog::done(result);
}

void TableViewerForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (const auto back = mainwin::table_form_spring_back(twips_of(size()), minimum_)) {
    resize(pixels_of(*back));
    return;
  }
  lay_out();
}

void TableViewerForm::lay_out() {
  if (!grid_) return;
  const mainwin::TableFormLayout l = mainwin::table_form_layout(twips_of(size()));
  grid_->setGeometry(pixel_rect(l.grid.left, l.grid.top, l.grid.width, l.grid.height));
  const int bar_width = std::max(l.allow_edit_left - kDataControlGap - l.grid.left, 1);
  data_control_->setGeometry(pixel_rect(l.grid.left, l.buttons_top, bar_width, kButtonHeight));
  allow_edit_->setGeometry(
      pixel_rect(l.allow_edit_left, l.buttons_top, kButtonWidth, kButtonHeight));
  done_->setGeometry(pixel_rect(l.done_left, l.buttons_top, kButtonWidth, kButtonHeight));
}

void TableViewerForm::cell_clicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (!viewer_.open_editor(index.row() + 1, index.column())) return;
  const QRect cell = grid_->visualRect(index);
  // A box that cannot be as low as the row is centred on it.
  const int height = std::max(edit_->sizeHint().height(), cell.height());
  edit_->setGeometry(cell.left(), cell.top() - (height - cell.height()) / 2, cell.width(), height);
  edit_->setText(QString::fromStdString(viewer_.editor().text));
  edit_->show();
  edit_->raise();
  edit_->setFocus();
  edit_->selectAll();
}

bool TableViewerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      store_on_enter();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TableViewerForm::store_on_enter() {
  const auto changed = viewer_.editor_key(kEnterKey);
  sync_editor();
  if (changed) model_->cell_changed(changed->first, changed->second);
}

void TableViewerForm::sync_editor() {
  if (!viewer_.editor().shown && edit_->isVisible()) {
    edit_->hide();
    grid_->setFocus();
  }
}

void TableViewerForm::reposition(int64_t grid_row) {
  sync_editor();
  model_->follow_viewer();
  if (grid_row < 1 || grid_row > model_->rowCount()) return;
  const int row = static_cast<int>(grid_row - 1);
  const QModelIndex first = model_->index(row, 0);
  const QModelIndex last = model_->index(row, std::max(model_->columnCount() - 1, 0));
  if (!grid_->viewport()->rect().contains(grid_->visualRect(first)))
    grid_->scrollTo(first, QAbstractItemView::PositionAtTop);
  // The whole record is highlighted, with its first column current.
  QItemSelectionModel* selection = grid_->selectionModel();
  selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
  data_caption_->setText(QStringLiteral("Record %1").arg(grid_row));
  sync_editor();
}

void install_table_viewer(QWidget* main_window) {
  commands::shell_services().show_table_viewer = [main_window] {
    TableViewerForm form(commands::shell_state().view_table_name, main_window);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
