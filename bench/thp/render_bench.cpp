// Rendering a THP page of N text items through the print module in process, beside its floor:
// appending the same bytes (the page end's unit) to a buffer with std::to_chars for the numbers.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "extdev.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/JobRunner.h"

extern "C" {
PrinterModel* CreatePrinterModel(const PrinterInfo& info);
void DestroyPrinterModel(PrinterModel** model);
prtdev* CreatePrtDev(PrinterModel* model);
void DestroyPrtDev(prtdev** device);
}

namespace {

using Unit = std::vector<std::uint8_t>;

PrinterModel* Model() {
  static PrinterModel* model = [] {
    PrinterInfo info;
    OString error;
    const std::string file = KORVANE_SOURCE_DIR "/models/thp-sample.ini";
    if (!PrinterInfo::LoadFromFile(file, info, &error)) {
      std::fprintf(stderr, "cannot load %s: %s\n", file.c_str(), error.ToUtf8().c_str());
      std::exit(1);
    }
    return CreatePrinterModel(info);
  }();
  return model;
}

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
  prtdev* device = CreatePrtDev(Model());
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  DestroyPrtDev(&device);
  return sink.units.size() == 2 ? std::move(sink.units[1]) : Unit();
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
  for (const char* n : {"10", "100", "1000"}) {
    const std::string what = std::string("render ") + n + " text items";
    const double code = r.Ns(std::string("BM_RenderModule/") + n), floor = r.Ns(std::string("BM_RenderFloor/") + n);
    if (std::string(n) == "1000")
      bench::PrintRatio(what.c_str(), code, floor, 2.0);
    else if (code >= 0 && floor > 0)
      std::printf("%-40s %8.2f x floor\n", what.c_str(), code / floor);
  }
  const double m100 = r.Ns("BM_RenderModule/100"), m1000 = r.Ns("BM_RenderModule/1000");
  if (m100 > 0 && m1000 > 0) std::printf("%-40s %8.2f x   (items x 10)\n", "render time 100 -> 1000 items", m1000 / m100);
  return 0;
}
