// drvhost print JOB --printer: the job is rendered and sent in one go, as a spooler does, and
// lands on the emulated printer as the same job sent with drvhost send does; a job that fails to
// render sends nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "E2eKit.h"

namespace {

using namespace e2e;

TEST(PrintToPrinter, TheSampleJobIsStoredAndSelected) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  // The store sits one level below the fresh folder, so removing its parent at the end clears
  // both.
  const fs::path store = FreshFolder("korvane-print-printer") / "store";
  Emulator emulator({}, store, Requests::Logged, kTrv);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;

  const Outcome print = Drvhost({"print", kTrv.sampleJob, "--printer", emulator.address});
  ASSERT_EQ(print.status, 0) << print.err;
  EXPECT_EQ(print.err, "");
  EXPECT_NE(print.out.find("sent unit 02 (label file Sample Label.lbl)"), std::string::npos) << print.out;
  EXPECT_NE(print.out.find("3 units sent to " + emulator.address + "\n"), std::string::npos) << print.out;

  const std::string label = ReadFile(store / "[DefaultStore]" / "Labels" / "Sample Label.lbl");
  // Searching backwards from position 0 can match only at the very start, so 0 means the label
  // begins with its XML declaration; empty text gives npos and fails.
  EXPECT_EQ(label.rfind("<?xml", 0), 0u) << label.substr(0, 40);
  EXPECT_EQ(ReadFile(store / "[DefaultStore]" / "Labels" / "IMAGE" / "Sample Label_gfx.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ReadFile(store / "selected.txt"), "\\[DefaultStore]\\Labels\\Sample Label.lbl\n");
  // The selection is checked twice, in the file the emulator wrote and in the listing Stop()
  // returns; the folder goes only after that.
  EXPECT_NE(emulator.Stop().find("selected label: \\[DefaultStore]\\Labels\\Sample Label.lbl"), std::string::npos);
  fs::remove_all(store.parent_path());
}

TEST(PrintToPrinter, AJobThatFailsToRenderSendsNothing) {
  if (!Built()) GTEST_SKIP() << "drvhost or printer-emulator is not built";
  const korvane::testkit::ScratchFolder scratch("korvane-print-printer");
  const fs::path job = scratch / "job.json";
  // The JSON is well formed and names a real model, so the drawing kind "hologram" is what makes
  // the render fail.
  std::ofstream(job) << R"({"family": "TRV", "model": ")" << kTrv.model
                     << R"(", "pages": [{"draw": [{"kind": "hologram"}]}]})";
  Emulator emulator({}, scratch / "store", Requests::Logged, kTrv);
  // The emulator must be up and reachable, or finding nothing stored would prove nothing.
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;

  const Outcome print = Drvhost({"print", job.string(), "--printer", emulator.address});
  EXPECT_EQ(print.status, 1);
  EXPECT_NE(print.err.find("unknown drawing call kind \"hologram\""), std::string::npos) << print.err;
  EXPECT_EQ(print.out, "");
  EXPECT_NE(emulator.Stop().find("stored files: 0"), std::string::npos);
  // A request that stores no file would still pass the count above, so the request log must be
  // empty too.
  EXPECT_EQ(emulator.child.err.find("request"), std::string::npos) << emulator.child.err;
}

}  // namespace
