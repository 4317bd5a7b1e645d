// SPDX-License-Identifier: GPL-3.0-or-later
// The code box's lookup over a listing the size of the A-share market: one lookup per keystroke
// must stay well under a millisecond, and the list must stay small in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "search/SecurityIndex.h"
#include "text/Gbk.h"

namespace {

using zembrin::live::Security;

constexpr int kSecurities = 6000;

// Names of four characters drawn from those stock names use most, so that initials and name
// parts match about as often as they do in the real listing.
std::vector<Security> Market() {
  static const std::u32string kCommon =
      U"中国平安银行科技股份电子医药华金融实业集团发展新能源汽车信息通讯上海北京深圳广东浙江江苏"
      U"贵州茅台五粮液招商证券保险建设工商农业交通化工材料机械设备环保传媒文化旅游食品饮料家电"
      U"钢铁有色煤炭石油天然气电力水务港口航空物流地产建筑装饰纺织服装轻工制造国防军工计算机";
  std::vector<Security> market;
  unsigned state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  for (int i = 0; i < kSecurities; ++i) {
    std::u32string name;
    for (int k = 0; k < 4; ++k) name += kCommon[next() % kCommon.size()];
    std::string utf8;
    for (const char32_t c : name) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    const int base = i % 3 == 0 ? 600000 : i % 3 == 1 ? 1 : 300000;
    std::string code = std::to_string(base + i);
    code.insert(0, 6 - code.size(), '0');
    market.push_back({code, zembrin::Utf8ToGbk(utf8), zembrin::Exchange::kShanghai});
  }
  return market;
}

const zembrin::search::SecurityIndex& Index() {
  static const zembrin::search::SecurityIndex index(Market());
  return index;
}

// One lookup as the completer makes it for each keystroke.
void BM_LookupPerKeystroke(benchmark::State& state, const char8_t* typed) {
  const zembrin::search::SecurityIndex& index = Index();
  const zembrin::Text gbk = zembrin::Gbk(typed);
  std::size_t found = 0;
  for (auto _ : state) {
    found = index.Lookup(gbk).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, code_6, u8"6");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, code_600, u8"600");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, code_exact, u8"600003");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, initials_z, u8"z");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, initials_zgpa, u8"zgpa");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, name_part, u8"银行");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, no_match, u8"qqqqqq");

// Building the index from a fetched or stored listing, and what it keeps on the heap.
void BM_BuildIndex(benchmark::State& state) {
  const std::vector<Security> market = Market();
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    zembrin::search::SecurityIndex index(market);
    bytes = static_cast<double>(mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(index.Size());
  }
  state.counters["heap_bytes"] = bytes;
  state.counters["securities"] = kSecurities;
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
