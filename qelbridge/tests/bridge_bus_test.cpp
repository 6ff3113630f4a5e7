// The bridge on a real bus: a private bus daemon started and stopped by the test, the
// server built over the API double (and the shipped one) as child processes, calls made
// through QtDBus and through the gdbus command.
#include "dbus/bus_names.h"
#include "support/application_environment.h"
#include "support/scratch_folder.h"
#include "testing/recording_gx.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace qelbridge {
namespace {

// QtDBus needs an application object in the test program.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(
    new kestrine::testing::ApplicationEnvironment<QCoreApplication>);

const QString kName = QString::fromLatin1(kBusName);
const QString kPath = QString::fromLatin1(kObjectPath);
const QString kIface = QString::fromLatin1(kInterface);

// A bus daemon of our own, listening in a scratch folder; stopped with the object.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type>"
                          << "<listen>unix:dir=" << folder.string() << "</listen>"
                          << "<servicedir>" << QELBRIDGE_TEST_SERVICES << "</servicedir>"
                          << "<auth>EXTERNAL</auth><policy context=\"default\">"
                          << "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                          << "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                          << "</busconfig>";
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                   QStringLiteral("--print-address=1"), QStringLiteral("--nofork")});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    QDBusConnection::disconnectFromBus(QStringLiteral("test"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& address() const { return address_; }
  // The test's own connection.
  QDBusConnection connection() const {
    return QDBusConnection::connectToBus(address_, QStringLiteral("test"));
  }
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return env;
  }

 private:
  QProcess daemon_;
  QString address_;
};

// A bridge server process on the private bus, up once it owns the bus name.
class Server {
 public:
  Server(const PrivateBus& bus, const char* program, int idle_seconds = 60) {
    process_.setProcessEnvironment(bus.environment());
    process_.start(QString::fromUtf8(program),
                   {QStringLiteral("--idle-seconds"), QString::number(idle_seconds)});
    process_.waitForStarted(5000);
  }
  ~Server() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(5000)) process_.kill();
      process_.waitForFinished(5000);
    }
  }
  bool wait_for_name(const QDBusConnection& connection) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
      if (connection.interface()->isServiceRegistered(kName)) return true;
      if (process_.state() == QProcess::NotRunning) return false;
      QThread::msleep(20);
    }
    return false;
  }
  // Standard output so far, read for up to `ms` or until `text` is in it.
  QString output_with(const QString& text, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      output_ += QString::fromUtf8(process_.readAllStandardOutput());
      if ((!text.isEmpty() && output_.contains(text)) || clock.elapsed() >= ms) return output_;
      process_.waitForReadyRead(50);
    }
  }
  QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
  QString output_;
};

QString gdbus(const PrivateBus& bus, const QStringList& arguments) {
  QProcess p;
  p.setProcessEnvironment(bus.environment());
  p.start(QStringLiteral("gdbus"), arguments);
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList call_epsg(int code) {
  return {QStringLiteral("call"),
          QStringLiteral("--session"),
          QStringLiteral("--dest"),
          kName,
          QStringLiteral("--object-path"),
          kPath,
          QStringLiteral("--method"),
          kIface + QStringLiteral(".getPCSNameFromEPSG"),
          QString::number(code)};
}

// Each method of the interface as "(in types)out types", from the introspection XML.
std::map<QString, QString> signatures(const QString& xml) {
  std::map<QString, QString> found;
  QXmlStreamReader reader(xml);
  bool in_interface = false;
  QString method, in, out;
  while (!reader.atEnd()) {
    reader.readNext();
    const auto a = reader.attributes();
    if (reader.isStartElement() && reader.name() == QStringLiteral("interface"))
      in_interface = a.value(QStringLiteral("name")) == kIface;
    if (!in_interface) continue;
    if (reader.isStartElement() && reader.name() == QStringLiteral("method")) {
      method = a.value(QStringLiteral("name")).toString();
      in.clear();
      out.clear();
    } else if (reader.isStartElement() && reader.name() == QStringLiteral("arg")) {
      (a.value(QStringLiteral("direction")) == QStringLiteral("out") ? out : in) +=
          a.value(QStringLiteral("type"));
    } else if (reader.isEndElement() && reader.name() == QStringLiteral("method")) {
      found[method] = QStringLiteral("(") + in + QStringLiteral(")") + out;
    } else if (reader.isEndElement() && reader.name() == QStringLiteral("interface")) {
      in_interface = false;
    }
  }
  return found;
}

class BridgeBusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "no private bus daemon"; }

  kestrine::testing::ScratchFolder scratch;
  PrivateBus bus{scratch.path()};
};

TEST_F(BridgeBusTest, MethodsAnswerThroughQtDBusAndGdbus) {
  Server server(bus, QELBRIDGE_TESTSERVER);
  QDBusConnection connection = bus.connection();
  ASSERT_TRUE(server.wait_for_name(connection)) << server.errors().toStdString();

  const std::map<QString, QString> expected = {
      {QStringLiteral("getPCSName"), QStringLiteral("(s)s")},
      {QStringLiteral("getPCSNameFromEPSG"), QStringLiteral("(i)s")},
      {QStringLiteral("getProjectionDefinitions"), QStringLiteral("(s)s")},
      {QStringLiteral("setPCSName"), QStringLiteral("(ss)i")},
  };
  EXPECT_EQ(signatures(gdbus(bus, {QStringLiteral("introspect"), QStringLiteral("--session"),
                                   QStringLiteral("--xml"), QStringLiteral("--dest"), kName,
                                   QStringLiteral("--object-path"), kPath})),
            expected);
  EXPECT_EQ(gdbus(bus, call_epsg(32633)), QStringLiteral("('WGS 84 / UTM zone 33N',)"));

  const std::string grid = (scratch / "survey.grd").string();
  std::ofstream(grid) << "grid";
  const QString path = QString::fromStdString(grid);
  QDBusInterface bridge(kName, kPath, kIface, connection);
  EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSName"), path)).value(), "")
      << "no companion yet";
  EXPECT_EQ(
      QDBusReply<int>(bridge.call(QStringLiteral("setPCSName"), path, QStringLiteral("32633")))
          .value(),
      0);
  EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSName"), path)).value(),
            QStringLiteral("WGS 84 / UTM zone 33N"));
  EXPECT_TRUE(QDBusReply<QString>(bridge.call(QStringLiteral("getProjectionDefinitions"), path))
                  .value()
                  .startsWith(QStringLiteral("PCS Name: WGS 84 / UTM zone 33N\r\n\r\n")));
  EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSNameFromEPSG"), 0)).value(), "");
  EXPECT_EQ(testing::read_companion(grid).names[0], "WGS 84 / UTM zone 33N");
}

TEST_F(BridgeBusTest, ConcurrentCallersAreServedOneAfterTheOther) {
  Server server(bus, QELBRIDGE_TESTSERVER);
  ASSERT_TRUE(server.wait_for_name(bus.connection())) << server.errors().toStdString();
  // Each lookup spends 300 ms inside the API double, which fails a call that overlaps.
  QElapsedTimer clock;
  clock.start();
  QProcess first, second;
  for (QProcess* p : {&first, &second}) {
    p->setProcessEnvironment(bus.environment());
    p->start(QStringLiteral("gdbus"), call_epsg(32633));
  }
  for (QProcess* p : {&first, &second}) {
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(p->readAllStandardOutput()).trimmed(),
              QStringLiteral("('WGS 84 / UTM zone 33N',)"));
  }
  EXPECT_GE(clock.elapsed(), 600);
  // The projection calls of one lookup all come before those of the next.
  QStringList projection_calls;
  for (const QString& line : server.output_with(QString(), 300).split(QLatin1Char('\n')))
    if (line.contains(QStringLiteral("_IPJ")))
      projection_calls << line.section(QLatin1Char(' '), 1, 1);
  const QStringList one_lookup = {
      QStringLiteral("Std_Create_IPJ"), QStringLiteral("Std_SetGXF_IPJ"),
      QStringLiteral("Std_IGetName_IPJ"), QStringLiteral("Std_Destroy_IPJ")};
  EXPECT_EQ(projection_calls, one_lookup + one_lookup);
}

TEST_F(BridgeBusTest, SessionEndsWhenTheLastCallerLeaves) {
  Server server(bus, QELBRIDGE_TESTSERVER);
  ASSERT_TRUE(server.wait_for_name(bus.connection())) << server.errors().toStdString();
  {
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    QDBusInterface bridge(kName, kPath, kIface, client);
    EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSNameFromEPSG"), 32633)).value(),
              QStringLiteral("WGS 84 / UTM zone 33N"));
    EXPECT_FALSE(server.output_with(QString(), 300).contains(QStringLiteral("Std_Destroy_GEO")))
        << "the lookup keeps the session while its caller is there";
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("client"));
  EXPECT_TRUE(server.output_with(QStringLiteral("Std_Destroy_GEO")).contains("Std_Destroy_GEO"));
  EXPECT_EQ(server.process().state(), QProcess::Running);
}

TEST_F(BridgeBusTest, IdleServerEndsByItself) {
  Server server(bus, QELBRIDGE_TESTSERVER, 1);
  ASSERT_TRUE(server.wait_for_name(bus.connection())) << server.errors().toStdString();
  ASSERT_TRUE(server.process().waitForFinished(10000));
  EXPECT_EQ(server.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.process().exitCode(), 0);
}

TEST_F(BridgeBusTest, FirstCallStartsTheServer) {
  // The activation file names the test server, which ends itself after two idle seconds.
  QDBusConnection connection = bus.connection();
  ASSERT_FALSE(connection.interface()->isServiceRegistered(kName));
  EXPECT_EQ(gdbus(bus, call_epsg(32633)), QStringLiteral("('WGS 84 / UTM zone 33N',)"));
  EXPECT_TRUE(connection.interface()->isServiceRegistered(kName));
  QElapsedTimer clock;
  clock.start();
  while (connection.interface()->isServiceRegistered(kName) && clock.elapsed() < 10000)
    QThread::msleep(100);
  EXPECT_FALSE(connection.interface()->isServiceRegistered(kName)) << "idle server ended";
}

TEST_F(BridgeBusTest, ShippedServerReportsTheMissingApi) {
  Server server(bus, QELBRIDGE_SERVER);
  QDBusConnection connection = bus.connection();
  ASSERT_TRUE(server.wait_for_name(connection)) << server.errors().toStdString();
  const std::string grid = (scratch / "survey.grd").string();
  std::ofstream(grid) << "grid";
  std::ofstream(grid + ".gi") << "pcs=WGS 84\n";
  const QString path = QString::fromStdString(grid);
  QDBusInterface bridge(kName, kPath, kIface, connection);
  EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSName"), path)).value(), "");
  EXPECT_EQ(QDBusReply<QString>(bridge.call(QStringLiteral("getPCSNameFromEPSG"), 32633)).value(),
            "");
  EXPECT_EQ(
      QDBusReply<QString>(bridge.call(QStringLiteral("getProjectionDefinitions"), path)).value(),
      "");
  EXPECT_EQ(
      QDBusReply<int>(bridge.call(QStringLiteral("setPCSName"), path, QStringLiteral("32633")))
          .value(),
      -1);
  server.process().terminate();
  server.process().waitForFinished(5000);
  EXPECT_EQ(server.errors().count(QStringLiteral(
                "Unable to start OASIS object. Please ensure that the OASIS API directory is in "
                "your path.\n")),
            4);
}

}  // namespace
}  // namespace qelbridge
