// drvhost paramset against a scratch copy of the sample marker's store, and a job's LZR settings
// naming a set, end to end with the built drvhost.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../../e2e/E2eKit.h"

namespace {

using namespace e2e;

// Drives the built drvhost as a separate program: paramset commands change a scratch store, print
// jobs read sets from the same store, and the tests check exit status, output text and rendered
// files. The fixture copies the sample store for each test, so edits never reach the source tree
// or another test. Within a test the steps build on each other, since each command sees what
// earlier ones saved. One test also sends a rendered project to an emulated marker.
const std::string kModel = kSource + "/models/lzr-sample.ini";

class Paramset : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip returns before root is set, and TearDown still runs afterwards.
    if (!Built()) GTEST_SKIP() << "drvhost is not built";
    root = FreshFolder("korvane-lzr-paramset");
    store = root / "store";
    fs::copy(kSource + "/models/lzr-sample-store", store, fs::copy_options::recursive);
  }
  void TearDown() override {
    // An empty root means SetUp was skipped and there is no folder to remove.
    if (!root.empty()) fs::remove_all(root);
  }
  // Puts "paramset" in front and the model and store options behind, so {"list"} becomes paramset
  // list --model ... --registry ... and no test can reach another store by leaving them out.
  Outcome Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--model", kModel, "--registry", store.string()});
    args.insert(args.begin(), "paramset");
    return Drvhost(args, milliseconds(20000));
  }
  // A job with settings, rendered to out.
  Outcome Print(const std::string& settings, const fs::path& out) {
    // The same job file is overwritten on each call. The settings text goes in unquoted, so it
    // must be a complete JSON object.
    const fs::path job = root / "job.json";
    std::ofstream(job) << R"({"family": "LZR", "model": ")" << kModel
                       << R"(", "documentName": "P.txt", "settings": )" << settings
                       << R"(, "pages": [{"pageType": 0, "draw": []}]})";
    return Drvhost({"print", job.string(), "--out", out.string(), "--registry", store.string()}, milliseconds(20000));
  }
  fs::path root, store;
};

TEST_F(Paramset, AddEditListDelete) {
  Outcome r = Run({"add", "Coarse", "MarkSpeed=9000", "LaserPower=150", "Description=rough"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A value beyond the limits is no error: 150 is cut to 100, reported, and the set is still added
  // with status 0. MarkSpeed 9000 is in range and gets no line.
  EXPECT_EQ(r.out, "LaserPower 150 is outside the model's limits; kept 100\nadded parameter set Coarse\n");
  r = Run({"list"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Coarse  (rough)\nFine  (fine marking on coated labels)\n");
  // MultiPassCount is accepted here because MultiPass=1 comes with it; without that it is refused.
  r = Run({"edit", "Coarse", "MarkSpeed=20000", "MultiPass=1", "MultiPassCount=3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("MarkSpeed 20000 is outside the model's limits; kept 16000"), std::string::npos);
  const std::string stored = ReadFile(store / "registry.json");
  // This matches the store's text including its indentation, so a change to how the JSON is laid
  // out fails here even if the value is right.
  EXPECT_NE(stored.find("\"Multi Pass Count\": {\n        \"dword\": 3"), std::string::npos) << stored;

  // The print ticket names the set.
  EXPECT_EQ(Print(R"({"TextParameterSets": "Coarse", "DownloadOption": 1})", root / "out").status, 0);
  EXPECT_FALSE(fs::exists(root / "out" / "unit-03.bin"));  // store only
  const Outcome unknown = Print(R"({"TextParameterSets": "Gone"})", root / "out2");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("\"TextParameterSets\""), std::string::npos) << unknown.err;
  // The message lists the names that would have been accepted, with the built-in "Default" ahead
  // of the stored sets.
  EXPECT_NE(unknown.err.find("\"Default\", \"Coarse\", \"Fine\""), std::string::npos) << unknown.err;
  // The first line break is also the last character, so the error is exactly one line.
  EXPECT_EQ(unknown.err.find('\n'), unknown.err.size() - 1);
  EXPECT_FALSE(fs::exists(root / "out2"));

  r = Run({"delete", "Coarse"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Run({"list"}).out, "Fine  (fine marking on coated labels)\n");
}

TEST_F(Paramset, ANamedSetReachesTheProjectAndTheMarker) {
  ASSERT_EQ(Run({"add", "Coarse", "MarkSpeed=9000"}).status, 0);
  // A page with one text of the weekday: the set marks it, and the day is the marker's code.
  const std::string draw = R"([{"kind": "text", "x": 30, "y": 30, "font": "Arial,48,0", "fontSize": 14,
                               "data": ["Day ", {"clock": "%w"}]}])";
  const fs::path job = root / "day.json";
  std::ofstream(job) << R"({"family": "LZR", "model": ")" << kModel << R"(", "documentName": "Day.txt",
    "settings": {"TextParameterSets": "Coarse", "PrintDayOfWeekAsCode": true},
    "pages": [{"pageType": 0, "draw": )" << draw << "}]}";
  const Outcome print = Drvhost({"print", job.string(), "--out", (root / "day").string(), "--registry", store.string()});
  ASSERT_EQ(print.status, 0) << print.err;
  const std::string project = ReadFile(root / "day" / "unit-02.bin");
  // The project carries the set's values in its own block, and the text refers to that block by
  // name; the next check covers the reference.
  EXPECT_NE(project.find("<Parameter-Set><CParamDelays><Name type=\"string\">Coarse</Name>"), std::string::npos)
      << project;
  EXPECT_NE(project.find("<ParamDelaysName type=\"string\">Coarse</ParamDelaysName>"), std::string::npos);
  EXPECT_NE(project.find("<MarkSpeed type=\"integer\" value=\"9000\"/>"), std::string::npos);
  EXPECT_NE(project.find("CLK_A7"), std::string::npos);

  // Edited, the set's new values go; deleted, the text returns to "Default".
  ASSERT_EQ(Run({"edit", "Coarse", "MarkSpeed=8000"}).status, 0);
  // The job file is unchanged, so the new speed can only come from the store. A separate output
  // folder keeps the first rendering, with 9000, for the send below.
  ASSERT_EQ(Drvhost({"print", job.string(), "--out", (root / "day2").string(), "--registry", store.string()}).status, 0);
  EXPECT_NE(ReadFile(root / "day2" / "unit-02.bin").find("<MarkSpeed type=\"integer\" value=\"8000\"/>"),
            std::string::npos);
  ASSERT_EQ(Run({"delete", "Coarse"}).status, 0);
  const fs::path plain = root / "plain.json";
  // This job has no settings, because naming the deleted set would make the print fail.
  std::ofstream(plain) << R"({"family": "LZR", "model": ")" << kModel
                       << R"(", "documentName": "Day.txt", "pages": [{"pageType": 0, "draw": )" << draw << "}]}";
  ASSERT_EQ(Drvhost({"print", plain.string(), "--out", (root / "day3").string(), "--registry", store.string()}).status, 0);
  const std::string after = ReadFile(root / "day3" / "unit-02.bin");
  EXPECT_EQ(after.find("<Parameter-Set>"), std::string::npos);
  EXPECT_NE(after.find("<ParamDelaysName type=\"string\">Default</ParamDelaysName>"), std::string::npos);

  // The project with the named set goes to the marker.
  Emulator marker({}, root / "marker", Requests::Quiet, FamilyKit{"LZR", "", kModel});
  ASSERT_FALSE(marker.address.empty());
  // The folder was rendered before Coarse was deleted, so sending works from the rendered project
  // and no longer needs the set in the store.
  const Outcome send = Drvhost({"send", (root / "day").string(), "--printer", marker.address});
  ASSERT_EQ(send.status, 0) << send.err;
  EXPECT_NE(ReadFile(root / "marker" / "projects" / "Day.xml").find("<Name type=\"string\">Coarse</Name>"),
            std::string::npos);
}

TEST_F(Paramset, BadArgumentsFailInOneLineAndSaveNothing) {
  // Taken before the loop and compared after it, so one check covers all the commands: none may
  // change a byte of the store.
  const std::string before = ReadFile(store / "registry.json");
  const std::vector<std::vector<std::string>> bad = {
      {"add", "fine"},                      // differs from "Fine" in letter case only
      {"add", "a\\b"},                      // a backslash
      {"add", "X", "Foo=1"},                // no such member
      {"add", "X", "MarkSpeed=fast"},       // not a number
      {"add", "X", "MultiPass=2"},          // not 0 or 1
      {"add", "X", "MultiPassCount=3"},     // not offered without MultiPass=1
      {"edit", "Nothing", "MarkSpeed=1"},   // no such set
      {"delete"},                           // no name
  };
  for (const auto& args : bad) {
    const Outcome r = Run(args);
    // The delete row has only one element, so the message checks the size before it reads a
    // second.
    EXPECT_EQ(r.status, 1) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << r.out;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // check.
    EXPECT_EQ(r.err.rfind("drvhost: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_EQ(ReadFile(store / "registry.json"), before);
}

}  // namespace
