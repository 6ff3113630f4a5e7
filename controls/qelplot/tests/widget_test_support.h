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

// A shown 300 x 200-pixel control at 96 dots per inch with the fixed limits 0..10 and
// neither axes nor border.
struct ShownGrapher {
  QWidget host;
  Grapher* g;
  explicit ShownGrapher(Grapher::Variant variant = Grapher::Variant::Library)
      : g(new Grapher(&host, variant)) {
    g->set_fixed_dpi(96);
    g->setGeometry(0, 0, 300, 200);  // 4500 x 3000 twips
    g->setDisplayAxes(false);
    g->setDisplayBorder(false);
    g->setXAxisMin(0);
    g->setXAxisMax(10);
    g->setYAxisMin(0);
    g->setYAxisMax(10);
    host.show();
    wait_until([&] { return !g->Timer_repaint().isActive(); });
  }
  QPoint device(double x, double y) {
    double px = 0, py = 0;
    int code = 0;
    g->engine().axis_to_plot(x, y, px, py, code);
    return g->engine().to_device(px, py);
  }
  QRgb pixel(QPoint p) { return g->screen_image().pixel(p); }
};

}  // namespace qel::testing
