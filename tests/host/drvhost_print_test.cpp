// drvhost print, run as a program: the job data of good jobs, and a one-line error, a non-zero
// exit status and no output folder for bad input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrvhostKit.h"

namespace fs = std::filesystem;

namespace {

using namespace drvhosttest;

const std::string kModels = std::string(KORVANE_SOURCE_DIR) + "/models";

// The stream is closed at the end of the statement, so a program started afterwards reads the
// complete file.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A scratch folder per test, removed afterwards.
class DrvhostPrint : public ::testing::Test {
protected:
  // The random number in the name keeps tests that run at the same time in separate folders.
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("drvhost-test-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  DrvhostRun Run(const std::vector<std::string>& args) { return RunDrvhost(args); }

  // Writes the job into the scratch folder and returns its path for the command line. A job of the
  // same name is overwritten, so one test can run many jobs in turn.
  fs::path Job(const std::string& json, const char* name = "job.json") {
    Write(dir / name, json);
    return dir / name;
  }

  // The order of a directory iterator is unspecified, so the names are sorted to compare with a
  // fixed list. Subfolders count as entries too, which is how a leftover temporary folder would be
  // noticed.
  std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// The extra text is placed between two keys of the object, so it must be empty or end with a
// comma, as in "copies": -1, for example. The document name "Host Test.txt" is where the "Host
// Test.lbl" of the expected output comes from.
std::string TrvJob(const std::string& model, const std::string& extra = "") {
  return R"({"family": "TRV", "model": ")" + model + R"(", "documentName": "Host Test.txt",)" + extra +
         R"( "pages": [{"pageType": 0, "draw": []}]})";
}

TEST_F(DrvhostPrint, WritesOneFilePerUnitAndNamesEachUnit) {
  // There is one expected text per unit, in printing order. The connector model puts a pre-select
  // unit between the label file and the select, which moves the select from unit 2 to unit 3.
  const struct { const char* model; std::vector<std::string> lines; } rows[] = {
      {"trv-sample.ini", {"label file Host Test.lbl", "select Host Test.lbl"}},
      {"trv-sample-connector.ini", {"label file Host Test.lbl", "pre-select", "select Host Test.lbl"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.model);
    const fs::path out = dir / "out";
    const DrvhostRun res = Run({"print", Job(TrvJob(kModels + "/" + r.model)).string(), "--out", out.string()});
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.err, "");
    // The manifest sorts before the unit files, so this list is already in the order Entries
    // returns.
    std::vector<std::string> files{"manifest.json"};
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
      char name[32];
      // Unit numbers start at 1 and are padded to two digits, so index 0 gives unit-01.bin.
      std::snprintf(name, sizeof name, "unit-%02zu.bin", i + 1);
      files.push_back(name);
      // The size is taken from the file on disk and then looked for in the printed line, which
      // ties the report to what was really written.
      const std::string size = std::to_string(fs::file_size(out / name));
      char number[32];
      std::snprintf(number, sizeof number, "%02zu", i + 1);
      // "unit NN  SIZE bytes  WHAT"
      const std::size_t line = res.out.find(std::string("unit ") + number);
      // The search result is used as a position below, so a missing unit must stop the test here.
      ASSERT_NE(line, std::string::npos) << res.out;
      const std::string text = res.out.substr(line, res.out.find('\n', line) - line);
      EXPECT_NE(text.find(" " + size + " bytes"), std::string::npos) << text;
      // Just the end of the line is compared, as the number and size before it vary in width.
      EXPECT_EQ(text.substr(text.size() - r.lines[i].size()), r.lines[i]) << text;
    }
    EXPECT_EQ(Entries(out), files);
    // The XML of the label file starts at offset 4, after four other bytes of the unit.
    EXPECT_EQ(ReadFile(out / "unit-01.bin").substr(4, 5), "<?xml");
    // A second run replaces the earlier output; nothing else is left beside it.
    ASSERT_EQ(Run({"print", (dir / "job.json").string(), "--out", out.string()}).status, 0);
    EXPECT_EQ(Entries(out), files);
    // The replacement must leave nothing beside the output folder, such as a temporary or a backup
    // copy of it.
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"job.json", "out"}));
    // A trailing separator names the same folder.
    ASSERT_EQ(Run({"print", (dir / "job.json").string(), "--out", out.string() + "/"}).status, 0);
    EXPECT_EQ(Entries(out), files);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"job.json", "out"}));
    // Removing the folder lets the next model start without earlier output, so its first run
    // creates the folder instead of replacing it.
    fs::remove_all(out);
  }
}

TEST_F(DrvhostPrint, TheSampleJobPrints) {
  const fs::path out = dir / "sample";
  const DrvhostRun r = Run({"print", std::string(KORVANE_SOURCE_DIR) + "/examples/trv-label.json", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("label file Sample Label.lbl"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("select Sample Label.lbl"), std::string::npos) << r.out;
  EXPECT_FALSE(Entries(out).empty());
}

TEST_F(DrvhostPrint, BadInputFailsWithOneLineAndWritesNothing) {
  const std::string sample = kModels + "/trv-sample.ini";
  // This file has just enough to be recognised as a model of another family; the next one lacks
  // the [Printer] section altogether.
  Write(dir / "mob.ini", "[Printer]\nFamily=MOB\n");
  Write(dir / "broken.ini", "[Model]\nkey=value\n");
  // The sample model with one value changed.
  const std::string model = ReadFile(sample);
  // Makes a copy of the sample model with the first occurrence of one text replaced, and returns
  // its path for use in jobs and messages. The text must occur in the sample: otherwise find gives
  // npos and replace throws, which fails the test instead of leaving an unchanged model.
  auto variant = [&](const char* name, const std::string& from, const std::string& to) {
    std::string text = model;
    text.replace(text.find(from), from.size(), to);
    Write(dir / name, text);
    return (dir / name).string();
  };
  const std::string tenMm = variant("ten-mm.ini", "Form.X=100000", "Form.X=ten mm");
  const std::string noStock = variant("no-stock.ini", "CurrentStock=Raster 32", "CurrentStock=Raster 64");
  // The new value has two capital letters O in place of the zeros, so it starts with a digit but
  // is no number.
  const std::string pitch = variant("pitch.ini", "~PrintHeadStrokePitch.Minimum=100", "~PrintHeadStrokePitch.Minimum=1OO");
  const std::string dpi = variant("dpi.ini", "XResolution=200", "XResolution=200dpi");
  // This is the tail of a job: it begins with the "pages" key and closes the object. The row that
  // uses it supplies the family, the model and the comma before it.
  const std::string clock = R"( "pages": [{"draw": [{"kind": "text", "x": 1, "y": 1, "font": "1,7,1", "data": [{"clock": ""}]}]}]})";
  fs::create_directories(dir / "empty");
  // The extra arguments follow --out on the command line. The marker "--no-out" is meant for the
  // loop below and is not passed to the program. In the line break row \n is a JSON escape within
  // the key; the message has to show it as \x0A, or the error would take two lines.
  const struct Row {
    const char* what;
    std::string job;  // empty: no job file
    std::vector<std::string> extra;
    std::string message;
  } rows[] = {
      {"no job file", "", {}, "cannot read the job file"},
      {"malformed JSON", "{\"family\": ", {}, "malformed JSON"},
      {"not an object", "[1, 2]", {}, "must be a JSON object"},
      {"no family", R"({"model": "x.ini", "pages": [{}]})", {}, "missing \"family\""},
      {"unknown family", R"({"family": "XYZ", "model": "x.ini", "pages": [{}]})", {}, "unknown family \"XYZ\""},
      {"unknown key", TrvJob(sample, R"( "colour": "red",)"), {}, "unknown key \"colour\""},
      {"bad copies", TrvJob(sample, R"( "copies": -1,)"), {}, "\"copies\" is out of range"},
      {"no pages", R"({"family": "TRV", "model": "x.ini", "pages": []})", {}, "\"pages\" must be a non-empty array"},
      {"unknown drawing kind",
       R"({"family": "TRV", "model": ")" + sample + R"(", "pages": [{"draw": [{"kind": "hologram"}]}]})",
       {}, "page 1, drawing call 1: unknown drawing call kind \"hologram\""},
      {"missing model file", TrvJob("no-such-model.ini"), {}, "model file not found"},
      {"model of another family", TrvJob("mob.ini"), {}, "is for family MOB"},
      {"model file without [Printer]", TrvJob("broken.ini"), {}, "bad model file"},
      {"no module there", TrvJob(sample), {"--module-dir", (dir / "empty").string()}, "print module not found"},
      {"no --out", TrvJob(sample), {"--no-out"}, "print needs --out DIR"},
      {"unknown option", TrvJob(sample), {"--colour", "red"}, "unknown option --colour"},
      {"an empty clock format", R"({"family": "TRV", "model": ")" + sample + "\"," + clock, {},
       "page 1, drawing call 1: text \"data\", part 1, \"clock\": the clock's format must not be empty"},
      {"a key with a line break", TrvJob(sample, R"( "co\nlour": 1,)"), {}, "unknown key \"co\\x0Alour\""},
      {"a duplicate key", TrvJob(sample, R"( "copies": 1, "copies": 2,)"), {}, "duplicate key \"copies\""},
      {"a duplicate key deeper down",
       R"({"family": "TRV", "model": ")" + sample + R"(", "pages": [{"pageType": 0, "pageType": 1, "draw": []}]})", {},
       "duplicate key \"pageType\""},
      {"a length that is none", TrvJob(tenMm), {},
       "model file " + tenMm + ", [~Stock:Raster 32] Form.X: 'ten mm' is not a length"},
      {"a stock that is not there", TrvJob(noStock), {},
       "model file " + noStock + ", [Printer] CurrentStock: 'Raster 64' is none of the stocks in Stocks"},
      {"a family key that is no length", TrvJob(pitch), {},
       "[Model] ~PrintHeadStrokePitch.Minimum: '1OO' is not a length"},
      {"an integer that is none", TrvJob(dpi), {}, "[Printer] XResolution is not a number: 200dpi"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const fs::path job = dir / "job.json";
    // Without this the row that has no job file would find the one written by the row before it.
    fs::remove(job);
    if (!r.job.empty()) Write(job, r.job);
    std::vector<std::string> args{"print", job.string()};
    const bool noOut = !r.extra.empty() && r.extra[0] == "--no-out";
    // For the marker row the command line ends after the job file, so the program has to ask for
    // --out itself.
    if (!noOut) {
      args.push_back("--out");
      args.push_back((dir / "out").string());
      args.insert(args.end(), r.extra.begin(), r.extra.end());
    }
    const DrvhostRun res = Run(args);
    EXPECT_NE(res.status, 0);
    const auto lines = Lines(res.err);
    ASSERT_EQ(lines.size(), 1u) << res.err;
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // line begins with the program's name.
    EXPECT_EQ(lines[0].rfind("drvhost: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(r.message), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(dir / "out"));
    // Errors belong on standard error; a failed job must not print part of its unit summary
    // either.
    EXPECT_EQ(res.out, "");
  }
  // Only the files of this test are left: no half-written or temporary folders.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"broken.ini", "dpi.ini", "empty", "job.json", "mob.ini",
                                                    "no-stock.ini", "pitch.ini", "ten-mm.ini"}));
}

// What the TRV printer cannot carry is said in one warning line each; the job still renders.
TEST_F(DrvhostPrint, CountersTheFamilyCannotCarryAreWarnedOf) {
  const std::string model = kModels + "/trv-sample.ini";
  // The counter is the second entry of the data, after the fixed text "N ", which is why the
  // warnings speak of part 2. The counter is passed as raw JSON, so a row can set whichever keys
  // it needs.
  const auto job = [&](const std::string& counter) {
    return R"({"family": "TRV", "model": ")" + model +
           R"(", "pages": [{"draw": [{"kind": "text", "x": 1, "y": 1, "font": "1,7,1", "data": ["N ", {"counter": )" +
           counter + "}]}]}]}";
  };
  // The first two rows use counters the label can carry in full, so they must stay silent; the
  // other two each expect one warning.
  const struct {
    const char* counter;
    std::string warning;  // "" for none
  } rows[] = {
      {R"({"start": "001"})", ""},
      {R"({"start": "AA", "alphabet": "letters"})", ""},
      {R"({"start": "0F", "alphabet": "hexadecimal"})",
       "page 1, drawing call 1, part 2: the TRV label carries the alphabet \"hexadecimal\" as a counter without "
       "format parameters"},
      {R"({"start": "001", "endValue": "999"})", "page 1, drawing call 1, part 2: TRV printers ignore \"endValue\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.counter);
    const fs::path file = Job(job(r.counter));
    // The folder is shared by the rows, so from the second row on the run also replaces earlier
    // output.
    const DrvhostRun res = Run({"print", file.string(), "--out", (dir / "out").string()});
    EXPECT_EQ(res.status, 0) << res.err;
    // The whole of standard error is compared, not a part of it, so a second warning or a stray
    // line fails the row as well. The path of the job file stands between the prefix and the text.
    EXPECT_EQ(res.err, r.warning.empty() ? "" : "drvhost: warning: " + file.string() + ": " + r.warning + "\n");
  }
}

TEST_F(DrvhostPrint, AnOutputFolderWithOtherFilesIsNotReplaced) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  // The folder holds one foreign file and one that looks like earlier output. The foreign one
  // alone must be enough to refuse the run, and the error has to name it.
  Write(out / "notes.txt", "keep me");
  Write(out / "unit-01.bin", "old");
  const DrvhostRun r = Run({"print", Job(TrvJob(kModels + "/trv-sample.ini")).string(), "--out", out.string()});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("holds other files (notes.txt)"), std::string::npos) << r.err;
  EXPECT_EQ(Entries(out), (std::vector<std::string>{"notes.txt", "unit-01.bin"}));
  // The old unit must keep its content, which shows that the refusal comes before anything in the
  // folder is overwritten.
  EXPECT_EQ(ReadFile(out / "unit-01.bin"), "old");
  // No temporary folder may be left beside the refused one.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"job.json", "out"}));
}

TEST_F(DrvhostPrint, UnknownCommand) {
  // The command is checked without a job or an output option, so the error must come from the
  // command word itself.
  const DrvhostRun r = Run({"scribble"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("unknown command 'scribble'"), std::string::npos);
}

}  // namespace
