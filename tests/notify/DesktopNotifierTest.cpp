// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop notifier against a notification service of the test's own on a private session
// bus (a dbus-daemon started for the test): the call it sends, a click on the notification, a
// service that never answers, no service, no tray.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "alerts/AlertText.h"
#include "components/QtBridge.h"
#include "notify/DesktopNotifier.h"
#include "text/Gbk.h"

// Failures show the texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << text.toStdString();
}

namespace zembrin {
namespace {

// Every wait here ends by itself: the event loop runs until the condition holds or 10 s pass.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;  // so that the bound is looked at while nothing else happens
  wake.start(5);
  while (!done() && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return done();
}

constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A session bus of the test's own, with no services to activate: nothing on the desktop can
// answer in place of the fake, and the fake disturbs nothing on the desktop.
class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !dir_.isValid()) return;
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(QString::fromLatin1(kBusConfig).arg(dir_.path()).toUtf8());
    config.close();
    daemon_.start(daemon, {QStringLiteral("--config-file=") + config.fileName(),
                           QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) return;
    QElapsedTimer clock;
    clock.start();
    while (!daemon_.canReadLine() && clock.elapsed() < 5000) daemon_.waitForReadyRead(100);
    address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& Address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
};

// The notification service as the test tells it to behave.
class FakeNotifications final : public QDBusVirtualObject {
 public:
  bool silent = false;  // takes the call and never answers
  uint nextId = 7;
  std::vector<QDBusMessage> calls;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QStringLiteral("Notify")) return false;
    calls.push_back(message);
    if (silent) {
      message.setDelayedReply(true);
      return true;
    }
    connection.send(message.createReply(QVariant::fromValue(nextId++)));
    return true;
  }
};

alerts::AlertEvent Event(const char* code) {
  return {1,    code,   Gbk(u8"贵州茅台"), alerts::AlertKind::kPriceAbove,
          1800, 1805.2, 1796956500};  // 2026-12-11 10:35:00 China time
}

class Notifier : public ::testing::Test {
 protected:
  void SetUp() override {
    if (bus_.Address().isEmpty()) {
      GTEST_SKIP() << "no dbus-daemon to run a private bus (scripts/setup installs it)";
    }
    static int count = 0;
    const QString suffix = QString::number(++count);
    serviceName_ = QStringLiteral("fake-service-") + suffix;
    clientName_ = QStringLiteral("notifier-") + suffix;
    service_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus_.Address(), serviceName_));
    ASSERT_TRUE(service_->isConnected());
    client_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus_.Address(), clientName_));
    ASSERT_TRUE(client_->isConnected());
  }
  void TearDown() override {
    notifier_.reset();
    client_.reset();
    service_.reset();
    QDBusConnection::disconnectFromBus(clientName_);
    QDBusConnection::disconnectFromBus(serviceName_);
  }
  void Serve() {
    ASSERT_TRUE(service_->registerVirtualObject(QString::fromLatin1(kNotificationsPath), &fake_));
    ASSERT_TRUE(service_->registerService(QString::fromLatin1(kNotificationsService)));
  }
  void Make(int timeoutMs = 1000) {
    NotifierOptions options;
    options.activated = [this](const Text& code) { activated_.push_back(code); };
    options.highlight = [this](const Text& code) { highlighted_.push_back(code); };
    options.tray = [this](const QString& title, const QString& body, const Text& code) {
      if (!trayAvailable_) return false;
      tray_.push_back(title + QLatin1Char('|') + body + QLatin1Char('|') +
                      QString::fromLatin1(code.c_str()));
      return true;
    };
    options.replyTimeoutMs = timeoutMs;
    notifier_ = std::make_unique<DesktopNotifier>(*client_, std::move(options));
  }
  void Signal(const char* member, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kNotificationsPath),
                                                     QString::fromLatin1(kNotificationsInterface),
                                                     QString::fromLatin1(member));
    signal.setArguments(arguments);
    ASSERT_TRUE(service_->send(signal));
  }

  PrivateBus bus_;
  QString serviceName_, clientName_;
  std::unique_ptr<QDBusConnection> service_, client_;
  FakeNotifications fake_;
  std::unique_ptr<DesktopNotifier> notifier_;
  bool trayAvailable_ = true;
  std::vector<Text> activated_, highlighted_;
  std::vector<QString> tray_;
};

TEST_F(Notifier, SendsTheCodeTheRuleAndTheFigureWithItsTime) {
  Serve();
  Make();
  notifier_->Notify(Event("600519"));
  ASSERT_TRUE(WaitFor([&] { return fake_.calls.size() == 1; }));
  const QList<QVariant> arguments = fake_.calls[0].arguments();
  ASSERT_EQ(arguments.size(), 8);
  EXPECT_EQ(arguments[0].toString(), QStringLiteral("Zembrin"));
  EXPECT_EQ(arguments[1].toUInt(), 0u);
  EXPECT_EQ(arguments[3].toString(), Utf8ToQString(u8"600519 贵州茅台"));
  EXPECT_EQ(arguments[4].toString(), Utf8ToQString(u8"现价高于 1800.00: 现价 1805.20, 10:35:00"));
  EXPECT_TRUE(arguments[5].toStringList().contains(QStringLiteral("default")));
  const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6]);
  EXPECT_TRUE(hints.value(QStringLiteral("suppress-sound")).toBool());  // sound is off by default
  EXPECT_FALSE(hints.contains(QStringLiteral("sound-name")));
  EXPECT_EQ(arguments[7].toInt(), -1);
  EXPECT_TRUE(tray_.empty());
  EXPECT_TRUE(highlighted_.empty());
  notifier_->SetSound(true);
  const QVariantMap loud = notifier_->NotifyMessage(Event("600519")).arguments()[6].toMap();
  EXPECT_FALSE(loud.contains(QStringLiteral("suppress-sound")));
  EXPECT_TRUE(loud.contains(QStringLiteral("sound-name")));
}

TEST_F(Notifier, AClickOnItsOwnNotificationMakesThatCodeCurrent) {
  Serve();
  Make();
  notifier_->Notify(Event("600519"));  // shown as 7
  notifier_->Notify(Event("000001"));  // shown as 8
  notifier_->Notify(Event("300750"));  // shown as 9
  ASSERT_TRUE(WaitFor([&] { return fake_.calls.size() == 3; }));
  // Signals come in the order sent: the ones that must do nothing go first, and the last one
  // says that every one before it has been handled.
  Signal("ActionInvoked", {QVariant::fromValue(99u), QStringLiteral("default")});  // not ours
  Signal("ActionInvoked", {QVariant::fromValue(7u), QStringLiteral("other")});
  Signal("NotificationClosed", {QVariant::fromValue(8u), QVariant::fromValue(2u)});
  Signal("ActionInvoked", {QVariant::fromValue(8u), QStringLiteral("default")});  // closed
  Signal("ActionInvoked", {QVariant::fromValue(7u), QStringLiteral("default")});
  Signal("ActionInvoked", {QVariant::fromValue(9u), QStringLiteral("default")});
  ASSERT_TRUE(WaitFor([&] { return activated_.size() >= 2; }));
  EXPECT_EQ(activated_, (std::vector<Text>{"600519", "300750"}));
}

TEST_F(Notifier, AServiceThatNeverAnswersIsGivenUpOnForTheTray) {
  fake_.silent = true;
  Serve();
  Make(200);
  notifier_->Notify(Event("600519"));
  ASSERT_TRUE(WaitFor([&] { return !tray_.empty(); }));
  EXPECT_EQ(fake_.calls.size(), 1u);  // it was asked, and did not answer
  EXPECT_EQ(tray_[0],
            Utf8ToQString(u8"600519 贵州茅台|现价高于 1800.00: 现价 1805.20, 10:35:00|600519"));
  EXPECT_TRUE(highlighted_.empty());
}

TEST_F(Notifier, WithoutAServiceOrATrayThePageMarksTheRow) {
  trayAvailable_ = false;
  Make();  // nobody owns the service's name on this bus
  notifier_->Notify(Event("600519"));
  ASSERT_TRUE(WaitFor([&] { return !highlighted_.empty(); }));
  EXPECT_EQ(highlighted_, std::vector<Text>{"600519"});
  // No bus at all: the same, at once.
  NotifierOptions options;
  options.highlight = [this](const Text& code) { highlighted_.push_back(code); };
  DesktopNotifier offline(QDBusConnection(QStringLiteral("no-such-connection")), options);
  offline.Notify(Event("000001"));
  EXPECT_EQ(highlighted_, (std::vector<Text>{"600519", "000001"}));
}

}  // namespace
}  // namespace zembrin
