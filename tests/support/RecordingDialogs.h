// SPDX-License-Identifier: GPL-3.0-or-later
// A UserDialogs that records every message and browser request instead of showing it.
#pragma once

#include <string>
#include <vector>

#include "components/UserDialogs.h"
#include "text/Text.h"

namespace zembrin::testing {

struct RecordedMessage {
  Text text;   // GBK
  Text title;  // GBK
  MessageButtons buttons;
};

class RecordingDialogs : public UserDialogs {
 public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                            MessageButtons buttons) override {
    messages.push_back({Text(text), Text(title), buttons});
    return answer;
  }
  void OpenInBrowser(std::string_view url) override { openedUrls.emplace_back(url); }

  MessageAnswer answer = MessageAnswer::kOk;  // what every message box answers
  std::vector<RecordedMessage> messages;
  std::vector<Text> openedUrls;
};

}  // namespace zembrin::testing
