// SPDX-License-Identifier: GPL-3.0-or-later
// Ground of the flow and quote tests: GBK fixture pages, and a small site that serves fixed
// answers per path, for the pages the simulator has no switch for (short rows, a quote page of
// a few cells).
#pragma once

#include <httplib.h>

#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"
#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin::flow_test {

using zembrin::testing::ReadFixture;

// Answers every GET with the body set for its path (path and query as the client sent them),
// and with an empty body for any other path; records what was asked.
class FixtureSite {
 public:
  FixtureSite() = default;

  Text HostPort() const { return server_.HostPort(); }

  void Serve(const std::string& target, const Bytes& body) {
    std::lock_guard lock(mutex_);
    bodies_[target] = body;
  }
  // Every answer from now on comes this late: long enough that the client waits for it, since a
  // fetch whose answer is already there returns without a wait.
  void AnswerAfter(std::chrono::milliseconds delay) { delay_ = delay; }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::this_thread::sleep_for(delay_.load());
    std::lock_guard lock(mutex_);
    requests_.push_back(request.target);
    const auto found = bodies_.find(request.target);
    response.set_content(found == bodies_.end() ? std::string() : found->second,
                         "text/html; charset=GBK");
  }

  std::atomic<std::chrono::milliseconds> delay_{std::chrono::milliseconds::zero()};
  mutable std::mutex mutex_;
  std::map<std::string, Bytes> bodies_;
  std::vector<std::string> requests_;
  testing::LoopbackServer server_{[this](httplib::Server& server) {
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    });
  }};
};

// An offscreen form whose every site is one FixtureSite and whose message boxes are recorded.
class FormWithFixtureSite : public ::testing::Test {
 protected:
  void SetUp() override {
    sites = SiteSettings::AllAt(site.HostPort());
    form.SetDialogs(&dialogs);
  }
  void TearDown() override { form.SetDialogs(nullptr); }

  void TypeCode(std::string_view code) { form.编辑框_股票代码.SetContent(code); }

  std::vector<Text> MessageTexts() const {
    std::vector<Text> texts;
    for (const auto& message : dialogs.messages) {
      EXPECT_EQ(message.title, Gbk(u8"Kavelo提示"));
      EXPECT_EQ(message.buttons, MessageButtons::kOk);
      texts.push_back(message.text);
    }
    return texts;
  }

  FixtureSite site;
  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  zembrin::testing::RecordingDialogs dialogs;
  SiteSettings sites;
  // The context of a test's timers: one that has not fired by the end of its test goes with
  // the fixture instead of running in a later test of the same process.
  QObject timers;
};

}  // namespace zembrin::flow_test
