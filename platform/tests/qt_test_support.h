// Driving modal Qt dialogs from a test under the offscreen platform.
#pragma once

#include "support/application_environment.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kestrine::testing {

// Runs `act` on the first modal widget that `wanted` accepts once it is shown; the
// check is repeated from the event loop until one is.
inline void when_modal(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [wanted, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && wanted(w))
      act(w);
    else
      when_modal(wanted, act);
  });
}

// Runs `act` on the dialog once it is shown modally.
inline void when_shown(std::function<void(QWidget*)> act) {
  when_modal([](QWidget*) { return true; }, std::move(act));
}

// One application object for the length of a test.
struct QtTestApp {
  int argc = 1;
  char name[8] = "Kestrel";
  char* argv[2] = {name, nullptr};
  kestrine::testing::TestApplication<QApplication> app{argc, argv};
};

}  // namespace kestrine::testing
