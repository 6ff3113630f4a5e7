#include "dbus/bridge_adaptor.h"

#include "core/bridge_core.h"
#include "dbus/bridge_service.h"

#include <QDBusMessage>

namespace qelbridge {

BridgeAdaptor::BridgeAdaptor(BridgeService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString BridgeAdaptor::caller() const { return calledFromDBus() ? message().service() : QString(); }

QString BridgeAdaptor::getPCSName(const QString& gName) {
  return QString::fromStdString(service_->serve(caller()).getPCSName(gName.toStdString()));
}

QString BridgeAdaptor::getPCSNameFromEPSG(int EPSGcode) {
  return QString::fromStdString(service_->serve(caller()).getPCSNameFromEPSG(EPSGcode));
}

QString BridgeAdaptor::getProjectionDefinitions(const QString& gName) {
  return QString::fromStdString(
      service_->serve(caller()).getProjectionDefinitions(gName.toStdString()));
}

int BridgeAdaptor::setPCSName(const QString& chGridName, const QString& outPCSName) {
  return service_->serve(caller()).setPCSName(chGridName.toStdString(), outPCSName.toStdString());
}

}  // namespace qelbridge
