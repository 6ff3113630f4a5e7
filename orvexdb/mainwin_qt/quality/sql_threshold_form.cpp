#include "mainwin_qt/quality/sql_threshold_form.h"

#include "commands/quality_commands_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex::mainwin_qt {

namespace {

constexpr const char* kActionNames[4] = {"Check_repeat_data_use", "Check_repeat_res_use",
                                         "Check_repeat_IP_use", "Check_repeat_mask_use"};
constexpr const char* kActionCaptions[8] = {"Turn Use Data Flag On",
                                            "Turn Use Data Flag Off",
                                            "Turn Use Resistivity On",
                                            "Turn Use Resistivity Off",
                                            "Turn Use IP On",
                                            "Turn Use IP Off",
                                            "Unmask data",
                                            "Mask data"};

}  // namespace

SqlThresholdForm::SqlThresholdForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_SQL_threshold");
  setWindowTitle(QString::fromLatin1(thresholds::SqlThresholdWindow::kCaption));
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(new QLabel("Query", this));
  query_ = new QPlainTextEdit(this);
  query_->setObjectName("Text_query");
  query_->setToolTip("SQL query to select the data records");
  layout->addWidget(query_);

  auto* names_row = new QHBoxLayout;
  names_row->addWidget(new QLabel("Data Field", this));
  names_ = new QComboBox(this);
  names_->setObjectName("Combo_data_names");
  for (const char* name : thresholds::SqlThresholdWindow::kDataNames) names_->addItem(name);
  names_->setCurrentIndex(-1);
  names_row->addWidget(names_);
  paste_ = new QPushButton("Paste Name", this);
  paste_->setObjectName("Command_paste_name");
  paste_->setAutoDefault(false);
  names_row->addWidget(paste_);
  layout->addLayout(names_row);

  layout->addWidget(new QLabel("Action", this));
  auto* grid = new QGridLayout;
  for (int pair = 0; pair < 4; ++pair)
    for (int k = 0; k < 2; ++k) {
      auto* box = new QCheckBox(kActionCaptions[pair * 2 + k], this);
      box->setObjectName(kActionNames[pair]);
      box->setProperty("Index", k);
      grid->addWidget(box, pair, k);
      actions_[static_cast<size_t>(pair * 2 + k)] = box;
    }
  layout->addLayout(grid);
  delete_ = new QCheckBox("Delete data from database", this);
  delete_->setObjectName("Check_delete_data");
  layout->addWidget(delete_);

  auto* buttons = new QHBoxLayout;
  const char* captions[2] = {"Test This Query", "Apply the query"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(captions[i], this);
    button->setObjectName("Command_test_query");
    button->setProperty("Index", i);
    button->setAutoDefault(false);
    buttons->addWidget(button);
    query_buttons_[static_cast<size_t>(i)] = button;
  }
  count_ = new QLineEdit(this);
  count_->setObjectName("Text_count");
  count_->setToolTip("Number of records satisfying the query");
  count_->setReadOnly(true);
  buttons->addWidget(count_);
  auto* help = new QPushButton("Help", this);
  help->setObjectName("Command_help_query");
  help->setAutoDefault(false);
  buttons->addWidget(help);
  auto* done = new QPushButton("Done", this);
  done->setObjectName("Command_done");
  done->setAutoDefault(false);
  buttons->addWidget(done);
  layout->addLayout(buttons);

  help_frame_ = new QFrame(this);
  help_frame_->setObjectName("Frame_help");
  help_frame_->setFrameShape(QFrame::Box);
  help_frame_->setAutoFillBackground(true);
  auto* help_layout = new QVBoxLayout(help_frame_);
  help_pages_ = new QComboBox(help_frame_);
  help_pages_->setObjectName("Combo_sql");
  for (const char* page : thresholds::SqlThresholdWindow::kHelpPages) help_pages_->addItem(page);
  help_layout->addWidget(help_pages_);
  help_heading_ = new QLabel(help_frame_);
  help_text_ = new QLabel(help_frame_);
  help_text_->setWordWrap(true);
  help_layout->addWidget(help_heading_);
  help_layout->addWidget(help_text_, 1);
  auto* done_help = new QPushButton("Done", help_frame_);
  done_help->setObjectName("Command_done_help");
  help_layout->addWidget(done_help);
  help_frame_->hide();
  showHelpPage(0);

  connect(paste_, &QPushButton::clicked, this, [this] {
    toWindow();
    window_.Command_paste_name_Click();
    fromWindow();
    query_->setFocus();
  });
  for (int i = 0; i < 2; ++i)
    connect(query_buttons_[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
      toWindow();
      window_.Command_test_query_Click(i);
      fromWindow();
    });
  connect(help, &QPushButton::clicked, this, [this] {
    window_.Command_help_query_Click();
    help_frame_->setGeometry(0, 0, width(), height());
    help_frame_->raise();
    help_frame_->setVisible(window_.Frame_help_visible);
  });
  connect(done_help, &QPushButton::clicked, this, [this] {
    window_.Command_done_help_Click();
    help_frame_->setVisible(window_.Frame_help_visible);
  });
  connect(help_pages_, &QComboBox::currentIndexChanged, this, [this](int page) {
    window_.Combo_sql_Click(page);
    showHelpPage(window_.Combo_sql);
  });
  connect(done, &QPushButton::clicked, this, &SqlThresholdForm::accept);
}

void SqlThresholdForm::toWindow() {
  window_.Text_query = query_->toPlainText().toStdString();
  // The caret counts characters; the window works on the text's bytes.
  const QString before = query_->toPlainText().left(query_->textCursor().position());
  window_.caret = static_cast<int32_t>(before.toStdString().size());
  window_.Combo_data_names = names_->currentIndex();
  std::array<bool, 2>* pairs[4] = {&window_.Check_repeat_data_use, &window_.Check_repeat_res_use,
                                   &window_.Check_repeat_IP_use, &window_.Check_repeat_mask_use};
  for (int pair = 0; pair < 4; ++pair)
    for (int k = 0; k < 2; ++k)
      (*pairs[pair])[static_cast<size_t>(k)] =
          actions_[static_cast<size_t>(pair * 2 + k)]->isChecked();
  window_.Check_delete_data = delete_->isChecked();
}

void SqlThresholdForm::fromWindow() {
  const QString text = QString::fromStdString(window_.Text_query);
  if (text != query_->toPlainText()) query_->setPlainText(text);
  QTextCursor cursor = query_->textCursor();
  const QString before = QString::fromStdString(
      window_.Text_query.substr(0, static_cast<size_t>(std::max<int32_t>(0, window_.caret))));
  cursor.setPosition(static_cast<int>(before.size()));
  query_->setTextCursor(cursor);
  count_->setText(QString::fromStdString(window_.Text_count));
}

void SqlThresholdForm::showHelpPage(int page) {
  const auto index = static_cast<size_t>(page < 0 ? 0 : page);
  if (index >= thresholds::SqlThresholdWindow::kHelpPages.size()) return;
  help_heading_->setText(thresholds::SqlThresholdWindow::kHelpHeadings[index]);
  help_heading_->setVisible(index != 0);
  help_text_->setText(thresholds::SqlThresholdWindow::help_text(static_cast<int32_t>(index)));
}

void install_sql_threshold_dialog(QWidget* main_window) {
  QPointer<QWidget> owner(main_window);
  commands::quality_commands_state().services.show_sql_threshold = [owner] {
    SqlThresholdForm form(owner);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
