// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/ClassicSource.h"

#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// A page is text up to its first zero byte, as the sites' pages were read.
std::string_view TextOf(std::string_view bytes) {
  // When there is no zero byte, find gives npos and substr keeps the whole view.
  return bytes.substr(0, bytes.find('\0'));
}

// The classic pages carry neither headers nor a summary row of their own.
FlowTable ClassicHistoryTable(std::string_view page) {
  // Parses the page in history mode; ClassicRealTimeTable below differs only in reading it in
  // real-time mode.
  return FlowTableOf(ParseFlowPage(TextOf(page), FlowMode::kHistory));
}

FlowTable ClassicRealTimeTable(std::string_view page) {
  return FlowTableOf(ParseFlowPage(TextOf(page), FlowMode::kRealTime));
}

std::optional<StationQuote> Station1Of(std::string_view answer) {
  return Station1QuoteOf(TextOf(answer));
}

std::optional<StationQuote> Station2Of(std::string_view page) {
  return Station2QuoteOf(TextOf(page));
}

// Hands the fetched bytes to the sector parser as they came, without cutting them at a zero byte
// as the other readers here do.
SectorTable SectorTableOf(std::string_view page) {
  SectorTable table;
  table.page = ParseSectorPage(page);
  return table;
}

ClinicTable ClinicOf(std::string_view page) {
  return ClinicTableOf(ClinicCellTexts(TextOf(page)));
}

// Each fetch gets options of its own carrying the caller's stop token, so a request to stop
// reaches whichever fetch is running.
FetchOptions Stopping(std::stop_token stop) {
  FetchOptions options;
  options.stop = std::move(stop);
  return options;
}

// The holder statistics page of data site C, read by the holder and the retail-trend pages.
Text HolderPageUrl(const SiteSettings& sites, std::string_view code) {
  return SiteSettings::Url(sites.siteC, JoinTexts("/stockxview.aspx?stockcode=", code));
}

HolderFigures HolderFiguresOf(std::string_view page) {
  return ParseHolderPage(TextOf(page));
}

std::optional<RetailFigures> RetailFiguresOf(std::string_view page) {
  return ParseRetailFigures(TextOf(page));
}

}  // namespace

const Text& ClassicSource::StatusName() const {
  return Gbk(u8"当前数据站 ②");
}

// Three cases. With real time asked, the real-time page gives the table. With only history asked,
// the history page for the chosen number of days gives it. With neither asked, nothing is fetched.
QCoro::Task<Sourced<FlowTable>> ClassicSource::Flow(FlowQuestion question, std::stop_token stop) {
  const Text history =
      SiteSettings::Url(sites_.siteA, FlowHistoryPath(question.code, question.days));
  const Text realTime = SiteSettings::Url(sites_.siteA, FlowRealTimePath(question.code));
  if (question.realTime) {
    // The site is asked for both pages when both buttons are selected; the history page goes
    // unread.
    if (question.history) co_await FetchPage(history, Stopping(stop));
    FlowTable table = co_await FetchRead(realTime, Stopping(stop), &ClassicRealTimeTable);
    co_return Sourced<FlowTable>{std::move(table), {}};
  }
  // Neither button selected: the table comes from parsing an empty page, with no request made.
  if (!question.history) co_return Sourced<FlowTable>{ClassicHistoryTable({}), {}};
  FlowTable table = co_await FetchRead(history, Stopping(stop), &ClassicHistoryTable);
  co_return Sourced<FlowTable>{std::move(table), {}};
}

// Station 1 is asked by code on quote1. Any other station number goes to quote2 and is asked by
// codeBox.
QCoro::Task<std::optional<StationQuote>> ClassicSource::StationQuoteOf(int station, Text code,
                                                                       Text codeBox,
                                                                       std::stop_token stop) {
  if (station == 1) {
    const Text url = SiteSettings::Url(sites_.quote1, QuoteStation1Path(code));
    co_return co_await FetchRead(url, Stopping(stop), &Station1Of);
  }
  const Text url = SiteSettings::Url(sites_.quote2, QuoteStation2Path(codeBox));
  co_return co_await FetchRead(url, Stopping(stop), &Station2Of);
}

QCoro::Task<Sourced<SectorTable>> ClassicSource::Sectors(std::stop_token stop,
                                                         SectorChoice /*choice*/) {
  SectorTable table = co_await FetchRead(SiteSettings::Url(sites_.siteA, "/board.html"),
                                         Stopping(stop), &SectorTableOf);
  co_return Sourced<SectorTable>{std::move(table), {}};
}

QCoro::Task<ClinicTable> ClassicSource::Clinic(Text code, std::stop_token stop) {
  const Text url = SiteSettings::Url(sites_.siteB, JoinTexts("/quote/html/zj/", code, ".html"));
  co_return co_await FetchRead(url, Stopping(stop), &ClinicOf);
}

// Holders and RetailTrend fetch the same page of site C; each parses only its own figures from it.
QCoro::Task<Sourced<HolderBarsTable>> ClassicSource::Holders(Text code, std::stop_token stop) {
  const HolderFigures figures =
      co_await FetchRead(HolderPageUrl(sites_, code), Stopping(stop), &HolderFiguresOf);
  co_return Sourced<HolderBarsTable>{HolderBarsTableOf(figures, code), {}};
}

QCoro::Task<Sourced<RetailTrendTable>> ClassicSource::RetailTrend(Text code, std::stop_token stop) {
  // The retail figures can be absent, and RetailTrendTableOf is given that optional as it is.
  const std::optional<RetailFigures> figures =
      co_await FetchRead(HolderPageUrl(sites_, code), Stopping(stop), &RetailFiguresOf);
  co_return Sourced<RetailTrendTable>{RetailTrendTableOf(figures, code), {}};
}

}  // namespace zembrin
