// Rendering a THP page of N text items through the print module in process, beside its floor:
// appending the same bytes (the page end's unit) to a buffer with std::to_chars for the numbers.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderKit.h"
#include "extdev.h"

namespace {

using bench::Unit;

PrinterModel* Model() { return bench::SampleModel("thp-sample.ini"); }

struct Item {
  int x, y;
  std::string text;
};

std::vector<Item> Items(int n) {
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "FIELD %04d", i + 1);
    items.push_back({(i * 37) % 1000, (i * 11) % 500, text});
  }
  return items;
}

JobDescription TextJob(const std::vector<Item>& items) {
  JobDescription job;
  job.documentName = "Bench.txt";
  JobPage page;
  for (const Item& item : items) {
    TextData t;
    t.text = item.text.c_str();
    t.fieldData = FieldDataDescription::PlainText(t.text);
    t.fontSelect = "Arial";
    t.fontSize = 2560;
    t.charWidth = 20;
    t.width = 200;
    t.height = 30;
    t.x = item.x;
    t.y = item.y;
    page.draws.push_back([t](prtdev& d) { d.Draw(t); });
  }
  job.pages.push_back(std::move(page));
  return job;
}

Unit RenderModule(const JobDescription& job) {
  std::vector<Unit> units = bench::RunJob(Model(), job);
  return units.size() == 2 ? std::move(units[1]) : Unit();
}

// GCC 12 in Release warns, wrongly, that the floor's first insert into its empty vector writes
// past the end (-Wstringop-overflow). Writing it any other way (resize and copy, a string
// copied over at the end) would slow the floor down, so the warning is silenced for it alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The same page end's bytes, appended directly: the least any writer of them does.
Unit RenderFloor(const std::vector<Item>& items) {
  Unit out;
  auto text = [&](const char* s, std::size_t n) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s);
    out.insert(out.end(), bytes, bytes + n);
  };
  auto lit = [&](const char* s) { text(s, std::char_traits<char>::length(s)); };
  auto num = [&](long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    text(buf, static_cast<std::size_t>(r.ptr - buf));
  };
  auto tenths = [](long long dots) { return (dots * 254 * 2 + 300) / 600; };  // 300 dpi, halves up
  lit("1,1,1,");
  num(static_cast<long long>(items.size()));
  for (const Item& item : items) {
    lit(",TtfItem=0,");
    num(tenths(item.x));
    lit(",");
    num(tenths(item.y));
    lit(",");
    num(tenths(200));
    lit(",");
    num(tenths(30));
    lit(",0,\x02Korvane driver\x03,\x02" "Arial\x03,10,0,0,0,0,1,\x02");
    text(item.text.data(), item.text.size());
    lit("\x03,1,0,1,0,0,0");
  }
  lit(",0,\x02SettingsById\x03,1,\r\n100,0,0\r\n\x17\r\n\x01RequestStatus=\x02\x03\x17\r\n");
  return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void BM_RenderModule(benchmark::State& state) {
  const JobDescription job = TextJob(Items(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    Unit unit = RenderModule(job);
    benchmark::DoNotOptimize(unit.data());
  }
}

void BM_RenderFloor(benchmark::State& state) {
  const std::vector<Item> items = Items(static_cast<int>(state.range(0)));
  // The floor must write what the module wrote, or it measures something else.
  if (RenderFloor(items) != RenderModule(TextJob(items))) {
    state.SkipWithError("the floor's bytes differ from the module's page");
    return;
  }
  for (auto _ : state) {
    Unit unit = RenderFloor(items);
    benchmark::DoNotOptimize(unit.data());
  }
}

BENCHMARK(BM_RenderModule)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintSizeRatios(r, "BM_RenderModule", "BM_RenderFloor", "text items", {"10", "100", "1000"}, 2.0);
  bench::PrintGrowth(r, "BM_RenderModule", nullptr, "100", "1000", "items");
  return 0;
}
