#include "eminv_qt/em_run_panel.h"

#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_driver/em_run_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace orvex::eminv_qt {

namespace {

// Runs yield to the event loop between stations; the panel is refreshed this often.
constexpr int kRefreshMilliseconds = 150;

QPushButton* stop_button(QWidget* frame, int index) {
  for (QPushButton* b : frame->findChildren<QPushButton*>(QStringLiteral("Command_stop_EMLayer")))
    if (b->property("Index").toInt() == index) return b;
  return nullptr;
}

}  // namespace

void show_em_run_panel(QWidget* frame) {
  const eminv::EmRunPanel& panel = eminv::em_run_state().panel;
  frame->setVisible(panel.frame_visible);
  if (auto* log = frame->findChild<QPlainTextEdit*>(QStringLiteral("TextBox_EMLayer_progress"))) {
    const QString text = QString::fromStdString(panel.log);
    if (log->toPlainText() != text) {
      log->setPlainText(text);
      log->moveCursor(QTextCursor::End);
    }
  }
  if (auto* bar = frame->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))) {
    bar->setVisible(panel.progress_visible);
    bar->setValue(panel.progress_value);
  }
  for (int i = 0; i < 2; ++i)
    if (QPushButton* b = stop_button(frame, i)) {
      b->setVisible(panel.stop_visible[static_cast<std::size_t>(i)]);
      b->setText(QString::fromStdString(panel.stop_caption[static_cast<std::size_t>(i)]));
      if (i == 1) b->setEnabled(panel.stop_1_enabled);
    }
  if (auto* skip = frame->findChild<QLineEdit*>(QStringLiteral("Text_EMLayer_skip"))) {
    skip->setVisible(panel.skip_visible);
    if (!skip->hasFocus()) skip->setText(QString::fromStdString(panel.skip_text));
  }
  if (auto* done = frame->findChild<QPushButton*>(QStringLiteral("Command_done_EMLayer_progress")))
    done->setVisible(panel.done_visible);
}

void bind_em_run_panel(QWidget* frame) {
  QPointer<QWidget> guard(frame);
  auto refresh = [guard] {
    if (guard) show_em_run_panel(guard);
  };
  for (int i = 0; i < 2; ++i)
    if (QPushButton* b = stop_button(frame, i))
      QObject::connect(b, &QPushButton::clicked, frame, [i, refresh] {
        eminv::command_stop_emlayer(i);
        refresh();
      });
  if (auto* done = frame->findChild<QPushButton*>(QStringLiteral("Command_done_EMLayer_progress")))
    QObject::connect(done, &QPushButton::clicked, frame, [refresh] {
      eminv::command_done_emlayer_progress();
      refresh();
    });
  if (auto* skip = frame->findChild<QLineEdit*>(QStringLiteral("Text_EMLayer_skip")))
    QObject::connect(skip, &QLineEdit::textEdited, frame, [](const QString& text) {
      eminv::em_run_state().panel.skip_text = text.toStdString();
    });
  auto* timer = new QTimer(frame);
  timer->setInterval(kRefreshMilliseconds);
  QObject::connect(timer, &QTimer::timeout, frame, refresh);
  timer->start();
}

}  // namespace orvex::eminv_qt
