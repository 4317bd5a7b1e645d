// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WatchPage.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <cstring>

#include "components/QtBridge.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/ShownFilter.h"
#include "shell/SourceSwitch.h"
#include "sources/WindowStore.h"
#include "store/UserFile.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// Loading reads through the store's reader at once and gives an empty list when the read fails.
// Add, remove and move are posted to the store instead of applied here, each moving its codes into
// the posted edit so they outlive the call. The store's own AddWatched is given kMaxWatchedCodes
// as its bound. While the store is still writing, `settling` reports it.
WatchStorage StoreStorage(WindowStore* store) {
  WatchStorage storage;
  storage.load = [store] {
    store::StoreRead<std::vector<Text>> read = store->Reader()->LoadWatchList();
    return read.status.Ok() ? read.value : std::vector<Text>{};
  };
  storage.add = [store](std::vector<Text> codes) {
    store->PostEdit([codes = std::move(codes)](store::MarketStore& s) {
      return s.AddWatched(codes, kMaxWatchedCodes);
    });
  };
  storage.remove = [store](std::vector<Text> codes) {
    store->PostEdit(
        [codes = std::move(codes)](store::MarketStore& s) { return s.RemoveWatched(codes); });
  };
  storage.move = [store](std::vector<Text> codes, Text before) {
    store->PostEdit([codes = std::move(codes), before = std::move(before)](store::MarketStore& s) {
      return s.MoveWatched(codes, before);
    });
  };
  storage.settling = [store] { return store->Writing(); };
  return storage;
}

// The settings' copy, read and written back around each edit, so that an edit made in another
// window in between stays.
template <typename Edit>
void EditSettingsList(Settings& settings, Edit edit) {
  WatchList list;
  // Replace is given a fresh read for every edit, never a copy held from the last one.
  list.Replace(settings.WatchCodes());
  edit(list);
  settings.KeepWatchCodes(list.Codes());
}

// Positions come out ascending, in the list's order, not the order of `codes`. A code not in the
// list adds nothing, and a code given twice still adds its position once. Example: list A, B, C
// with codes C, X, A gives {0, 2}.
std::vector<std::size_t> PositionsOf(const WatchList& list, const std::vector<Text>& codes) {
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < list.Size(); ++at) {
    if (std::find(codes.begin(), codes.end(), list.Codes()[at]) != codes.end()) {
      positions.push_back(at);
    }
  }
  return positions;
}

WatchStorage SettingsStorage(Settings* settings) {
  WatchStorage storage;
  storage.load = [settings] { return settings->WatchCodes(); };
  storage.add = [settings](std::vector<Text> codes) {
    EditSettingsList(*settings, [&](WatchList& list) {
      for (const Text& code : codes) list.Add(code);
    });
  };
  storage.remove = [settings](std::vector<Text> codes) {
    EditSettingsList(*settings, [&](WatchList& list) { list.RemoveAt(PositionsOf(list, codes)); });
  };
  storage.move = [settings](std::vector<Text> codes, Text before) {
    EditSettingsList(*settings, [&](WatchList& list) {
      // When `before` is not in the list, the anchor is the end, so the position handed to Move
      // equals the list's size.
      const auto anchor = std::find(list.Codes().begin(), list.Codes().end(), before);
      list.Move(PositionsOf(list, codes), static_cast<std::size_t>(anchor - list.Codes().begin()));
    });
  };
  // Without the store the page shows another list than the store keeps: it says so.
  storage.note = Gbk(u8"设置中的自选股");
  return storage;
}

// The system's words for an error, in the language of the user's locale.
Text SystemWords(int error) {
  // strerror's words come in the locale's encoding: fromLocal8Bit decodes them first, and only
  // then are they turned into GBK.
  return QStringToGbk(QString::fromLocal8Bit(std::strerror(error)));
}

// A file dialog that does not block: the window's loop goes on while it is open.
void AskFile(QWidget* parent, bool save, std::function<void(const QString&)> chosen) {
  // open() shows the dialog and returns at once. The dialog is the connection's context, so
  // `chosen` can only run while the dialog lives, and WA_DeleteOnClose frees the dialog once it
  // closes.
  auto* dialog = new QFileDialog(parent, Utf8ToQString(save ? u8"导出自选股" : u8"导入自选股"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilter(Utf8ToQString(u8"代码列表 (*.txt *.csv);;所有文件 (*)"));
  if (save) dialog->selectFile(QStringLiteral("zixuan.txt"));
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(chosen));
  dialog->open();
}

}  // namespace

void ImportWatchFile(WatchPanel& panel, const std::string& path) {
  const store::UserFileRead read = store::ReadUserFile(path, kMaxWatchFileBytes);
  // The switch lists every problem and has no default, so each outcome either imports or tells the
  // page why it did not.
  switch (read.problem) {
    case store::UserFileRead::Problem::kNone:
    case store::UserFileRead::Problem::kTooLarge:  // the panel says how large a list may be
      panel.Import(read.bytes);
      return;
    case store::UserFileRead::Problem::kNotRegular:
      panel.Tell(Gbk(u8"不是普通文件, 未导入"));
      return;
    case store::UserFileRead::Problem::kSystem:
      panel.Tell(JoinTexts(Gbk(u8"无法打开文件: "), SystemWords(read.error)));
      return;
  }
}

void ExportWatchFile(WatchPanel& panel, const std::string& path) {
  const store::UserFileWrite written = store::WriteUserFile(path, panel.ExportText());
  if (!written.Ok()) {
    panel.Tell(JoinTexts(Gbk(u8"导出失败, 文件未改动: "), SystemWords(written.error)));
    return;
  }
  // The count is the panel's list size, taken after the file was written.
  panel.Tell(JoinTexts(Gbk(u8"已导出 "), NumberToText(static_cast<int>(panel.List().Size())),
                       Gbk(u8" 只")));
}

WatchStorage WatchStorageOf(WindowStore* store, Settings& settings) {
  // The store is used only when it exists and is writable; otherwise the settings' copy is used.
  if (store != nullptr && store->Writable()) return StoreStorage(store);
  return SettingsStorage(&settings);
}

struct WatchPage::Parts {
  explicit Parts(QWidget* page) : view(page) {}
  WatchView view;
  std::unique_ptr<WatchPanel> panel;
  // Lives with the page it watches, which may outlive the panel: it goes with the panel.
  QPointer<QObject> shownFilter;
  SourceSwitch* source = nullptr;
  int sourceFollower = -1;
  BatchFollower batchFollower;
  std::function<bool()> background;
};

WatchPage::WatchPage(QWidget* page, MainForm& form, QueryState& state, WindowActions& actions,
                     SourceSwitch& source, const SiteSettings& /*sites*/, LiveFetcher& /*fetcher*/,
                     WindowStore* store, Settings& settings)
    : form_(form), state_(state), actions_(actions) {
  // Parts sit behind a pointer that never moves, so the raw `parts` captured by the callbacks
  // below stays valid for as long as parts_ lives.
  parts_ = std::make_unique<Parts>(page);
  Parts* parts = parts_.get();
  parts->view.SetIntervalSeconds(settings.WatchInterval());
  parts->view.SetColumnWidths(settings.WatchColumnWidths());
  parts->view.OnColumnResized(
      [parts, &settings] { settings.KeepWatchColumnWidths(parts->view.ColumnWidths()); });
  WatchPanelOptions options;
  options.source = [&source]() -> MarketSource& { return source.Chosen(); };
  options.storage = WatchStorageOf(store, settings);
  options.backOffLeft = [&state] { return state.status.backOffLeft; };
  options.closed = [&form] { return form.Closed(); };
  options.saveInterval = [&settings](int seconds) { settings.KeepWatchInterval(seconds); };
  // Until RefreshInBackground has set a function, this answers false.
  options.background = [parts] { return parts->background && parts->background(); };
  options.applied = [parts, &source](const WatchBatch& batch, const std::vector<Text>& asked,
                                     long long now, MarketSource& answered) {
    // The live flag asks whether the source that answered is the live one, not whether live is
    // chosen now, since the choice may have changed while the refresh ran.
    if (parts->batchFollower) parts->batchFollower(batch, asked, now, source.IsLive(answered));
  };
  parts->panel = std::make_unique<WatchPanel>(parts->view, std::move(options));
  WatchPanel* panel = parts->panel.get();

  // The view's events are taken out, four of them replaced, and the set handed back whole.
  WatchView::Events events = parts->view.TakeEvents();
  events.open = [this](Text code) { Open(code); };
  events.import = [panel, page] {
    AskFile(page, false, [panel](const QString& path) {
      // encodeName gives the file name as the system's bytes, the form ImportWatchFile and
      // ExportWatchFile expect.
      ImportWatchFile(*panel, QFile::encodeName(path).toStdString());
    });
  };
  events.exportList = [panel, page] {
    AskFile(page, true, [panel](const QString& path) {
      ExportWatchFile(*panel, QFile::encodeName(path).toStdString());
    });
  };
  parts->view.SetEvents(std::move(events));
  // The filter is a child of the page. If the page is deleted first, the filter goes with it and
  // the QPointer reads null.
  parts->shownFilter = new ShownFilter(
      page, [panel] { panel->Shown(); }, [panel] { panel->Stop(); });
  page->installEventFilter(parts->shownFilter);
  // A refresh under way reads the source it started with: the switch ends it at once rather than
  // at the panel's next tick.
  parts->source = &source;
  // Every switch stops the panel, whichever way it went; the new source is ignored.
  parts->sourceFollower = source.Follow([panel](DataSource) { panel->Stop(); });
}

// The page is hidden after the panel has gone when its window closes later.
WatchPage::~WatchPage() {
  // Dropping the follower first means no later switch calls Stop on the panel as it is destroyed.
  // Deleting through data() does nothing if the page already took the filter with it.
  parts_->source->Unfollow(parts_->sourceFollower);
  delete parts_->shownFilter.data();
}

WatchPanel& WatchPage::Panel() {
  return *parts_->panel;
}

WatchView& WatchPage::View() {
  return parts_->view;
}

void WatchPage::FollowBatches(BatchFollower follower) {
  parts_->batchFollower = std::move(follower);
}

void WatchPage::RefreshInBackground(std::function<bool()> wanted) {
  parts_->background = std::move(wanted);
}

void WatchPage::Open(const Text& code) {
  MakeCurrent(form_, state_, actions_, code);
}

}  // namespace zembrin
