// THP jobs in drvhost: the job keys the THP print module reads (line and box calls, text size
// and style, barcode words and flags, prompted data, serialization and the batch count), the
// sample job rendered to its units, and the jobs drvhost refuses before rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DrvhostKit.h"
#include "commands.h"
#include "job_draw.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/prtdev.h"

using namespace drvhost;
using namespace drvhosttest;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Tests THP jobs at two levels. The key tests parse one drawing call from JSON and run it on a
// Recorder, a device that draws nothing and keeps the last record of each kind for the checks. The
// job tests run the drvhost program on a whole job and look at its exit status, its messages and
// its unit files. Most of those start from SampleJob, change a few keys, and keep the job file and
// output folder in a Scratch.
struct Recorder : prtdev {
  Recorder() : prtdev(nullptr) {}
  using prtdev::Draw;
  // Declaring Draw here would hide the base class's other Draw overloads; the using line above
  // keeps them visible.
  void Draw(const TextData& t) override { text = t; }
  void Draw(const BarcodeData1D& b) override { linear = b; }
  void Draw(const BarcodeData2D& b) override { square = b; }
  void DrawLine(const UTLineData& l) override { line = l; }
  void DrawBox(const UTBoxData& b) override { box = b; }
  TextData text;
  BarcodeData1D linear;
  BarcodeData2D square;
  UTLineData line;
  UTBoxData box;
};

// ParseDrawCall returns something callable, which is run on the recorder at once. An error from
// parsing or from drawing leaves as an exception, so no half-filled recorder is returned.
std::unique_ptr<Recorder> Record(const std::string& call) {
  auto r = std::make_unique<Recorder>();
  ParseDrawCall(json::parse(call), DrawContext{fs::path(), "THP"})(*r);
  return r;
}

// Returns the message instead of throwing. The text "no error" holds none of the key names the
// tests search for, so a call that is wrongly accepted fails their find checks.
std::string Error(const std::string& call) {
  try {
    Record(call);
  } catch (const HostError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ThpJobKeys, LineAndBox) {
  // The position uses both ends of the signed 16-bit range, -32768 and 32767. The refusals below
  // go one step past them, with 32768 for x and -32769 for y.
  auto r = Record(R"({"kind": "line", "x": -32768, "y": 32767, "length": 400, "thickness": 3, "vertical": true})");
  EXPECT_EQ(r->line.x, -32768);
  EXPECT_EQ(r->line.y, 32767);
  EXPECT_EQ(r->line.length, 400);
  EXPECT_EQ(r->line.thickness, 3);
  EXPECT_EQ(r->line.vertical, 1);
  r = Record(R"({"kind": "box", "x": -5, "y": 7, "width": 100, "height": 50, "lineWidth": 2})");
  EXPECT_EQ(r->box.x, -5);
  EXPECT_EQ(r->box.width, 100);
  EXPECT_EQ(r->box.height, 50);
  EXPECT_EQ(r->box.lineWidth, 2);
  EXPECT_NE(Error(R"({"kind": "line", "x": 32768, "y": 0, "length": 1})").find("\"x\""), std::string::npos);
  EXPECT_NE(Error(R"({"kind": "box", "x": 0, "y": -32769, "width": 1, "height": 1})").find("\"y\""), std::string::npos);
  EXPECT_NE(Error(R"({"kind": "box", "x": 0, "y": 0, "width": 1, "height": 1, "fill": 1})").find("\"fill\""),
            std::string::npos);
}

TEST(ThpJobKeys, TextSizeStyleAndFontFile) {
  auto r = Record(R"({"kind": "text", "x": 1, "y": 2, "font": "", "fontFile": "THP12.TTF", "fontSize": 10.5,
                      "bold": true, "underline": false, "strikeout": true, "height": 30, "charWidth": 12, "data": "A"})");
  // The size is stored in 256ths: 10.5 * 256 = 2688. Without "fontSize" the value below is 2560,
  // which is 10 * 256.
  EXPECT_EQ(r->text.fontSize, 2688);
  EXPECT_EQ(r->text.bold, 1);
  EXPECT_EQ(r->text.underline, 0);
  EXPECT_EQ(r->text.strikeout, 1);
  EXPECT_EQ(r->text.fileId, OString("THP12.TTF"));
  EXPECT_EQ(Record(R"({"kind": "text", "x": 1, "y": 2, "font": "A", "data": "A"})")->text.fontSize, 2560);
  EXPECT_NE(Error(R"({"kind": "text", "x": 1, "y": 2, "font": "A", "data": "A", "fontSize": "big"})").find("fontSize"),
            std::string::npos);
  EXPECT_NE(Error(R"({"kind": "text", "x": 1, "y": 2, "font": "A", "data": "A", "fontSize": 1001})").find("fontSize"),
            std::string::npos);
}

TEST(ThpJobKeys, BarcodeWordsAndFlags) {
  auto r = Record(R"({"kind": "barcode1d", "x": 0, "y": 0, "width": 10, "height": 10, "symbology": 5,
                      "sizeWord": 7, "endFlag": true, "dataFlag": true, "data": "1"})");
  EXPECT_EQ(r->linear.barcode.sizeWord, 7);
  EXPECT_EQ(r->linear.barcode.endFlag, 1);
  EXPECT_EQ(r->linear.barcode.dataFlag, 1);
  r = Record(R"({"kind": "barcode2d", "x": 0, "y": 0, "width": 10, "height": 10, "symbology": "qrcode", "ecc": "Q",
                 "words": [4, 9], "sizeWord": 2, "dataFlag": true, "data": "1"})");
  EXPECT_EQ(r->square.barcode.parameters[0], 4);
  EXPECT_EQ(r->square.barcode.parameters[1], 9);
  // Only two words were given, so parameters[2] is free to take the letter from "ecc".
  EXPECT_EQ(r->square.barcode.parameters[2], u'Q');  // word 3 defaults to the ECC letter
  EXPECT_EQ(r->square.barcode.sizeWord, 2);
  EXPECT_EQ(r->square.barcode.dataFlag, 1);
  r = Record(R"({"kind": "barcode2d", "x": 0, "y": 0, "width": 10, "height": 10, "symbology": 18, "ecc": "Q",
                 "words": [1, 2, 3, 4, 5, 6, 7], "data": "1"})");
  // Here the third word is given, and it wins over the "ecc" letter Q.
  EXPECT_EQ(r->square.barcode.parameters[2], 3);
  EXPECT_EQ(r->square.barcode.parameters[6], 7);
  // In order: eight words where seven are accepted, a value one above the 16-bit maximum of 65535,
  // a negative one, a string in place of the array, and a fraction.
  for (const char* words : {"[1,2,3,4,5,6,7,8]", "[65536]", "[-1]", "\"1\"", "[1.5]"})
    EXPECT_NE(Error(std::string(R"({"kind": "barcode2d", "x": 0, "y": 0, "width": 1, "height": 1, "symbology": 18,
                                    "data": "1", "words": )") + words + "}").find("\"words\""),
              std::string::npos)
        << words;
}

TEST(ThpJobKeys, PromptedData) {
  auto r = Record(R"({"kind": "text", "x": 1, "y": 2, "font": "A", "data": {"parts": ["Batch"], "prompted": true}})");
  EXPECT_TRUE(r->text.fieldData.prompted);
  // The number 1 does not pass for true here.
  EXPECT_NE(Error(R"({"kind": "text", "x": 1, "y": 2, "font": "A", "data": {"parts": [], "prompted": 1}})")
                .find("prompted"),
            std::string::npos);
}

// The destructor removes the folder even when an ASSERT leaves the test early. The name depends
// only on the pid, so two Scratch objects in one process share a folder, and the first to go
// deletes it for both; keep one alive at a time.
struct Scratch {
  Scratch() : dir(fs::temp_directory_path() / ("thpjob-" + std::to_string(getpid()))) { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  fs::path Job(const json& job) const {
    const fs::path p = dir / "job.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before drvhost reads it. A second call overwrites the same job.json.
    std::ofstream(p) << job.dump();
    return p;
  }
  fs::path dir;
};

json SampleJob() {
  std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/examples/thp-label.json");
  json job = json::parse(in);
  // The changed job is saved in another folder, so the model is given by its full path.
  job["model"] = std::string(KORVANE_SOURCE_DIR) + "/models/thp-sample.ini";
  // Removal is by position: the image has to stay the ninth call of page 1 in the sample. The
  // calls before it keep their numbers, which the Refusals rows rely on.
  job["pages"][0]["draw"].erase(8);  // the image, whose file lies beside the sample
  return job;
}

TEST(ThpJobs, SampleRendersTwoUnitsAPage) {
  // This run uses the sample where it lies, with its image still in it.
  const DrvhostRun run = RunDrvhost({"print", std::string(KORVANE_SOURCE_DIR) + "/examples/thp-label.json", "--out",
                                     (fs::temp_directory_path() / ("thp-sample-" + std::to_string(getpid()))).string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  // Two lines for each of the two pages, and one more. Indexes 1 and 3 are therefore the second
  // units of page 1 and page 2.
  ASSERT_EQ(lines.size(), 5u) << run.out;
  EXPECT_NE(lines[0].find("design header Sample Label.Design"), std::string::npos);
  EXPECT_NE(lines[1].find("design: 9 items, 4 variables, 2 labels, status request"), std::string::npos);
  EXPECT_NE(lines[3].find("design: 3 items, 4 variables, 2 labels"), std::string::npos);
  fs::remove_all(fs::temp_directory_path() / ("thp-sample-" + std::to_string(getpid())));
}

TEST(ThpJobs, SerializedAndSuppressedBatchCount) {
  Scratch s;
  json job = SampleJob();
  job["copies"] = 2;
  job["serialCount"] = 5;
  job["serialized"] = false;
  const fs::path out = s.dir / "out";
  DrvhostRun run = RunDrvhost({"print", s.Job(job).string(), "--out", out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Three one-digit fields with their commas fill exactly six characters. With both flags set, in
  // the second run, the first field goes from 2 to 0 and the second from 1 to 2.
  EXPECT_EQ(ReadFile(out / "unit-02.bin").substr(0, 6), "2,1,1,");
  job["serialized"] = true;
  job["suppressBatchCount"] = true;
  // Clears the first run's units, so the second check cannot read an old file.
  fs::remove_all(out);
  run = RunDrvhost({"print", s.Job(job).string(), "--out", out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(out / "unit-02.bin").substr(0, 6), "0,2,1,");
}

// Each refusal: one line naming the file, the place and the key; exit 1; no output folder.
TEST(ThpJobs, Refusals) {
  // Each change is made to a fresh sample job. Messages count pages and drawing calls from 1 while
  // the JSON indexes start at 0, so draw[3] is reported as drawing call 4. In the "counts" row,
  // 65536 * 32768 = 2147483648, just one above the limit, and the serial number row starts at that
  // same value.
  const struct { const char* what; std::function<void(json&)> change; const char* message; } rows[] = {
      {"control in document", [](json& j) { j["documentName"] = "A\u0002B"; },
       "\"documentName\" holds SOH, STX, ETX or ETB"},
      {"not Windows-1252", [](json& j) { j["pages"][0]["draw"][0]["data"] = "\u4E2D"; },
       "page 1, drawing call 1: \"data\" holds characters that Windows-1252 cannot carry"},
      {"control in font", [](json& j) { j["pages"][0]["draw"][0]["font"] = "A\u0017"; },
       "page 1, drawing call 1: \"font\" holds SOH"},
      {"control in clock", [](json& j) { j["pages"][0]["draw"][3]["data"][1]["clock"]["format"] = "%d\u0003"; },
       "page 1, drawing call 4: \"format\" holds SOH"},
      {"text without height", [](json& j) { j["pages"][1]["draw"][0].erase("height"); },
       "page 2, drawing call 1: a THP text needs \"height\""},
      {"text without charWidth", [](json& j) { j["pages"][1]["draw"][0].erase("charWidth"); },
       "a THP text needs \"charWidth\""},
      {"serial beyond 32 bits", [](json& j) { j["pages"][0]["draw"][2]["data"][0]["counter"]["start"] = "2147483648"; },
       "page 1, drawing call 3: the serial number \"2147483648\" starts beyond the 32-bit range"},
      {"counts", [](json& j) { j["copies"] = 65536; j["serialCount"] = 32768; },
       "\"copies\" times \"serialCount\" is above 2147483647"},
      {"line outside 16 bits", [](json& j) { j["pages"][0]["draw"][7]["x"] = 40000; },
       "page 1, drawing call 8: line: \"x\" must be from -32768 to 32767"},
  };
  for (const auto& row : rows) {
    // Made anew for each row, so an output folder left by one row cannot affect the next.
    Scratch s;
    json job = SampleJob();
    row.change(job);
    const fs::path out = s.dir / "out";
    const DrvhostRun run = RunDrvhost({"print", s.Job(job).string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1) << row.what;
    // Counting the lines makes sure the refusal is a single message with nothing after it.
    EXPECT_EQ(Lines(run.err).size(), 1u) << row.what << ": " << run.err;
    EXPECT_NE(run.err.find("job.json"), std::string::npos) << row.what << ": " << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << row.what << ": " << run.err;
    // A refused job must not even create its output folder.
    EXPECT_FALSE(fs::exists(out)) << row.what;
  }
}

TEST(ThpJobs, StockWithoutSizeOrResolutionIsRefused) {
  Scratch s;
  // A small model written for this test: its one stock sets Form.X and Form.Y and nothing else,
  // and it is also the current stock, so the job has no other to use.
  std::ofstream(s.dir / "model.ini") << "[Printer]\nFamily=THP\nStocks=Plain\nCurrentStock=Plain\n"
                                        "[~Stock:Plain]\nForm.X=100000\nForm.Y=50000\n";
  json job = SampleJob();
  job["model"] = (s.dir / "model.ini").string();
  const DrvhostRun run = RunDrvhost({"print", s.Job(job).string(), "--out", (s.dir / "out").string()});
  EXPECT_EQ(run.status, 1);
  // Only the start of the message is compared, up to the stock's name, so the list of what it
  // needs is left open.
  EXPECT_NE(run.err.find("the stock \"Plain\" needs"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(s.dir / "out"));
}

}  // namespace
