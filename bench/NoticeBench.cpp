// SPDX-License-Identifier: GPL-3.0-or-later
// The notice from a post to pixels: the allow-list, the document and one paint of the box, for a
// post as the blog writes it and for hostile ones (deep nesting, a long post, a flood of tags).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "components/Controls.h"
#include "components/HyperTextWidget.h"
#include "components/QtBridge.h"
#include "components/WindowDesign.h"
#include "text/Gbk.h"
#include "text/NoticeMarkup.h"

namespace zembrin {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Nested(const std::string& open, const std::string& close, int depth) {
  return Repeated(open, depth) + "deep" + Repeated(close, depth);
}

const std::string& Post(int which) {
  static const std::string posts[] = {
      Gbk(u8"<font color=red>今日提示：</font><b>大盘</b>震荡，<span style=\"color:#0f0\">"
          u8"注意风险</span>"),
      Nested("<table><tr><td>", "</td></tr></table>", 20),
      Nested("<font color=red size=3>", "</font>", 2000),
      Repeated("<b><i><u>x</u></i></b><br>", 3000),
      Repeated("<p style=\"color:#123456;font-size:9pt\">" + Gbk(u8"风险") + "</p>", 2000),
  };
  return posts[which];
}

void NoticeShown(benchmark::State& state) {
  const std::string& post = Post(static_cast<int>(state.range(0)));
  HyperTextWidget box(nullptr, Utf8ToQString(NoticeStyleSheet()));
  box.resize(88, 16);
  HyperTextControl control(&box);
  QImage surface(88, 16, QImage::Format_RGB32);
  for (auto _ : state) {
    control.SetContent(post);
    surface.fill(Qt::black);
    box.render(&surface);
    benchmark::DoNotOptimize(box.Document().size());
  }
  state.counters["post_bytes"] = static_cast<double>(post.size());
}
BENCHMARK(NoticeShown)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void AllowListOnly(benchmark::State& state) {
  const std::string& post = Post(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SanitizeNoticeMarkup(post));
}
BENCHMARK(AllowListOnly)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
