// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/DesktopNotifier.h"

#include <QApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include "alerts/AlertText.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

// At most this many notifications are remembered in shown_; Remember drops the oldest to stay
// within it.
constexpr std::size_t kMaxShown = 64;
// The key is both sent in the Notify call's action list and the only key OnActionInvoked answers
// to.
constexpr char kDefaultAction[] = "default";
constexpr int kTrayMessageMs = 10000;

// Turns one of the plain char D-Bus name constants into the QString the Qt D-Bus calls take.
QString Name(const char* ascii) {
  return QString::fromLatin1(ascii);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, NotifierOptions options, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), options_(std::move(options)) {
  // Without a connection no signal is subscribed, and Notify sends every alert straight to
  // FallBack.
  if (!bus_.isConnected()) return;
  bus_.connect(Name(kNotificationsService), Name(kNotificationsPath), Name(kNotificationsInterface),
               QStringLiteral("ActionInvoked"), this, SLOT(OnActionInvoked(uint, QString)));
  bus_.connect(Name(kNotificationsService), Name(kNotificationsPath), Name(kNotificationsInterface),
               QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
}

QDBusMessage DesktopNotifier::NotifyMessage(const alerts::AlertEvent& event) const {
  QDBusMessage call =
      QDBusMessage::createMethodCall(Name(kNotificationsService), Name(kNotificationsPath),
                                     Name(kNotificationsInterface), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("zembrin"));
  hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
  if (sound_) {
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  } else {
    hints.insert(QStringLiteral("suppress-sound"), true);
  }
  // The default action is what a click on the notification itself invokes.
  const QStringList actions = {Name(kDefaultAction), Utf8ToQString(u8"查看")};
  // Arguments follow the freedesktop Notify order: application name, replaced id (0 for a new
  // notification), icon, summary, body, action key and label pairs, hints, and timeout (-1 lets
  // the server decide).
  call << QStringLiteral("Zembrin") << uint{0} << QStringLiteral("zembrin")
       << GbkToQString(alerts::AlertTitle(event)) << GbkToQString(alerts::AlertBody(event))
       << actions << hints << -1;
  return call;
}

void DesktopNotifier::Notify(const alerts::AlertEvent& event) {
  if (!bus_.isConnected()) {
    FallBack(event);
    return;
  }
  // The call is not awaited. A service that gives no reply within replyTimeoutMs ends as an error
  // reply in Answered.
  const QDBusPendingCall call = bus_.asyncCall(NotifyMessage(event), options_.replyTimeoutMs);
  auto* watcher = new QDBusPendingCallWatcher(call, this);
  // The event is captured by value, since the caller's reference may be gone when the reply comes.
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, event](QDBusPendingCallWatcher* finished) { Answered(finished, event); });
}

void DesktopNotifier::Answered(QDBusPendingCallWatcher* watcher, const alerts::AlertEvent& event) {
  // Uses deleteLater rather than delete, because this runs inside the watcher's own finished
  // signal.
  watcher->deleteLater();
  const QDBusPendingReply<uint> reply = *watcher;
  if (reply.isError()) {
    FallBack(event);
    return;
  }
  // The id the service assigned is the one that ActionInvoked and NotificationClosed name later.
  Remember(reply.value(), event.code);
}

void DesktopNotifier::FallBack(const alerts::AlertEvent& event) {
  if (sound_) QApplication::beep();
  const QString title = GbkToQString(alerts::AlertTitle(event));
  const QString body = GbkToQString(alerts::AlertBody(event));
  // A tray message that shows ends the fallback. With no tray option, or when it returns false,
  // the row is highlighted instead.
  if (options_.tray && options_.tray(title, body, event.code)) return;
  if (options_.highlight) options_.highlight(event.code);
}

void DesktopNotifier::Remember(uint id, const Text& code) {
  // Dropping the oldest entry when full keeps shown_ at no more than kMaxShown pairs.
  if (shown_.size() == kMaxShown) shown_.pop_front();
  shown_.emplace_back(id, code);
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& actionKey) {
  if (actionKey != Name(kDefaultAction)) return;
  // Another program's notifications come by the same signal: only our own ids count.
  for (const auto& [shownId, code] : shown_) {
    if (shownId != id) continue;
    // The callback gets its own copy of the code, not a reference into shown_.
    const Text current = code;
    if (options_.activated) options_.activated(current);
    return;
  }
}

void DesktopNotifier::OnClosed(uint id, uint /*reason*/) {
  // Removes the id whatever the close reason; an id never remembered changes nothing.
  std::erase_if(shown_, [id](const auto& shown) { return shown.first == id; });
}

TrayMessages::TrayMessages(std::function<void(const Text& code)> clicked, QObject* parent)
    : QObject(parent), clicked_(std::move(clicked)) {}

bool TrayMessages::Show(const QString& title, const QString& body, const Text& code) {
  if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) {
    return false;
  }
  if (icon_ == nullptr) {
    icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    icon_->setToolTip(QStringLiteral("Zembrin"));
    connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] {
      // The handler reads code_ at click time, so a click reports the latest message's code. An
      // empty code is not reported.
      if (clicked_ && !code_.empty()) clicked_(code_);
    });
  }
  code_ = code;
  icon_->show();
  icon_->showMessage(title, body, QSystemTrayIcon::Information, kTrayMessageMs);
  return true;
}

}  // namespace zembrin
