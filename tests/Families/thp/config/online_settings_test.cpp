// The THP online settings: replies parsed into the slots, the command lines that write them, the
// registry copy, and the reads and writes through the port monitor against the emulated printer
// on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "ThpPrinterKit.h"
#include "korvane/testkit/DebugCapture.h"
#include "korvane/testkit/Golden.h"

namespace {

using thpprinter::OnlineSettings;

// Frames the fields of one reply between SOH (0x01) and ETB (0x17). The order is id, value, a
// field that no slot keeps, scale, minimum, maximum: "235,30.5,0,10,0,4" gives value 30.5, scale
// 10 and the range 0 to 4.
std::string Span(const std::string& fields) { return "\x01" "SettingsById=" + fields + "\x17"; }

// A sink answering every request with one reply, for the parser alone.
struct OneReply : IQuerySink {
  HANDLE QueryStart(const OString&) override { return reinterpret_cast<HANDLE>(1); }
  bool QueryRequest(const OString&, const OString&, bool) override { return true; }
  bool QueryWrite(const void*, std::size_t) override { return true; }
  bool QueryEnd() override { return true; }
  bool QueryExecute(const OString&, HANDLE, HWND, bool) override { return true; }
  bool QueryExecuteSilently(DWORD) override { return true; }
  // Empties the buffer first, so a missing reply leaves no old bytes behind. The size is passed
  // along, which lets NUL bytes inside a reply reach the parser.
  bool QueryResponseBinary(const OString&, OBuffer<BYTE>& out) override {
    out.Empty();
    if (!has) return false;
    out.Append(reinterpret_cast<const BYTE*>(reply.data()), reply.size());
    return true;
  }
  std::string reply;
  bool has = true;
};

// Wires the config to the sink through a prtui and its stream, so ParseSettingsReply takes its
// usual way to the reply without a port.
struct Parser : ::testing::Test {
  Parser() {
    stream.SetQuerySink(&sink);
    ui.m_stream = &stream;
    config.SetPrtUi(&ui);
    config.SetDefaultSettings();
  }
  // The stream is a member of the fixture and ui only borrows it, so the pointer is cleared before
  // ui is destroyed.
  ~Parser() override { ui.m_stream = nullptr; }
  OneReply sink;
  extstream stream;
  prtui ui;
  ThpOnlineConfig config;
};

bool Same(const SettingSlot& a, const SettingSlot& b) {
  return a.value == b.value && a.minimum == b.minimum && a.maximum == b.maximum && a.scale == b.scale;
}

TEST_F(Parser, RepliesAreTakenIntoTheirSlotOrRefusedLeavingItAlone) {
  struct Row {
    const char* what;
    std::string reply;
    int id;
    bool ok;
    SettingSlot slot;  // when ok
  };
  // The rows trace the parser's edges. In "12-3" the sign comes after a digit and is dropped,
  // giving 123; in "1.5e3" the e is dropped, giving 1.53, not 1500. The length rule counts from
  // SOH up to but not including ETB: 24 is refused, 25 passes, and the absent maximum then reads
  // 0. 4294967321 is 2^32 + 25, so an id cut to 32 bits would wrongly match 25. The NUL row needs
  // its explicit length, since a plain literal would end at the NUL.
  const Row rows[] = {
      {"a reply", Span("25,100,0,1,50,1000"), 25, true, {100, 50, 1000, 1}},
      {"another id", Span("25,100,0,1,50,1000"), 60, false, {}},
      {"negatives", Span("58,0,0,1,-1535,1535"), 58, true, {0, -1535, 1535, 1}},
      {"a sign inside digits is skipped", Span("25,12-3,0,1,50,1000"), 25, true, {123, 50, 1000, 1}},
      {"letters are skipped", Span("25,1.5e3,0,1,50,1000"), 25, true, {1.53f, 50, 1000, 1}},
      {"decimals and a scale", Span("235,30.5,0,10,0,4"), 235, true, {30.5f, 0, 4, 10}},
      {"noise before SOH and after the last ETB", "junk\x17" + Span("25,99,0,1,50,1000") + "\r\n", 25, true,
       {99, 50, 1000, 1}},
      {"NUL bytes are skipped", std::string("\x01SettingsById=25,1\0" "0,0,1,50,1000\x17", 34), 25, true,
       {10, 50, 1000, 1}},
      {"24 bytes from SOH to ETB", "\x01" "SettingsById=25,1,0,1,5\x17", 25, false, {}},
      {"25 bytes pass the length test", "\x01" "SettingsById=25,1,0,1,56\x17", 25, true, {1, 56, 0, 1}},
      {"no SOH", "SettingsById=25,100,0,1,50,1000\x17", 25, false, {}},
      {"no ETB", "\x01SettingsById=25,100,0,1,50,1000", 25, false, {}},
      {"40 digits are no float", Span("25,1234567890123456789012345678901234567890,0,1,50,1000"), 25, false, {}},
      {"an id beyond the int range", Span("4294967321,100,0,1,50,1000"), 25, false, {}},
      {"a tiny number is 0", Span("25,0." + std::string(60, '0') + "1,0,1,50,1000"), 25, true, {0, 50, 1000, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Back to the defaults, so a value taken by one row cannot make the next one pass.
    config.SetDefaultSettings();
    sink.reply = row.reply;
    // FindSettingSlot returns a pointer into slots, and the difference is the index. Every id in
    // the table must be a known one, since an unknown id gives nullptr.
    const int slot = static_cast<int>(config.m_parameters.FindSettingSlot(row.id) - config.m_parameters.slots);
    // A copy of all four numbers, taken before the call: a refused reply may not change the range
    // or the scale either.
    const SettingSlot before = config.m_parameters.slots[slot];
    EXPECT_EQ(config.ParseSettingsReply(OString("label"), row.id), row.ok);
    EXPECT_TRUE(Same(config.m_parameters.slots[slot], row.ok ? row.slot : before));
  }
  // The last row's reply is still in the sink, but a failed response must be enough to refuse.
  sink.has = false;
  EXPECT_FALSE(config.ParseSettingsReply(OString("label"), 25));
}

// The consumed count includes the comma: "12,34" gives 12 and 3. Without a comma the field runs to
// the end of the text. A minus counts only before the first digit, so "a-b7" is -7 and "7-" is 7.
// An empty field is a valid 0. Forty nines exceed what a float can hold: the field is refused but
// still consumed in full.
TEST(ThpNumberField, ReadsUpToTheCommaInTheCLocale) {
  const struct {
    std::string text;
    float value;
    std::size_t consumed;
    bool ok;
  } rows[] = {{"12,34", 12, 3, true}, {"-1.5,", -1.5f, 5, true}, {"", 0, 0, true},   {"-", 0, 1, true},
              {"a-b7", -7, 4, true},   {"7-", 7, 2, true},       {"1e40", 140, 4, true},
              {std::string(40, '9'), 0, 40, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const NumberField f = ThpOnlineConfig::ParseNumberField(row.text.data(), row.text.data() + row.text.size());
    EXPECT_EQ(f.ok, row.ok);
    EXPECT_EQ(f.consumed, row.consumed);
    // The value of a refused field is not part of the contract, so it is not compared.
    if (row.ok) {
      EXPECT_EQ(f.value, row.value);
    }
  }
}

TEST(ThpSettingCommands, IntegersAreTruncatedDecimalsRoundedToATenth) {
  // The slot's range is 0 to 0 here, and 99.7 still comes out as 99: the command text does not
  // hold a value to its range, so that has to happen before.
  auto line = [](int id, float value, float scale, bool last = false) {
    SettingSlot slot{value, 0, 0, scale};
    for (const SettingDefinition& s : SettingTable)
      if (s.id == id) return ThpOnlineConfig::SettingCommandText(s, slot, last);
    return std::string("no such id");
  };
  EXPECT_EQ(line(25, 99.7f, 1), "\x01SettingsById=25,99,0\x17");
  EXPECT_EQ(line(25, -99.7f, 1), "\x01SettingsById=25,-99,0\x17");
  // Converting a float beyond the int range is undefined in C++, so such values must be held to
  // the int limits first.
  EXPECT_EQ(line(25, 1e20f, 1), "\x01SettingsById=25,2147483647,0\x17");
  EXPECT_EQ(line(25, -1e20f, 1), "\x01SettingsById=25,-2147483648,0\x17");
  EXPECT_EQ(line(95, 100, 1, true), "\x01SettingsById=95,100,1\x17");
  // The value is divided by the scale, so 30 with scale 10 is sent as 3.0; a scale of 0 leaves 7
  // as 7.0 instead of dividing. Halves go away from zero: 0.25 becomes 0.3 and -0.25 becomes -0.3.
  // A small negative that rounds to zero loses its sign, so -0.04 is sent as 0.0.
  const struct {
    float value;
    float scale;
    const char* text;
  } decimals[] = {{2.5f, 1, "2.5"},  {2.96f, 1, "3.0"},  {-1.5f, 1, "-1.5"}, {-0.5f, 1, "-0.5"}, {3, 1, "3.0"},
                  {30, 10, "3.0"},   {0, 1, "0.0"},      {-0.04f, 1, "0.0"}, {0.25f, 1, "0.3"},  {-0.25f, 1, "-0.3"},
                  {2.25f, 1, "2.3"},  {7, 0, "7.0"}};
  for (const auto& d : decimals) {
    SCOPED_TRACE(d.value);
    EXPECT_EQ(line(235, d.value, d.scale), std::string("\x01SettingsDouble=235,") + d.text + ",0\x17");
  }
}

TEST(ThpSettingsBlock, RegistryBytesAreTheSlotsAsLittleEndianFloats) {
  ThpOnlineConfig config;
  config.SetDefaultSettings();
  std::uint8_t bytes[SettingBlockBytes];
  config.GetBlockBytes(bytes);
  // Blocks already saved in a registry have this layout, so a changed golden file means that they
  // would be read differently.
  EXPECT_TRUE(korvane::testkit::MatchesGolden(korvane::testkit::HexDump(bytes), "default_block.txt"));
  // Slot 9 is YOffset: 70, 0, 1000, 1.
  EXPECT_EQ(config.m_parameters.FindSettingSlot(93), &config.m_parameters.slots[9]);
  EXPECT_TRUE(Same(config.m_parameters.slots[9], SettingSlot{70, 0, 1000, 1}));
  EXPECT_EQ(config.m_parameters.FindSettingSlot(26), nullptr);

  // No defaults are set in this one, so the slots compared below come from the bytes.
  ThpOnlineConfig other;
  ASSERT_TRUE(other.SetBlockBytes(bytes));
  for (std::size_t i = 0; i < SettingCount; ++i) EXPECT_TRUE(Same(other.m_parameters.slots[i], config.m_parameters.slots[i]));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Byte 16 * 3 + 8 = 56 is the third float of slot 3. Slots 0 to 2 before it are good, so slot 0
  // keeping its 5 below shows that the block is checked as a whole before any slot is taken.
  std::memcpy(bytes + 16 * 3 + 8, &nan, 4);
  other.m_parameters.slots[0].value = 5;
  EXPECT_FALSE(other.SetBlockBytes(bytes));
  EXPECT_EQ(other.m_parameters.slots[0].value, 5);
}

// Gives each test a registry in its own folder, named after the process and the test. The registry
// is declared before the config that borrows it, and so outlives it.
struct RegistryCopy : ::testing::Test {
  RegistryCopy() {
    folder = std::filesystem::temp_directory_path() / ("korvane-thp-registry-" + std::to_string(getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    registry = std::make_unique<PrinterRegistry>(OString::FromUtf8(folder.string()));
    config.SetRegistry(registry.get());
  }
  ~RegistryCopy() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::unique_ptr<PrinterRegistry> registry;
  ThpOnlineConfig config;
};

TEST_F(RegistryCopy, SavedBlocksLoadBackAndOtherSizesOrNonFiniteFloatsDoNot) {
  config.SetDefaultSettings();
  // 120 is not the default of 100, so the loaded value can only come from the saved block.
  config.m_parameters.slots[0] = {120, 50, 1000, 1};
  ASSERT_TRUE(config.SaveSettingsToRegistry());
  ThpOnlineConfig loaded;
  loaded.SetRegistry(registry.get());
  ASSERT_TRUE(loaded.LoadSettingsFromRegistry());
  EXPECT_TRUE(Same(loaded.m_parameters.slots[0], SettingSlot{120, 50, 1000, 1}));

  const OString name(ThpOnlineConfig::RegistryValueName);
  // One byte more than a block, so that 241 bytes can be stored. Zeros are finite floats, which
  // leaves the size as the only reason to refuse.
  std::uint8_t bytes[SettingBlockBytes + 1] = {};
  for (std::size_t size : {std::size_t{0}, std::size_t{239}, std::size_t{241}}) {
    ASSERT_TRUE(registry->SetBinary(name, bytes, static_cast<DWORD>(size)));
    EXPECT_FALSE(loaded.LoadSettingsFromRegistry()) << size;
  }
  // Puts a good block of the right size back, so the infinity written into its second float is the
  // only fault left.
  config.GetBlockBytes(bytes);
  const float inf = std::numeric_limits<float>::infinity();
  std::memcpy(bytes + 4, &inf, 4);
  ASSERT_TRUE(registry->SetBinary(name, bytes, SettingBlockBytes));
  EXPECT_FALSE(loaded.LoadSettingsFromRegistry());
}

TEST(ThpSettingsWithoutRegistry, LoadFailsAndSaveAnswersFalse) {
  ThpOnlineConfig config;
  // Set up before the calls, because the check below needs the text they write.
  korvane::testkit::DebugCapture debug;
  EXPECT_FALSE(config.LoadSettingsFromRegistry());
  EXPECT_FALSE(config.SaveSettingsToRegistry());
  EXPECT_NE(debug.Text().find("ThpOnlineConfig::SaveSettingsToRegistry"), std::string::npos);
}

// ---- through the port monitor, against the emulated printer ----

TEST(ThpSettingsRoute, ReadsEveryPrintersSetting) {
  OnlineSettings rig;
  rig.engine.settings[25].value = 250;
  rig.engine.settings[235] = {30, 0, 4, 10};
  // Cleared, so the limits and the scale have to come from the reply as well as the value.
  rig.config.m_parameters.slots[0] = {};
  ASSERT_TRUE(rig.config.ReadSettingsFromPrinter(nullptr)) << rig.monitor.LastFailure();
  EXPECT_TRUE(rig.config.IsConfigLoaded());
  EXPECT_TRUE(Same(rig.config.m_parameters.slots[0], SettingSlot{250, 50, 1000, 1}));
  EXPECT_TRUE(Same(rig.config.m_parameters.slots[1], SettingSlot{30, 0, 4, 10}));
  // All fifteen requests go out in one execution under one time-out, not in fifteen exchanges.
  ASSERT_EQ(rig.session.Executions().size(), 1u);
  EXPECT_FALSE(rig.session.Executions()[0].windowed);
  EXPECT_EQ(rig.session.Executions()[0].timeoutMs, 30000u);
  EXPECT_EQ(rig.session.Requests().size(), 15u);
  // The first request takes 26 bytes with its CR LF; byte 27 is the SOH of the next, so nothing
  // lies between them.
  EXPECT_EQ(rig.RequestBytes().substr(0, 27), "\x01RequestSettingsById=25\x17\r\n\x01");
}

TEST(ThpSettingsRoute, OneBadReplyFailsTheReadAndLeavesOnlyItsSlot) {
  OnlineSettings rig;
  rig.engine.settings[25].value = 250;
  rig.engine.settings[60].value = 77;
  // Only the reply for 25 carries another id. The read goes on to the other settings, so slot 2
  // still gets its 77, but the result is false and the config does not count as loaded.
  rig.engine.InjectFault(emu::Fault{emu::ThpFault::OtherId, 0, 1, 0, 25});
  EXPECT_FALSE(rig.config.ReadSettingsFromPrinter(nullptr));
  EXPECT_FALSE(rig.config.IsConfigLoaded());
  EXPECT_EQ(rig.config.m_parameters.slots[0].value, 100);  // the default stays
  EXPECT_EQ(rig.config.m_parameters.slots[2].value, 77);   // the others are read
}

TEST(ThpSettingsRoute, ASilentPrinterFailsAtTheReadTimeOutChangingNothing) {
  OnlineSettings rig;
  rig.engine.SetSilent(true);
  const std::uint64_t start = rig.clock.NowMs();
  EXPECT_FALSE(rig.config.ReadSettingsFromPrinter(nullptr));
  // The 30000 ms hold for the whole read: fifteen separate waits would add up to 450000. The
  // manual clock makes the exact comparison possible.
  EXPECT_EQ(rig.clock.NowMs() - start, 30000u);
  ThpOnlineConfig defaults;
  defaults.SetDefaultSettings();
  for (std::size_t i = 0; i < SettingCount; ++i)
    EXPECT_TRUE(Same(rig.config.m_parameters.slots[i], defaults.m_parameters.slots[i]));
}

TEST(ThpSettingsRoute, AnUnreadablePortSendsNothing) {
  OnlineSettings rig("USB");
  korvane::testkit::DebugCapture debug;
  EXPECT_FALSE(rig.config.ReadSettingsFromPrinter(nullptr));
  EXPECT_FALSE(rig.config.WriteSettingsToPrinter(nullptr));
  // The port is checked before anything is built or sent, so both the bytes and the executions
  // stay empty.
  EXPECT_TRUE(rig.port.Written().empty());
  EXPECT_TRUE(rig.session.Executions().empty());
  EXPECT_NE(debug.Text().find("ThpOnlineConfig::WriteSettingsToPrinter"), std::string::npos);
}

TEST(ThpSettingsRoute, WritingSendsTheFifteenLinesAndThePrinterTakesThem) {
  OnlineSettings rig;
  rig.config.m_parameters.slots[0].value = 200;  // PrintSpeed
  // 25 with scale 10 goes out as 2.5, and the printer keeps 2.5. Sending the raw 25 would be ten
  // times too much.
  rig.config.m_parameters.slots[1] = {25, 0, 4, 10};  // HeadPreassure 2.5 in control units
  ASSERT_TRUE(rig.config.WriteSettingsToPrinter(nullptr)) << rig.monitor.LastFailure();
  EXPECT_EQ(rig.engine.settings[25].value, 200);
  EXPECT_EQ(rig.engine.settings[235].value, 2.5f);  // the printer's scale is 1
  // Undoes the two changes above, since the golden text holds a write of the defaults.
  rig.config.SetDefaultSettings();
  ASSERT_TRUE(rig.config.WriteSettingsToPrinter(nullptr));
  EXPECT_TRUE(korvane::testkit::MatchesGolden(rig.RequestBytes(), "default_write.txt"));
}

TEST(ThpSettingsRoute, AClosedConnectionFailsTheWrite) {
  OnlineSettings rig;
  // Closed only after the rig is complete, so the failure comes from the write itself.
  rig.port.Close();
  EXPECT_FALSE(rig.config.WriteSettingsToPrinter(nullptr));
}

}  // namespace
