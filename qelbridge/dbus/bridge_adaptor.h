// The bridge's interface on the bus: each method forwards to the core.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QString>

namespace qelbridge {

class BridgeService;

class BridgeAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kestrine.Qelbridge")
 public:
  explicit BridgeAdaptor(BridgeService* service);

 public slots:
  QString getPCSName(const QString& gName);
  QString getPCSNameFromEPSG(int EPSGcode);
  QString getProjectionDefinitions(const QString& gName);
  int setPCSName(const QString& chGridName, const QString& outPCSName);

 private:
  BridgeService* service_;
};

}  // namespace qelbridge
