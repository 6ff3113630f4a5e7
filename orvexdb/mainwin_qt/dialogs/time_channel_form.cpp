#include "mainwin_qt/dialogs/time_channel_form.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "view/control_event_guard.h"
#include "view/view_state.h"

namespace orvex::mainwin_qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TimeChannelForm::TimeChannelForm(kestrine::dao::Database& database, QWidget* parent)
    : QDialog(parent), dialog_(database) {
  setObjectName("TimeChannels");
  setWindowTitle("Time Channel Information");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* menus = new QMenuBar(this);
  auto* file = menus->addMenu("File");
  file->setObjectName("menu_file");
  save_default_ = file->addAction("Save as Default");
  save_definitions_ = file->addAction("Save Definitions");
  layout->setMenuBar(menus);

  auto* names = new QHBoxLayout;
  auto* name_label = new QLabel("Name", this);
  sets_ = new QComboBox(this);
  sets_->setObjectName("Combo_windows");
  rename_ = new QPushButton("Rename", this);
  rename_->setObjectName("Command_rename_windows");
  delete_ = new QPushButton("Delete", this);
  delete_->setObjectName("Command_delete_windows");
  names->addWidget(name_label);
  names->addWidget(sets_, 1);
  names->addWidget(rename_);
  names->addWidget(delete_);
  layout->addLayout(names);
  name_label->setVisible(dialog_.names_visible);
  sets_->setVisible(dialog_.names_visible);
  rename_->setVisible(dialog_.names_visible);
  delete_->setVisible(dialog_.names_visible);

  auto* fields = new QFormLayout;
  const auto text_box = [this](const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    return box;
  };
  number_of_windows_ = text_box("Text_number_of_windows");
  number_of_windows_->setReadOnly(true);
  first_delay_ = text_box("Text_firstdelay");
  mx_start_ = text_box("Text_mxstart");
  mx_end_ = text_box("Text_mxend");
  fields->addRow("Number of windows", number_of_windows_);
  fields->addRow("First delay (ms)", first_delay_);
  fields->addRow("Mx start (ms)", mx_start_);
  fields->addRow("Mx end (ms)", mx_end_);
  layout->addLayout(fields);

  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid_timechan");
  grid_->setColumnCount(4);
  grid_->setHorizontalHeaderLabels({" Window", " Start", " End", " Width"});
  grid_->verticalHeader()->setVisible(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid_, 1);
  editor_ = new QLineEdit(grid_->viewport());
  editor_->setObjectName("Text_edit");
  editor_->setFrame(false);
  editor_->hide();
  editor_->installEventFilter(this);

  auto* closing = new QHBoxLayout;
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  for (QPushButton* b : {rename_, delete_, cancel_, done_}) b->setAutoDefault(false);
  closing->addStretch(1);
  closing->addWidget(cancel_);
  closing->addWidget(done_);
  layout->addLayout(closing);

  fromDialog();

  connect(sets_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    dialog_.choose_set(index);
    fromDialog();
  });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    const auto rows = grid_->selectionModel()->selectedRows().size();
    dialog_.select_cell(row + 1, column, rows > 1 ? static_cast<int32_t>(rows) : 1);
    fromDialog();
  });
  connect(first_delay_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (view::view_state().control_event_guard) return;
    dialog_.first_delay_changed(text.toStdString());
    showGrid();
  });
  connect(mx_start_, &QLineEdit::textChanged, this,
          [this](const QString& text) { dialog_.mx_start_changed(text.toStdString()); });
  connect(mx_end_, &QLineEdit::textChanged, this,
          [this](const QString& text) { dialog_.mx_end_changed(text.toStdString()); });
  connect(rename_, &QPushButton::clicked, this, [this] {
    dialog_.rename_set();
    fromDialog();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    dialog_.delete_set();
    fromDialog();
  });
  connect(save_default_, &QAction::triggered, this, [this] { dialog_.save_definitions(0); });
  connect(save_definitions_, &QAction::triggered, this, [this] { dialog_.save_definitions(1); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_by_button_ = true;
    dialog_.cancel();
    QDialog::reject();
  });
  connect(done_, &QPushButton::clicked, this, [this] {
    if (editor_->isVisible()) {
      dialog_.editor_text = editor_->text().toStdString();
      dialog_.editor_lost_focus();
    }
    if (dialog_.done()) accept();
    fromDialog();
  });
}

void TimeChannelForm::reject() {
  // The close box (and Escape): nothing stored, the current set put back.
  if (!cancelled_by_button_) dialog_.dismiss();
  QDialog::reject();
}

bool TimeChannelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      dialog_.editor_escape();
      editor_->setText(q(dialog_.editor_text));
      return true;
    }
    if (event->type() == QEvent::FocusOut && editor_->isVisible()) {
      dialog_.editor_text = editor_->text().toStdString();
      dialog_.editor_lost_focus();
      fromDialog();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TimeChannelForm::fromDialog() {
  view::ControlEventGuardScope guard;
  number_of_windows_->setText(q(dialog_.number_of_windows));
  first_delay_->setText(q(dialog_.first_delay));
  mx_start_->setText(q(dialog_.mx_start));
  mx_end_->setText(q(dialog_.mx_end));
  sets_->clear();
  for (const auto& entry : dialog_.entries) sets_->addItem(q(entry.text), entry.id);
  sets_->setCurrentIndex(dialog_.selected_entry);
  rename_->setEnabled(dialog_.rename_enabled);
  delete_->setEnabled(dialog_.delete_enabled);
  showGrid();
  placeEditor();
}

void TimeChannelForm::showGrid() {
  grid_->setRowCount(static_cast<int>(dialog_.grid.size()));
  for (size_t i = 0; i < dialog_.grid.size(); ++i) {
    const auto& row = dialog_.grid[i];
    const std::string* cells[] = {&row.window, &row.start, &row.end, &row.width};
    for (int c = 0; c < 4; ++c)
      grid_->setItem(static_cast<int>(i), c, new QTableWidgetItem(q(*cells[c])));
  }
}

void TimeChannelForm::placeEditor() {
  if (!dialog_.editor_visible) {
    editor_->hide();
    return;
  }
  const QRect cell = grid_->visualRect(
      grid_->model()->index(dialog_.edit_row() - 1, mainwin::TimeChannelDialog::width_column));
  editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
  editor_->setText(q(dialog_.editor_text));
  editor_->show();
  editor_->setFocus();
}

}  // namespace orvex::mainwin_qt
