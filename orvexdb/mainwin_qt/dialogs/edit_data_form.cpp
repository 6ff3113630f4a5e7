#include "mainwin_qt/dialogs/edit_data_form.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "prompt/prompt.h"
#include "qeledit/edit_control.h"
#include "util/util_state.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>

namespace orvex::mainwin_qt {

namespace {

// Window-layout margins in twips.
constexpr int kFrameExtraWidth = 270;
constexpr int kFrameExtraHeight = 90;
constexpr int kWindowExtraHeight = 1200;
constexpr int kWindowExtraWidth = 30;
constexpr int kButtonsAboveBottom = 1000;
constexpr int kDoneLeftOfRight = 1440;
constexpr int kCancelLeftOfDone = 1460;

}  // namespace

EditDataForm::EditDataForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_utility_edit_control");
  setWindowTitle("Edit Data");
  frame_ = new QFrame(this);
  frame_->setObjectName("Frame_edit_control");
  frame_->setVisible(false);
  edit_ = new qel::EditControl(frame_);
  edit_->setObjectName("qzEditControl");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  cancel_->setVisible(false);
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  // Done comes first in the tab order.
  setTabOrder(done_, cancel_);
  connect(done_, &QPushButton::clicked, this, &EditDataForm::on_done);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    util::util_state().dialog_cancelled = -1;
    reject();
  });
  QApplication::processEvents();
}

void EditDataForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activated_) {
    activated_ = true;
    activate();
  }
}

void EditDataForm::activate() {
  const commands::EditFieldTable& t = commands::edit_field_table();
  edit_->ClearControls();
  edit_->setEditMode(util::util_state().dialog_mode);
  for (int32_t k = 0; k < t.used_count(); ++k) {
    const size_t i = static_cast<size_t>(k);
    edit_->AddControl(
        t.edit_field_type[i], t.edit_field_value[i], QString::fromStdString(t.edit_field_text[i]),
        QString::fromStdString(t.edit_field_label[i]), QString::fromStdString(t.edit_field_info[i]),
        t.edit_field_min[i], t.edit_field_max[i], t.edit_field_allow_blank[i] != 0);
  }
  edit_->DisplayEditControls();

  const int frame_width = edit_->widthTwips() + kFrameExtraWidth;
  const int frame_height = edit_->heightTwips() + kFrameExtraHeight;
  const QRect frame_px = edit_->pixels({0, 0, frame_width, frame_height});
  frame_->setGeometry(frame_px);
  setWindowTitle(QString::fromStdString(t.edit_dialog_title));
  const QRect window_px =
      edit_->pixels({0, 0, frame_width + kWindowExtraWidth, frame_height + kWindowExtraHeight});
  setFixedSize(window_px.size());
  frame_->setVisible(true);

  // Enter inside a field must not confirm.
  done_->setDefault(false);
  done_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  const QRect done_px =
      edit_->pixels({frame_width + kWindowExtraWidth - kDoneLeftOfRight,
                     frame_height + kWindowExtraHeight - kButtonsAboveBottom, 0, 0});
  const QRect cancel_px = edit_->pixels(
      {frame_width + kWindowExtraWidth - kDoneLeftOfRight - kCancelLeftOfDone, 0, 0, 0});
  done_->move(done_px.left(), done_px.top());
  cancel_->move(cancel_px.left(), done_px.top());
  cancel_->setVisible(true);
  done_->setFocus();
  raise();
  activateWindow();
  QApplication::processEvents();
}

void EditDataForm::on_done() {
  QString message;
  edit_->CheckEditValues(message);
  if (!message.trimmed().isEmpty()) {
    kestrine::prompt::message_box(message.toStdString());
    return;
  }
  commands::EditFieldTable& t = commands::edit_field_table();
  for (int32_t k = 0; k < t.used_count(); ++k) {
    const size_t i = static_cast<size_t>(k);
    int type = t.edit_field_type[i];
    float value = t.edit_field_value[i];
    QString text = QString::fromStdString(t.edit_field_text[i]);
    edit_->GetControlValue(k + 1, type, value, text);
    t.edit_field_type[i] = type;
    t.edit_field_value[i] = value;
    t.edit_field_text[i] = text.toStdString();
  }
  util::util_state().dialog_cancelled = 0;
  accept();
}

void install_edit_data_dialog(QWidget* main_window) {
  commands::shell_services().show_edit_data = [main_window] {
    EditDataForm form(main_window);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
