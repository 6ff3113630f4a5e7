#include "prompt_qt/qt_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace kestrine::prompt {

namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString caption(std::string_view title) {
  return title.empty() ? QApplication::applicationName() : qtext(title);
}

QMessageBox::StandardButtons standard_buttons(Buttons b) {
  switch (b) {
    case Buttons::Ok:
      return QMessageBox::Ok;
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton standard_button(Answer a) {
  switch (a) {
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      return QMessageBox::Cancel;
    case Answer::Abort:
      return QMessageBox::Abort;
    case Answer::Retry:
      return QMessageBox::Retry;
    case Answer::Ignore:
      return QMessageBox::Ignore;
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon message_icon(Icon i) {
  switch (i) {
    case Icon::None:
      return QMessageBox::NoIcon;
    case Icon::Critical:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Closing the box with Escape or the window button gives the last button of the set,
// which is how the older dialogs answered a dismissed box (Cancel, No, Ignore or OK).
Answer dismissed_answer(Buttons b) {
  switch (b) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
      return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
      return Answer::Ignore;
    case Buttons::YesNo:
      return Answer::No;
  }
  return Answer::Ok;
}

}  // namespace

Answer QtPrompt::message_box(std::string_view text, std::string_view title, Buttons buttons,
                             Icon icon) {
  QMessageBox box(message_icon(icon), caption(title), qtext(text), standard_buttons(buttons),
                  QApplication::activeWindow());
  box.setDefaultButton(standard_button(first_answer(buttons)));
  const int pressed = box.exec();
  for (Answer a : {Answer::Ok, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore,
                   Answer::Yes, Answer::No}) {
    if (offers(buttons, a) && pressed == standard_button(a)) return a;
  }
  return dismissed_answer(buttons);
}

std::optional<std::string> QtPrompt::input_box(std::string_view text, std::string_view title,
                                               std::string_view default_value) {
  bool ok = false;
  const QString entered =
      QInputDialog::getText(QApplication::activeWindow(), caption(title), qtext(text),
                            QLineEdit::Normal, qtext(default_value), &ok);
  if (!ok) return std::nullopt;
  return entered.toStdString();
}

void QtPrompt::beep() { QApplication::beep(); }

}  // namespace kestrine::prompt
