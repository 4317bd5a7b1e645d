// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and the browser for real: modal Qt message boxes with the exact texts and
// titles, and the desktop's browser for web addresses only.
#pragma once

#include <functional>

#include "components/UserDialogs.h"

class QWidget;

namespace zembrin {

class RealDialogs : public UserDialogs {
 public:
  // windowClosed: once it says true the user has left, and no box is shown any more (a query
  // that was waiting when the window closed ends quietly instead of greeting an empty desktop).
  RealDialogs(QWidget* window, std::function<bool()> windowClosed);

  MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                            MessageButtons buttons) override;
  void OpenInBrowser(std::string_view url) override;

 private:
  QWidget* window_;
  std::function<bool()> windowClosed_;
};

// True for an http:// or https:// address (scheme in any letter case) with a host.
bool IsBrowserAddress(std::string_view url);

}  // namespace zembrin
