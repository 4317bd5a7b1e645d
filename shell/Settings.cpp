// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Settings.h"

#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

#include "alerts/AlertBook.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// Every key the program keeps. Never rename one: users' files hold them.
const QString kSourceKey = QStringLiteral("source");
// Keys that contain "/" are kept by QSettings as a group and key, for example a [watchlist]
// section in an INI file.
const QString kBoardKindKey = QStringLiteral("sectorBoards");
const QString kBoardPeriodKey = QStringLiteral("sectorDays");
const QString kWatchCodesKey = QStringLiteral("watchlist/codes");
const QString kWatchIntervalKey = QStringLiteral("watchlist/interval");
const QString kWatchWidthsKey = QStringLiteral("watchlist/columnWidths");
const QString kAlertRulesKey = QStringLiteral("alerts/rules");
const QString kAlertLogKey = QStringLiteral("alerts/log");
const QString kAlertSoundKey = QStringLiteral("alerts/sound");
const QString kCoolDownKey = QStringLiteral("alerts/coolDownMinutes");
const QString kKlineDaysKey = QStringLiteral("kline/days");
const QString kKlineAdjustKey = QStringLiteral("kline/adjust");
const QString kWorkspaceGeometryKey = QStringLiteral("workspace/geometry");
const QString kWorkspaceMaximisedKey = QStringLiteral("workspace/maximised");

// Returns nullopt both when the key is missing and when its value is not a whole number; for
// example "12" gives 12, while "abc" gives nullopt.
std::optional<int> IntAt(const QSettings& settings, const QString& key) {
  if (!settings.contains(key)) return std::nullopt;
  bool number = false;
  const int value = settings.value(key).toInt(&number);
  if (!number) return std::nullopt;
  return value;
}

// An enumerator kept as its position, among `count`; the first for anything else.
template <typename Enum>
Enum EnumAt(const QSettings& settings, const QString& key, int count) {
  // For example, with count 3 a stored 2 gives the third enumerator, while 5, -1, a missing key or
  // non-numeric text all give the first.
  const int at = IntAt(settings, key).value_or(0);
  return static_cast<Enum>(at >= 0 && at < count ? at : 0);
}

}  // namespace

// Uses the platform's native settings store, found by organization and application name.
Settings::Settings()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Zembrin"), QStringLiteral("zembrin"))) {
}

Settings::Settings(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

// The folder is owned alongside the file, so the file lasts as long as this Settings.
Settings::Settings(std::unique_ptr<QTemporaryDir> folder, const QString& path)
    : folder_(std::move(folder)),
      settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

Settings Settings::Temporary() {
  auto folder = std::make_unique<QTemporaryDir>();
  // A QTemporaryDir removes its folder when it is destroyed, so a temporary Settings leaves
  // nothing behind.
  const QString path = folder->filePath(QStringLiteral("settings.ini"));
  return Settings(std::move(folder), path);
}

Settings::~Settings() = default;

// The new object takes over both owners from other.
Settings::Settings(Settings&& other) noexcept = default;

// A swap, so that the old file's settings are written and go before its folder does.
Settings& Settings::operator=(Settings&& other) noexcept {
  std::swap(folder_, other.folder_);
  std::swap(settings_, other.settings_);
  return *this;
}

std::optional<std::string> Settings::SavedSource() const {
  // A missing key reads as an empty string, so a missing key and an empty one both give nullopt.
  const std::string saved = settings_->value(kSourceKey).toString().toStdString();
  if (saved.empty()) return std::nullopt;
  return saved;
}

void Settings::SaveSource(DataSource source) {
  const std::string_view name = DataSourceName(source);
  // The source name is written as Latin-1, and sync writes it to storage at once, so the next
  // start finds it.
  settings_->setValue(kSourceKey,
                      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  settings_->sync();
}

SectorChoice Settings::BoardChoice() const {
  SectorChoice choice;
  // Both choices have three positions; any stored value outside 0..2 falls back to the first.
  choice.kind = EnumAt<live::BoardKind>(*settings_, kBoardKindKey, 3);
  choice.period = EnumAt<live::FlowPeriod>(*settings_, kBoardPeriodKey, 3);
  return choice;
}

void Settings::KeepBoardChoice(SectorChoice choice) {
  // No sync here: QSettings writes the change later on its own, or when it is destroyed.
  settings_->setValue(kBoardKindKey, static_cast<int>(choice.kind));
  settings_->setValue(kBoardPeriodKey, static_cast<int>(choice.period));
}

int Settings::WatchInterval() const {
  // kDefaultWatchInterval is used when the key is missing or not a number.
  return IntAt(*settings_, kWatchIntervalKey).value_or(kDefaultWatchInterval);
}

void Settings::KeepWatchInterval(int seconds) {
  settings_->setValue(kWatchIntervalKey, seconds);
}

std::vector<int> Settings::WatchColumnWidths() const {
  std::vector<int> widths;
  for (const QString& width : settings_->value(kWatchWidthsKey).toStringList()) {
    bool number = false;
    const int pixels = width.toInt(&number);
    // A non-numeric entry keeps the positions of the entries after it; for example "120", "x",
    // "80" gives 120, 0, 80.
    widths.push_back(number ? pixels : 0);  // not a number: left as it is, as a 0 is
  }
  return widths;
}

void Settings::KeepWatchColumnWidths(const std::vector<int>& widths) {
  QStringList kept;
  for (const int width : widths) kept << QString::number(width);
  settings_->setValue(kWatchWidthsKey, kept);
}

std::vector<Text> Settings::WatchCodes() {
  settings_->sync();  // another window may have changed the file
  std::vector<Text> codes;
  for (const QString& code : settings_->value(kWatchCodesKey).toStringList()) {
    codes.push_back(code.toStdString());
  }
  return codes;
}

void Settings::KeepWatchCodes(const std::vector<Text>& codes) {
  QStringList stored;
  for (const Text& code : codes) stored << QString::fromLatin1(code.c_str());
  settings_->setValue(kWatchCodesKey, stored);
  settings_->sync();
}

std::optional<std::string> Settings::AlertRulesText() {
  settings_->sync();  // another window may have changed the file
  // A missing key gives nullopt, while a stored empty text gives an empty string, so the caller
  // can tell the two cases apart.
  if (!settings_->contains(kAlertRulesKey)) return std::nullopt;
  return settings_->value(kAlertRulesKey).toString().toStdString();
}

void Settings::KeepAlertRulesText(const std::string& text) {
  settings_->setValue(kAlertRulesKey, QString::fromLatin1(text.c_str()));
  settings_->sync();
}

QStringList Settings::AlertLogLines() {
  // The log is read fresh from the file, and a missing key gives an empty list.
  settings_->sync();
  return settings_->value(kAlertLogKey).toStringList();
}

void Settings::KeepAlertLogLines(const QStringList& lines) {
  settings_->setValue(kAlertLogKey, lines);
  settings_->sync();
}

bool Settings::AlertSound() const {
  // Off when the key has never been written.
  return settings_->value(kAlertSoundKey, false).toBool();
}

void Settings::KeepAlertSound(bool on) {
  settings_->setValue(kAlertSoundKey, on);
}

long long Settings::AlertCoolDownSeconds() const {
  const std::optional<int> minutes = IntAt(*settings_, kCoolDownKey);
  if (!minutes) return alerts::kDefaultCoolDownSeconds;
  // The stored minutes are first clamped to the allowed range, then multiplied as long long; for
  // example, 15 minutes within the range gives 900 seconds.
  return std::clamp(*minutes, kMinCoolDownMinutes, kMaxCoolDownMinutes) * 60LL;
}

std::optional<int> Settings::KlineDays() const {
  // No default is chosen here; the caller decides what a missing or non-numeric value means.
  return IntAt(*settings_, kKlineDaysKey);
}

void Settings::KeepKlineDays(int days) {
  settings_->setValue(kKlineDaysKey, days);
}

std::optional<int> Settings::KlineAdjust() const {
  return IntAt(*settings_, kKlineAdjustKey);
}

void Settings::KeepKlineAdjust(int adjust) {
  settings_->setValue(kKlineAdjustKey, adjust);
}

WindowPlace Settings::WorkspacePlace() const {
  // A missing geometry reads as a null QRect, and a missing maximised flag reads as false.
  return {settings_->value(kWorkspaceGeometryKey).toRect(),
          settings_->value(kWorkspaceMaximisedKey, false).toBool()};
}

void Settings::KeepWorkspacePlace(const WindowPlace& place) {
  settings_->setValue(kWorkspaceMaximisedKey, place.maximised);
  settings_->setValue(kWorkspaceGeometryKey, place.geometry);
}

PlaceKeeping Settings::WorkspaceKeeping() {
  // Both lambdas capture this, so this Settings must outlive them. Because move assignment swaps
  // the owners, the lambdas still reach whatever file this object holds at the time of the call.
  return {[this] { return WorkspacePlace(); },
          [this](const WindowPlace& place) { KeepWorkspacePlace(place); }};
}

}  // namespace zembrin
