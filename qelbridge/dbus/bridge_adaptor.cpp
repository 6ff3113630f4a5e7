#include "dbus/bridge_adaptor.h"

#include "core/bridge_core.h"
#include "dbus/bridge_service.h"

namespace qelbridge {

BridgeAdaptor::BridgeAdaptor(BridgeService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString BridgeAdaptor::getPCSName(const QString& gName) {
  return QString::fromStdString(service_->serve().getPCSName(gName.toStdString()));
}

QString BridgeAdaptor::getPCSNameFromEPSG(int EPSGcode) {
  return QString::fromStdString(service_->serve().getPCSNameFromEPSG(EPSGcode));
}

QString BridgeAdaptor::getProjectionDefinitions(const QString& gName) {
  return QString::fromStdString(service_->serve().getProjectionDefinitions(gName.toStdString()));
}

int BridgeAdaptor::setPCSName(const QString& chGridName, const QString& outPCSName) {
  return service_->serve().setPCSName(chGridName.toStdString(), outPCSName.toStdString());
}

}  // namespace qelbridge
