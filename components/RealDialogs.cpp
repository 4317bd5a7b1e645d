// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/RealDialogs.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "components/QtBridge.h"

namespace zembrin {
namespace {

QUrl ToUrl(std::string_view url) {
  // Strict mode marks a malformed address invalid instead of correcting it, and IsBrowserAddress
  // relies on that.
  return QUrl(GbkToQString(url), QUrl::StrictMode);
}

}  // namespace

RealDialogs::RealDialogs(QWidget* window, std::function<bool()> windowClosed)
    : window_(window), windowClosed_(std::move(windowClosed)) {}

MessageAnswer RealDialogs::ShowMessage(std::string_view text, std::string_view title,
                                       MessageButtons buttons) {
  // Once the window is closed, no box appears and the caller gets kCancel, so an OK-Cancel
  // question ends as refused.
  if (windowClosed_ && windowClosed_()) return MessageAnswer::kCancel;
  QMessageBox box(QMessageBox::NoIcon, GbkToQString(title), GbkToQString(text),
                  buttons == MessageButtons::kOkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                       : QMessageBox::Ok,
                  window_);
  // Plain text shows the message exactly as given, markup included.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  const int pressed = box.exec();
  // With a lone OK button, any way of closing the box, Escape included, counts as OK.
  if (buttons == MessageButtons::kOk) return MessageAnswer::kOk;
  return pressed == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

void RealDialogs::OpenInBrowser(std::string_view url) {
  // Anything other than an http or https address with a host is dropped silently.
  if (!IsBrowserAddress(url)) return;
  QDesktopServices::openUrl(ToUrl(url));
}

bool IsBrowserAddress(std::string_view url) {
  const QUrl address = ToUrl(url);
  const QString scheme = address.scheme().toLower();
  // A relative address or one like "http:" has an empty host and fails.
  return address.isValid() && !address.host().isEmpty() &&
         (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

}  // namespace zembrin
