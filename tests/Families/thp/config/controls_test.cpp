// The sixteen THP print-ticket controls on a THP extui made for a printer: registration order and
// keys, what each shows of its slot and what a commit stores, PrintOption in the job
// configuration, and the settings block loaded from the registry at registration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ThpPropertyControls.h"
#include "extconfig.h"
#include "extmodel.h"
#include "extui.h"
#include "korvane/config_base.h"

namespace {

// Gives each test one printer and one user-interface object on it. The store directory carries the
// process id, so test processes running side by side do not share settings, and it is cleared
// before and after each test.
struct ThpControls : ::testing::Test {
  void SetUp() override {
    if (!DriverFactory::IsRegistered("CONFIG_THP:PrinterModel")) {
      DriverFactory::Register("CONFIG_THP:PrinterModel", &CreateExtModel);
      // Remembers that this fixture did the registering, so TearDown leaves a key that was there
      // before.
      registered = true;
    }
    store = std::filesystem::temp_directory_path() / ("korvane-thp-controls-" + std::to_string(getpid()));
    std::filesystem::remove_all(store);
  }
  void TearDown() override {
    // The user-interface object was set up on the printer handle, so it goes before the printer is
    // removed. Either may be missing: one test never calls Open.
    ui.reset();
    if (printer) korvane::config::RemovePrinter(printer);
    if (registered) DriverFactory::Unregister("CONFIG_THP:PrinterModel");
    std::filesystem::remove_all(store);
  }
  // Opens one printer at a time, as the handle and the object are kept in members. To open a
  // second, first drop the object, remove the printer and clear the handle, as the registry test
  // does.
  extui& Open(bool withRegistry = false) {
    std::string text = "[Printer]\nFamily=THP\nName=THP controls test\n";
    if (withRegistry) text += "Registry=" + store.string() + "\n";
    PrinterInfo info;
    EXPECT_TRUE(PrinterInfo::LoadFromText(text, info));
    printer = korvane::config::AddPrinter(info, OString("TCP/IP"));
    ui = std::make_unique<extui>();
    EXPECT_TRUE(ui->init(printer, nullptr, 0, 0));
    return *ui;
  }
  // Writes straight into the settings block. A control does not notice until it is initialized
  // again, so tests must do that after changing a slot.
  SettingSlot& Slot(std::size_t i) { return ui->m_onlineConfig.m_parameters.slots[i]; }
  PrintPropertyControlFactory& Factory() { return *ui->GetControlFactory(); }

  bool registered = false;
  HANDLE printer = nullptr;
  std::unique_ptr<extui> ui;
  std::filesystem::path store;
};

// Seventeen keys come back: MediaSize, then the sixteen controls of the test's name. The
// comparison covers order as well as names.
TEST_F(ThpControls, SixteenAreRegisteredInOrderUnderTheirKeys) {
  Open();
  std::vector<std::string> keys;
  for (PrintPropertyControl* c : Factory().GetControls()) keys.push_back(c->GetKey().ToUtf8());
  const std::vector<std::string> expected = {"MediaSize",  "PrintOption",     "PrintSpeed", "HeadPreassure",
                                             "Contrast",   "Preheat",         "Economy",    "RetractionOffset",
                                             "ColumnWidth", "NumberOfColumns", "XOffset",    "YOffset",
                                             "HeadPositionOffset", "Delay",   "HeadDown",   "HeadUp",
                                             "CurrentAdjust"};
  EXPECT_EQ(keys, expected);
  const ExtPropertyControls& t = ui->m_controls;
  // The control table and the factory must hand out the same object. Lookups need the key exactly
  // as spelled, "HeadPreassure", although the member is m_headPressure.
  EXPECT_EQ(static_cast<PrintPropertyControl*>(t.m_headPressure), Factory().GetProperty(OString("HeadPreassure")));
  EXPECT_EQ(static_cast<PrintPropertyControl*>(t.m_retractionOffset), Factory().GetProperty(OString("RetractionOffset")));
  const PrintPropertyControlConfig& c = t.m_printSpeed->GetConfiguration();
  EXPECT_EQ(c.NameId, 10405);
  EXPECT_EQ(c.DescriptionId, 10407);
  EXPECT_EQ(c.DisplayType, 8);
  EXPECT_TRUE(c.IsUserVisible);
  EXPECT_EQ(c.EditFlags, 8u);
  EXPECT_EQ(t.m_xOffset->GetConfiguration().EditFlags, 0u);
  EXPECT_EQ(t.m_printOption->GetConfiguration().DisplayType, 0);
}

// A slot holds value, minimum, maximum and scale. The value is in printer units, the limits in the
// units shown. A commit clamps first and multiplies after: "13" with maximum 100 and scale 10 is
// in range and stores 130, above the maximum's own number. "4.5" with maximum 4 becomes 4 and
// stores 40.
TEST_F(ThpControls, ShowControlUnitsAndStorePrinterUnitsClamped) {
  Open();
  struct Row {
    const char* key;
    SettingSlot slot;
    const char* value;     // committed through a print ticket
    float stored;
  };
  const Row rows[] = {
      {"PrintSpeed", {100, 50, 1000, 1}, "2000", 1000},
      {"PrintSpeed", {100, 50, 1000, 1}, "10", 50},
      {"PrintSpeed", {125, 0, 100, 10}, "13", 130},
      {"PrintSpeed", {7, 0, 100, 0}, "9", 9},  // scale 0 counts as 1: the value is kept
      {"PrintSpeed", {7, 0, 1e20f, 1}, "9", 9},  // a maximum beyond int saturates
      {"HeadPreassure", {30, 0, 4, 10}, "4.5", 40},
      {"HeadPreassure", {3, 0, 4, 2.5f}, "1.2", 3},
      {"XOffset", {0, -1535, 1535, 1}, "-2000", -1535},
      {"YOffset", {70, 0, 1000, 0}, "12.5", 12.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + row.value);
    PrintPropertyControl* control = Factory().GetProperty(OString(row.key));
    // Every row's key has to be in SettingTable, since the search stops only at a match.
    std::size_t index = 0;
    while (std::string(SettingTable[index].key) != row.key) ++index;
    Slot(index) = row.slot;
    // Makes the control take its value, limits and scale from the slot just written; without it
    // the commit would use those of the row before.
    control->Initialize_OnlineConfig();
    ASSERT_TRUE(Factory().ApplyPrintTicketValue(OString(row.key), OString(row.value)));
    EXPECT_EQ(Slot(index).value, row.stored);
  }
}

TEST_F(ThpControls, ShownValuesAndLimits) {
  Open();
  // Slots are not numbered like the controls: MediaSize and PrintOption have none, so PrintSpeed
  // is slot 0, HeadPreassure 1 and XOffset 8.
  Slot(0) = {125, 0, 100.9f, 10};
  Slot(1) = {30, 0, 4, 10};
  Slot(8) = {-3, -1535, 1535, 2};
  // Loads all controls from their slots at once.
  Factory().RunOnlineConfiguration();
  const auto& speed = ui->m_controls.m_printSpeed->m_range;
  EXPECT_EQ(speed.GetCurrentValue(), 13);  // 12.5 rounded away from zero
  // The maximum 100.9 is cut to a whole number, while the current value is rounded.
  EXPECT_EQ(speed.GetMaxValue(), 100);
  EXPECT_EQ(speed.GetStepValue(), 1);
  const auto& pressure = ui->m_controls.m_headPressure->m_range;
  EXPECT_EQ(pressure.GetCurrentValue(), 3.0);
  // 0.1 has no exact binary form, so this comparison allows a small difference; 3.0 and -1.5 are
  // exact.
  EXPECT_DOUBLE_EQ(pressure.GetStepValue(), 0.1);
  EXPECT_EQ(ui->m_controls.m_xOffset->m_measurement.GetValue(), -1.5);
  EXPECT_EQ(ui->m_controls.m_xOffset->m_measurement.GetInternalMeasurementType(), 4);
  // XOffset clamped on commit shows the stored value.
  ASSERT_TRUE(Factory().ApplyPrintTicketValue(OString("XOffset"), OString("-5000")));
  // Clamped to -1535 in shown units, then times the scale of 2.
  EXPECT_EQ(Slot(8).value, -3070);
  EXPECT_EQ(ui->m_controls.m_xOffset->m_measurement.GetValue(), -1535);
}

// The controls stand alone here, with no user-interface object or factory behind them, and have to
// cope with finding no settings block.
TEST_F(ThpControls, WithoutTheOnlineConfigurationZerosAndNoStore) {
  PropertyControl_PrintSpeed speed;
  speed.Initialize_Derived();
  EXPECT_EQ(speed.m_range.GetCurrentValue(), 0);
  EXPECT_EQ(speed.m_range.GetMaxValue(), 0);
  speed.m_range.SetCurrentValue(5);
  speed.Commit_Derived();  // nothing to store into, nothing happens
  PropertyControl_XOffset offset;
  offset.Initialize_Derived();
  EXPECT_EQ(offset.m_measurement.GetValue(), 0);
}

TEST_F(ThpControls, PrintOptionRoundTripLeavesTheRestOfTheRecord) {
  Open();
  auto* config = static_cast<extconfig*>(ui->GetConfig());
  // A copy of the record's bytes, since the commit below changes the record in place.
  const std::vector<std::uint8_t> before(reinterpret_cast<std::uint8_t*>(config),
                                         reinterpret_cast<std::uint8_t*>(config) + sizeof(extconfig));
  EXPECT_EQ(ui->m_controls.m_printOption->GetSelectedOption(), 0);
  ASSERT_TRUE(Factory().ApplyPrintTicketValue(OString("PrintOption"), OString("1")));
  EXPECT_EQ(config->PrintOption, 1);
  std::vector<std::uint8_t> after(reinterpret_cast<std::uint8_t*>(config),
                                  reinterpret_cast<std::uint8_t*>(config) + sizeof(extconfig));
  // Byte 1060 is where PrintOption lies. Putting the old value back there and comparing the rest
  // proves that the commit touched nothing else.
  after[1060] = before[1060];
  EXPECT_EQ(after, before);
  // An option that is not in the list is refused, unlike the range controls, which clamp.
  EXPECT_FALSE(Factory().ApplyPrintTicketValue(OString("PrintOption"), OString("2")));
}

TEST_F(ThpControls, ARegistryBlockShowsInTheControlsAndDefaultsOtherwise) {
  {
    // The block must be stored before Open, because the settings are loaded while the controls are
    // registered. Its 240 bytes are fifteen slots of four floats.
    PrinterRegistry registry(OString::FromUtf8(store.string()));
    std::uint8_t block[240] = {0x00, 0x00, 0xF0, 0x42, 0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x80, 0x3F};
    ASSERT_TRUE(registry.SetBinary(OString("Settings:Configuration Parameters"), block, sizeof block));
  }
  Open(true);
  EXPECT_EQ(ui->m_controls.m_printSpeed->m_range.GetCurrentValue(), 120);
  // Closes the first printer fully. The handle is cleared so that it cannot be removed a second
  // time.
  ui.reset();
  korvane::config::RemovePrinter(printer);
  printer = nullptr;
  // The block is still in the store, but this printer names no registry, so the defaults of 100
  // and 70 show.
  Open(false);
  EXPECT_EQ(ui->m_controls.m_printSpeed->m_range.GetCurrentValue(), 100);
  EXPECT_EQ(ui->m_controls.m_yOffset->m_measurement.GetValue(), 70);
}

TEST_F(ThpControls, TypeTwoResetsTheRecordToTheThpDefaults) {
  Open();
  auto* config = static_cast<extconfig*>(ui->GetConfig());
  // Both members are moved off their defaults first, so that the reset has something to undo.
  config->PrintOption = 1;
  config->PictureFormat = 9;
  ui->RegisterPropertyControls(2);
  EXPECT_EQ(config->PrintOption, 0);
  EXPECT_EQ(config->PictureFormat, 1u);
}

}  // namespace
