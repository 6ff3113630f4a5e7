// Helpers of the widget tests: a record of property notices and an event-loop wait.
#pragma once

#include "qelplot/grapher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace qel::testing {

struct NoticeSpy {
  QStringList names;
  explicit NoticeSpy(Grapher& g) {
    QObject::connect(&g, &Grapher::propertyChanged, [this](const QString& n) { names << n; });
  }
};

// Runs the event loop until `done` holds or the time is up; true when it held.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace qel::testing
