#include "dbus/bridge_service.h"

#include "core/bridge_core.h"
#include "dbus/bridge_adaptor.h"
#include "dbus/bus_names.h"
#include "prompt/scripted_prompt.h"

#include "base/number_format.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>

#include <iostream>

namespace qelbridge {

BridgeService::BridgeService(QelbridgeCore& core, const QDBusConnection& bus,
                             std::chrono::milliseconds idle, QObject* parent)
    : QObject(parent), core_(core) {
  // Made without a name: one given to the constructor would stay watched for ever.
  watcher_.setConnection(bus);
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &BridgeService::caller_left);
  idle_timer_.setSingleShot(true);
  idle_timer_.setInterval(idle);
  connect(&idle_timer_, &QTimer::timeout, this, &BridgeService::idle);
  idle_timer_.start();
}

QelbridgeCore& BridgeService::serve() {
  idle_timer_.start();
  const QString caller = calledFromDBus() ? message().service() : QString();
  if (!caller.isEmpty() && !watcher_.watchedServices().contains(caller))
    watcher_.addWatchedService(caller);
  return core_;
}

void BridgeService::caller_left(const QString& caller) {
  watcher_.removeWatchedService(caller);
  if (watcher_.watchedServices().isEmpty()) core_.close_session();
}

namespace {

std::chrono::milliseconds idle_time(const QStringList& arguments) {
  const auto at = arguments.indexOf(QStringLiteral("--idle-seconds"));
  if (at >= 0 && at + 1 < arguments.size()) {
    bool ok = false;
    const int seconds = arguments[at + 1].toInt(&ok);
    if (ok && seconds > 0) return std::chrono::seconds(seconds);
  }
  return std::chrono::seconds(60);
}

}  // namespace

int run_bridge(int argc, char** argv, kestrine::gx::GxApi& api) {
  QCoreApplication app(argc, argv);
  // The library's files and headers keep '.' as the decimal point whatever the locale.
  kestrine::base::use_c_numeric_locale();
  // Started by the bus, the server has no display: message texts go to the log.
  kestrine::prompt::ScriptedPrompt prompt(&std::cerr,
                                          kestrine::prompt::ScriptedPrompt::Mode::Quiet);
  QelbridgeCore core(api, prompt);

  // The methods read and write the caller's files, so only the caller's own session bus.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::cerr << "qelbridge: no session bus: " << bus.lastError().message().toStdString() << '\n';
    return 1;
  }
  BridgeService service(core, bus, idle_time(app.arguments()));
  new BridgeAdaptor(&service);
  if (!bus.registerObject(QString::fromLatin1(kObjectPath), &service)) {
    std::cerr << "qelbridge: cannot register " << kObjectPath << '\n';
    return 1;
  }
  if (!bus.registerService(QString::fromLatin1(kBusName))) {
    std::cerr << "qelbridge: cannot own " << kBusName << ": "
              << bus.lastError().message().toStdString() << '\n';
    return 1;
  }
  QObject::connect(&service, &BridgeService::idle, &app, &QCoreApplication::quit);
  const int status = app.exec();
  bus.unregisterService(QString::fromLatin1(kBusName));
  core.close_session();
  return status;
}

}  // namespace qelbridge
