// LZR rendering in process, each beside its floor:
// - a project of N texts through the print module, against tinyxml2 building the same elements
//   (cloned from the module's own document) and printing them compactly;
// - the upload of a 2048 × 2048 image through the print module, against a plain hexadecimal
//   encoding of the same BMP bytes.
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderKit.h"
#include "extdev.h"
#include "korvane/driver_core/GuidUtility.h"

namespace {

using bench::Unit;

PrinterModel* Model() { return bench::SampleModel("lzr-sample.ini"); }

// Builds one page of n texts whose "&" and "<" make the XML writer escape characters. The
// remainders keep the positions within 1000 by 500: text 30 lies at x 1110 % 1000 = 110 and y 330.
JobDescription TextJob(int n) {
  JobDescription job;
  job.documentName = "Bench.txt";
  JobPage page;
  for (int i = 0; i < n; ++i) {
    TextData t;
    char text[24];
    std::snprintf(text, sizeof text, "FIELD %04d & <co>", i + 1);
    t.fieldData = FieldDataDescription::PlainText(OString(text));
    t.fontSelect = "Arial,40,0";
    t.fontSize = 2560;
    t.fontHeight = 40;
    t.width = 200;
    t.height = 40;
    t.x = (i * 37) % 1000;
    t.y = (i * 11) % 500;
    // The draw runs only when the job does, after t has gone out of scope, so the lambda holds its
    // own copy.
    page.draws.push_back([t](prtdev& d) { d.Draw(t); });
  }
  job.pages.push_back(std::move(page));
  return job;
}

constexpr LONG kImageSide = 2048;

// The bits are made once, 256 bytes a row and 524288 in all, in a fixed pattern: byte 8 is 8 * 131
// >> 3 = 131. Being static, they outlive the job and need no capture in the draw.
JobDescription ImageJob() {
  static const std::vector<BYTE> source = [] {
    std::vector<BYTE> bits(static_cast<std::size_t>(kImageSide / 8 * kImageSide));
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 131u >> 3);
    return bits;
  }();
  JobDescription job;
  job.documentName = "Bench.txt";
  JobPage page;
  page.draws.push_back([](prtdev& d) {
    SBITMAP b;
    b.sourceWidth = b.sourceHeight = kImageSide;
    b.sourceStride = kImageSide / 8;
    b.sourceBits = source;
    d.Draw(b);
  });
  job.pages.push_back(std::move(page));
  return job;
}

std::vector<Unit> RenderModule(const JobDescription& job) { return bench::RunJob(Model(), job); }

void BM_TextsModule(benchmark::State& state) {
  const JobDescription job = TextJob(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto units = RenderModule(job);
    benchmark::DoNotOptimize(units.data());
  }
}

// Rendering and parsing the module's document happen before the loop, so only cloning and printing
// are timed.
void BM_TextsTinyXml2(benchmark::State& state) {
  const auto units = RenderModule(TextJob(static_cast<int>(state.range(0))));
  const std::string unit(units.at(1).begin(), units.at(1).end());
  const std::size_t end = unit.find("\r\n");
  tinyxml2::XMLDocument source;
  // The XML starts after a lead of seven characters and stops before the first CR LF: with the CR
  // at index 507, the parser gets 500 characters.
  if (source.Parse(unit.data() + 7, end - 7) != tinyxml2::XML_SUCCESS) {
    state.SkipWithError("the module's document does not parse");
    return;
  }
  for (auto _ : state) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    // A tinyxml2 node belongs to the document that made it, so the clone has to be created by doc
    // before it can be inserted there.
    doc.InsertEndChild(source.RootElement()->DeepClone(&doc));
    // The null file makes the printer write to memory, and true selects compact output without
    // line breaks or indentation.
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    benchmark::DoNotOptimize(printer.CStr());
  }
}

void BM_UploadModule(benchmark::State& state) {
  const JobDescription job = ImageJob();
  for (auto _ : state) {
    auto units = RenderModule(job);
    benchmark::DoNotOptimize(units.data());
  }
}

// The BMP bytes of the upload line, hex encoded as plainly as can be.
void BM_UploadFloor(benchmark::State& state) {
  const auto units = RenderModule(ImageJob());
  const std::string line(units.at(0).begin(), units.at(0).end());
  // The hex digits begin right after the first quote followed by a space; the 2 steps over that
  // pair.
  const std::size_t hex = line.find("\" ") + 2;
  std::vector<std::uint8_t> bytes;
  // Two digits make one byte, so "4D" becomes 77; the loop ends at the CR or before an incomplete
  // pair. This decoding is not timed.
  for (std::size_t i = hex; i + 1 < line.size() && line[i] != '\r'; i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
  static const char digits[] = "0123456789ABCDEF";
  for (auto _ : state) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
      // High half first: 0x4D appends '4', then 'D'. The space reserved above keeps the string
      // from growing inside the loop.
      out += digits[b >> 4];
      out += digits[b & 15];
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// The sizes become part of the run names, such as "BM_TextsModule/100", by which main looks up the
// times; a size changed here must be changed there too.
BENCHMARK(BM_TextsModule)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextsTinyXml2)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede RunAll, since the jobs are rendered there; the source then answers the same GUID
  // at each call.
  GuidUtility::SetSource([] { return OString("7D2F8C34-1A55-4E0B-9E66-0C5D2B7A1F00"); });
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  // Only the last size, 1000, is held to the target: 3 ms against a floor of 2 ms is 1.5 and still
  // meets it.
  bench::PrintSizeRatios(r, "BM_TextsModule", "BM_TextsTinyXml2", "LZR texts", {"10", "100", "1000"}, 1.5);
  // The texts grow tenfold here, so a time ratio near 10 means linear growth.
  bench::PrintGrowth(r, "BM_TextsModule", nullptr, "100", "1000", "texts");
  bench::PrintRatio("upload a 2048 x 2048 image", r.Ns("BM_UploadModule"), r.Ns("BM_UploadFloor"), 2.0);
  // The ratios are for reading only; a missed target does not change the exit code.
  return 0;
}
