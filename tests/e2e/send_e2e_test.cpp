// drvhost renders a TRV job and sends it to printer-emulator on loopback, on the real clock.
// Every process is bounded in time.
#include <gtest/gtest.h>

#include <random>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eKit.h"

namespace {

using namespace e2e;

class SendToEmulator : public ::testing::Test {
protected:
  void SetUp() override {
    root = FreshFolder("korvane-send");
    units = root / "units";
    store = root / "store";
  }
  void TearDown() override { fs::remove_all(root); }

  // Renders the job into units; skips the test when the print side is not built.
  void Render(const std::string& job) {
    if (!fs::exists(kBin + "/drvhost")) GTEST_SKIP() << "drvhost is not built";
    const Outcome print = Drvhost({"print", job, "--out", units.string()});
    ASSERT_EQ(print.status, 0) << print.err;
    printed = print.out;
  }

  fs::path root, units, store;
  std::string printed;  // what drvhost print said about the units
};

TEST_F(SendToEmulator, RenderedJobIsStoredAndSelected) {
  ASSERT_NO_FATAL_FAILURE(Render(kSampleJob));
  // drvhost print names every unit: "unit NN  SIZE bytes  label file NAME" and the like.
  std::vector<std::string> labels, images;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    for (auto [kind, list] : {std::pair{"label file ", &labels}, std::pair{"image file ", &images}}) {
      const auto at = line.find(kind);
      if (at != std::string::npos) list->push_back(line.substr(at + std::strlen(kind)));
    }
  }
  ASSERT_EQ(labels.size(), 1u) << printed;
  ASSERT_FALSE(images.empty()) << "the sample job should carry an image: " << printed;

  Emulator emulator({}, store, Requests::Logged);
  ASSERT_FALSE(emulator.address.empty()) << emulator.child.err;
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 0) << send.err;

  const fs::path labelStore = store / "[DefaultStore]" / "Labels";
  const std::string xml = ReadFile(labelStore / labels[0]);
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << send.out << send.err;
  EXPECT_NE(xml.find("<label "), std::string::npos);
  // The stored label is the label unit's content, byte for byte.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(units)) {
    const std::string unit = ReadFile(entry.path());
    if (unit.size() > xml.size() && unit.compare(unit.size() - xml.size(), xml.size(), xml) == 0) found = true;
  }
  EXPECT_TRUE(found);
  for (const std::string& image : images) EXPECT_EQ(ReadFile(labelStore / "IMAGE" / image).substr(0, 2), "BM") << image;
  const std::string selected = "\\[DefaultStore]\\Labels\\" + labels[0];
  EXPECT_EQ(ReadFile(store / "selected.txt"), selected + "\n");
  const std::string listing = emulator.Stop();
  EXPECT_NE(listing.find("selected label: " + selected), std::string::npos) << listing;
}

TEST_F(SendToEmulator, SilentPrinterFailsWithinTheTimeOuts) {
  ASSERT_NO_FATAL_FAILURE(Render(kSampleJob));
  Emulator emulator({"--silent"}, {}, Requests::Logged);
  ASSERT_FALSE(emulator.address.empty());
  // On a terminal (script(1) gives drvhost one, when it is there) drvhost also says what it waits
  // for; script then hands both of drvhost's streams on as its output.
  const bool terminal = fs::exists("/usr/bin/script");
  const std::string command = drvhosttest::kDrvhost + " send " + units.string() + " --printer " + emulator.address;
  const Outcome send = terminal ? korvane::testkit::RunProgram({"/usr/bin/script", "-qefc", command, "/dev/null"},
                                                               milliseconds(30000))
                                : Drvhost({"send", units.string(), "--printer", emulator.address});
  const std::string said = send.out + send.err;
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(said.find("unit-01.bin (image file Sample Label_gfx.bmp): no reply within 5000 ms"), std::string::npos)
      << said;
  if (terminal) {
    EXPECT_NE(said.find("drvhost: waiting for " + emulator.address + " to answer 7/1023 file transfer, packet 0, "),
              std::string::npos)
        << said;
  }
  // One unit waits 5000 ms for its reply header, then the job stops.
  EXPECT_GE(send.took.count(), 5000);
  EXPECT_LT(send.took.count(), 9000);
}

TEST_F(SendToEmulator, ConnectionClosedMidTransferFailsTheJobCleanly) {
  ASSERT_NO_FATAL_FAILURE(Render(kSampleJob));
  Emulator emulator({"--fault", "close@1023"}, store, Requests::Logged);
  ASSERT_FALSE(emulator.address.empty());
  const Outcome send = Drvhost({"send", units.string(), "--printer", emulator.address});
  EXPECT_EQ(send.status, 1);
  EXPECT_NE(send.err.find("closed the connection"), std::string::npos) << send.err;
  EXPECT_LT(send.took.count(), 3000);
  EXPECT_FALSE(fs::exists(store / "selected.txt"));
}

// Files that are not units of the job data are refused before connecting, naming the file: they
// are never sent as data.
TEST_F(SendToEmulator, FilesThatAreNotUnitsAreRefusedBeforeConnecting) {
  ASSERT_NO_FATAL_FAILURE(Render(kSampleJob));
  std::string image, label;
  for (const auto& entry : fs::directory_iterator(units)) {
    const std::string unit = ReadFile(entry.path());
    if (unit.find("<content_type>5</content_type>") != std::string::npos) image = unit;
    if (unit.find("<content_type>1</content_type>") != std::string::npos) label = unit;
  }
  ASSERT_FALSE(image.empty() || label.empty());
  std::string random(3000, 0);
  std::mt19937 bytes(7);
  for (char& c : random) c = static_cast<char>(bytes());
  const struct {
    const char* what;
    std::string unit;
    std::string reason;
  } rows[] = {
      {"three bytes", std::string("\x07\x00\x03", 3), "too short"},
      {"random bytes", random, "neither a file unit nor a select packet"},
      {"a label cut short", label.substr(0, label.size() - 100),
       "label file Sample Label.lbl is cut or damaged: its label XML does not parse"},
      {"an image cut short", image.substr(0, image.size() - 10),
       "image file Sample Label_gfx.bmp is cut or damaged: not a bitmap of its own length"},
      {"a header cut short", label.substr(0, 60), "neither a file unit nor a select packet"},
  };
  Emulator emulator({}, {}, Requests::Logged);
  ASSERT_FALSE(emulator.address.empty());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const fs::path dir = units.parent_path() / "junk";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "unit-01.bin", std::ios::binary) << image;
    std::ofstream(dir / "unit-02.bin", std::ios::binary) << r.unit;
    const Outcome send = Drvhost({"send", dir.string(), "--model", kSampleModel, "--printer", emulator.address});
    EXPECT_EQ(send.status, 1);
    EXPECT_EQ(send.err, "drvhost: unit-02.bin is not a unit of TRV job data (" + r.reason + "); nothing sent\n");
    EXPECT_EQ(send.out, "");
  }
  EXPECT_NE(emulator.Stop().find("stored files: 0"), std::string::npos);
  EXPECT_EQ(emulator.child.err.find("request"), std::string::npos) << emulator.child.err;
}

TEST_F(SendToEmulator, SetClockAndUnreachablePrinter) {
  Emulator emulator({}, {}, Requests::Logged);
  ASSERT_FALSE(emulator.address.empty());
  const Outcome set = Drvhost({"setclock", "--model", kSampleModel, "--printer", emulator.address, "--time", "2026-12-17 08:05:09"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_NE(emulator.Stop().find("printer clock: 2026-12-17 08:05:09"), std::string::npos);

  // A port held bound but not listening: refused, and no other test can take it meanwhile.
  const HeldLoopbackPort held;
  ASSERT_TRUE(held.IsHeld());
  const Outcome refused = Drvhost({"setclock", "--model", kSampleModel, "--printer", held.Address()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot connect"), std::string::npos) << refused.err;
  const Outcome bad = Drvhost({"send", units.string(), "--printer", "lpt1"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad printer address 'lpt1'"), std::string::npos) << bad.err;
}

}  // namespace
