// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the desktop that an alert fired: a notification through the freedesktop notification
// service on the session bus, and when no service answers, a tray message, and without a tray
// the page's own mark on the row. Nothing here waits: the call to the service is asynchronous
// and given up after its timeout, so a dead or slow service never holds the window's thread.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <utility>

#include "alerts/AlertBook.h"
#include "text/Text.h"

class QDBusPendingCallWatcher;
class QSystemTrayIcon;

namespace zembrin {

inline constexpr char kNotificationsService[] = "org.freedesktop.Notifications";
inline constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
inline constexpr char kNotificationsInterface[] = "org.freedesktop.Notifications";

struct NotifierOptions {
  // A click on a notification or on the tray message: the code to make current.
  std::function<void(const Text& code)> activated;
  // Neither a notification service nor a tray: the page marks the code's row.
  std::function<void(const Text& code)> highlight;
  // Shows a tray message; false when there is no tray. None: no tray.
  std::function<bool(const QString& title, const QString& body, const Text& code)> tray;
  // A service that has not answered by then is given up on for that alert.
  int replyTimeoutMs = 1000;
};

class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  DesktopNotifier(QDBusConnection bus, NotifierOptions options, QObject* parent = nullptr);

  void Notify(const alerts::AlertEvent& event);
  // Off by default: the service's sound for a message, or the bell where there is no service.
  void SetSound(bool on) { sound_ = on; }
  bool Sound() const { return sound_; }

  // The service's Notify call for `event`, as it is sent.
  QDBusMessage NotifyMessage(const alerts::AlertEvent& event) const;

 private Q_SLOTS:
  void OnActionInvoked(uint id, const QString& actionKey);
  void OnClosed(uint id, uint reason);

 private:
  void Answered(QDBusPendingCallWatcher* watcher, const alerts::AlertEvent& event);
  void FallBack(const alerts::AlertEvent& event);
  void Remember(uint id, const Text& code);

  QDBusConnection bus_;
  NotifierOptions options_;
  bool sound_ = false;
  // The notifications shown and not yet closed, newest last; bounded, as a service may never
  // say that one closed.
  std::deque<std::pair<uint, Text>> shown_;
};

// A tray message through the system tray, where there is one: the icon appears on the first
// message, and a click on the message reports its code.
class TrayMessages : public QObject {
 public:
  explicit TrayMessages(std::function<void(const Text& code)> clicked, QObject* parent = nullptr);
  bool Show(const QString& title, const QString& body, const Text& code);

 private:
  std::function<void(const Text& code)> clicked_;
  QSystemTrayIcon* icon_ = nullptr;
  Text code_;
};

}  // namespace zembrin
