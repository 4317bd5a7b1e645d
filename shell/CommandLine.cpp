// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <utility>

#include "zembrin/Version.h"

namespace zembrin {
namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

CommandLine Refused(const std::string& why) {
  CommandLine line;
  line.exitCode = 2;
  line.error = "zembrin: " + why + " (zembrin --help lists the options)\n";
  return line;
}

constexpr std::string_view kHelp = R"(Usage: zembrin [OPTION]...
The capital net flow, quote, sector flow and holders of a Shanghai or Shenzhen stock, in one window.

Options:
  -h, --help                show this help and exit
  -v, --version             print the version and exit
  --source classic|live     read the classic sites or today's live services in this run
  --export-store DIR        write the local market store as CSV files into DIR and exit
  --overwrite               with --export-store: replace CSV files already in DIR
  --record DIR              keep every raw reply of this run in DIR, one file each (no cookies)
  --replay DIR              answer every fetch from the replies kept in DIR, without pacing

Environment:
  ZEMBRIN_SOURCE            classic or live, when --source is not given
  ZEMBRIN_STORE             the market store's file, or off (default $XDG_DATA_HOME/zembrin/market.sqlite)
  XDG_DATA_HOME             where the store lives unless ZEMBRIN_STORE says (default ~/.local/share)
  ZEMBRIN_SITE_A            data site A: flow history, real-time flow, sector board (host[:port])
  ZEMBRIN_SITE_B            data site B: stock clinic
  ZEMBRIN_SITE_C            data site C: holder statistics
  ZEMBRIN_QUOTE_1           quote station 1
  ZEMBRIN_QUOTE_2           quote station 2
  ZEMBRIN_BLOG              the bulletin blog: notice, update check, trading account
  ZEMBRIN_FORUM             the forum page that carries the trading account when the blog fails
  ZEMBRIN_LIVE_HISTORY      live daily flow by order size (default https://push2his.eastmoney.com)
  ZEMBRIN_LIVE_PUSH         live intraday flow and sector ranking (https://push2.eastmoney.com)
  ZEMBRIN_LIVE_REPORTS      live holder counts and stock scores (https://datacenter-web.eastmoney.com)
  ZEMBRIN_LIVE_F10          live holder classes (https://datacenter.eastmoney.com)
  ZEMBRIN_LIVE_QUOTE_1      live quote service 1 (https://qt.gtimg.cn)
  ZEMBRIN_LIVE_QUOTE_2      live quote service 2 (https://hq.sinajs.cn)
  ZEMBRIN_LIVE_MIRROR       asked once when the history or push host sends no data (push2delay)
  ZEMBRIN_LIVE_ALL          every live service at once; a service's own variable wins
  ZEMBRIN_LIVE_COOKIE_FILE  cookies for the live hosts, HOST VALUE a line, mode 600
                            (default $XDG_CONFIG_HOME/zembrin/cookies)
  http_proxy, https_proxy   proxies for the live services
  no_proxy                  hosts the live services reach without a proxy
  QT_QPA_PLATFORM           Qt's window system, for example offscreen

Every site defaults to the bundled simulator, zembrin-sim, at 127.0.0.1:8650. A host may carry
http:// or https:// in front. See zembrin(1) for the store, the export and the live services.
)";

}  // namespace

std::string HelpText() {
  return std::string(kHelp);
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
  const QCommandLineOption source(QStringLiteral("source"), QString(), QStringLiteral("name"));
  const QCommandLineOption exportStore(QStringLiteral("export-store"), QString(),
                                       QStringLiteral("folder"));
  const QCommandLineOption overwrite(QStringLiteral("overwrite"), QString());
  const QCommandLineOption record(QStringLiteral("record"), QString(), QStringLiteral("folder"));
  const QCommandLineOption replay(QStringLiteral("replay"), QString(), QStringLiteral("folder"));
  parser.addOptions({help, version, source, exportStore, overwrite, record, replay});

  QStringList list;
  for (const std::string& argument : arguments) list.append(QString::fromStdString(argument));
  if (list.isEmpty()) list.append(QStringLiteral("zembrin"));
  if (!parser.parse(list)) return Refused(Utf8(parser.errorText()));
  if (!parser.positionalArguments().isEmpty()) {
    return Refused("unexpected argument '" + Utf8(parser.positionalArguments().front()) + "'");
  }

  CommandLine line;
  if (parser.isSet(help)) {
    line.exitCode = 0;
    line.out = HelpText();
    return line;
  }
  if (parser.isSet(version)) {
    line.exitCode = 0;
    line.out = "zembrin " + std::string(kVersionTag.substr(1)) + "\n";
    return line;
  }
  if (parser.isSet(source)) {
    const std::string name = Utf8(parser.value(source));
    line.source = ParseDataSource(name);
    if (!line.source) return Refused("--source takes classic or live, not '" + name + "'");
  }
  if (parser.isSet(exportStore)) {
    line.exportFolder = Utf8(parser.value(exportStore));
    if (line.exportFolder->empty()) return Refused("--export-store needs a folder");
  }
  for (const auto& [option, folder] :
       {std::pair{&record, &line.recordFolder}, std::pair{&replay, &line.replayFolder}}) {
    if (!parser.isSet(*option)) continue;
    *folder = Utf8(parser.value(*option));
    if ((*folder)->empty())
      return Refused("--" + Utf8(option->names().front()) + " needs a folder");
  }
  if (line.recordFolder && line.replayFolder)
    return Refused("--record and --replay exclude each other");
  line.overwrite = parser.isSet(overwrite);
  if (line.overwrite && !line.exportFolder) return Refused("--overwrite goes with --export-store");
  return line;
}

}  // namespace zembrin
