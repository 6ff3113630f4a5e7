// The bridge on the bus: one core for the whole server, the callers it has served and
// an idle timer. When the last caller leaves the bus the Geosoft session ends, as the
// release of the last instance ended it; when no call has come for the idle time the
// server asks to stop.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace kestrine::gx {
class GxApi;
}

namespace qelbridge {

class QelbridgeCore;

// Calls reach the adaptor, but QtDBus gives their context to the object it serves.
class BridgeService : public QObject, protected QDBusContext {
  Q_OBJECT
 public:
  BridgeService(QelbridgeCore& core, const QDBusConnection& bus, std::chrono::milliseconds idle,
                QObject* parent = nullptr);

  // Every call passes here first: its caller is watched and the idle time starts again.
  QelbridgeCore& serve();

 signals:
  void idle();

 private:
  void caller_left(const QString& caller);

  QelbridgeCore& core_;
  QDBusServiceWatcher watcher_;
  QTimer idle_timer_;
};

// Runs the server on the session bus until it has been idle for the time given by
// "--idle-seconds N" (default 60); the exit status of the event loop, or 1 when the bus
// or the name cannot be had.
int run_bridge(int argc, char** argv, kestrine::gx::GxApi& api);

}  // namespace qelbridge
