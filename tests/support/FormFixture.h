// SPDX-License-Identifier: GPL-3.0-or-later
// A main form built offscreen, its message boxes recorded, and the data sites served by an
// in-process simulator on a free port: the ground every query test stands on.
#pragma once

#include <gtest/gtest.h>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "sim/SimServer.h"
#include "tests/support/RecordingDialogs.h"
#include "web/SiteSettings.h"

namespace zembrin::testing {

// The simulator's "today" is fixed so that every page is the same on every run.
inline constexpr const char* kFixtureDate = "2026-12-11";  // a Friday

class FormWithSimulator : public ::testing::Test {
 protected:
  FormWithSimulator() : simulator(sim::SimOptions{kFixtureDate, "15:30"}) {}
  // The fixture's day at another clock ("10:30": the market trading).
  explicit FormWithSimulator(const char* time) : simulator(sim::SimOptions{kFixtureDate, time}) {}

  void SetUp() override {
    ASSERT_GT(simulator.Start(), 0);
    sites = SiteSettings::AllAt(simulator.HostPort());
    form.SetDialogs(&dialogs);
  }
  void TearDown() override {
    form.SetDialogs(nullptr);
    simulator.Stop();
  }

  // Types a code into the code box as the user would.
  void TypeCode(std::string_view code) { form.编辑框_股票代码.SetContent(code); }

  sim::SimServer simulator;
  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  RecordingDialogs dialogs;
  SiteSettings sites;
};

}  // namespace zembrin::testing
