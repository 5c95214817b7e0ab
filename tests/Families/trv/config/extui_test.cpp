// The operations every configuration module's extui shares, on the TRV extui: stream and spooler
// set-up, the dependency record, pages, font and cache parameters, resolutions, print-ticket
// metadata, the common steps of control registration, the page base and the control kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtPrintPropertyControl.h"
#include "ExtPrintTicketDialogPage.h"
#include "TrvUiKit.h"
#include "korvane/testkit/DialogDriver.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

using namespace Korvane::PrintTicketLib;
using korvane::testkit::DialogDriver;

namespace {

// Three stocks, of which only the first two carry a resolution and a dot height; "No raster" has a
// form ID alone and so tests the skipping of stocks. The two font sections give the count of 2
// that the font test expects. The pitch limits 100 and 300 and the default 250, divided by 1000,
// agree with the 0.1, 0.3 and 0.25 asserted below, so change both together.
const char* kModelText = R"(
[Printer]
Family=TRV
Manufacturer=Test Coders
Model=TRV Test
Name=TRV test printer
XResolution=200
YResolution=200
Stocks=Raster 32 (HQ),Fine 16,No raster
[Model]
~PrintHeadStrokePitch.Minimum=100
~PrintHeadStrokePitch.Maximum=300
~PrintHeadStrokePitch.Default=250
[~Stock:Raster 32 (HQ)]
Form.ID=257
Resolution.X=200
Resolution.Y=200
Resolution.RasterName=1L32HQ0845
Dots.Y=32
[~Stock:Fine 16]
Form.ID=258
Resolution.X=300
Resolution.Y=150
Resolution.RasterName=1L16HQ0845
Dots.Y=16
[~Stock:No raster]
Form.ID=259
[Font:TRV07]
FaceName=TRV 7 High
FontSelect=TRV07,7,1
[Font:TRV16]
FaceName=TRV 16 High
FontSelect=TRV16,16,1
)";

// Its one listed stock has neither a resolution nor a dot height, so the dot-size query finds
// nothing to offer.
const char* kNoStocksModelText = R"(
[Printer]
Family=TRV
Name=TRV printer without stocks
Stocks=No raster
[~Stock:No raster]
Form.ID=259
)";

// A TRV extui set up for a printer of the given model, as DAL_Printer_Open sets it up; the
// spooler interfaces that streams look up their query route with are recorded.
class ExtUiTest : public trvui::TrvUiTest {
protected:
  // Runs after the base set-up, so only lookups made by the test itself are recorded. Returning
  // null leaves each stream without a query sink. The lambda captures this fixture, so the
  // resolver must not stay installed after the test.
  void SetUp() override {
    trvui::TrvUiTest::SetUp();
    previousResolver_ = prtstream::SetQuerySinkResolver([this](SpoolerInterface_UI* spooler) -> IQuerySink* {
      spoolersSeen_.push_back(spooler);
      return nullptr;
    });
  }
  void TearDown() override {
    trvui::TrvUiTest::TearDown();
    // Restored last, so a lookup made while the base tears down still reaches the recorder, whose
    // vector lives until the fixture is destroyed.
    prtstream::SetQuerySinkResolver(previousResolver_);
  }

  // Puts the model text first, since that is what the tests vary most, and leaves the port
  // readable and the DEVMODE null unless a test asks otherwise.
  extui& Open(const char* modelText = kModelText, const char* portType = "TCP/IP", const DEVMODEW* devmode = nullptr) {
    return trvui::TrvUiTest::Open("", portType, modelText, devmode);
  }

  // One entry per lookup, in call order. The tests only compare these pointers; the vector doesn't
  // own them.
  std::vector<SpoolerInterface_UI*> spoolersSeen_;
  prtstream::QuerySinkResolver previousResolver_;
};

}  // namespace

TEST_F(ExtUiTest, InitExAttachesTheFamilyStreamAndReplacesTheSpoolerInterface) {
  extui& ui = Open();
  ASSERT_EQ(spoolersSeen_.size(), 1u);
  EXPECT_EQ(ui.m_stream, &ui.m_extstream);
  // Must be compared before InitEx: afterwards m_spooler is checked against the second entry
  // instead.
  EXPECT_EQ(spoolersSeen_[0], ui.m_spooler);

  ui.InitEx();
  ASSERT_EQ(spoolersSeen_.size(), 2u);
  EXPECT_EQ(spoolersSeen_[1], ui.m_spooler);
  EXPECT_EQ(ui.m_spooler->GetPrtUi(), &ui);
  EXPECT_EQ(ui.m_stream, &ui.m_extstream);
}

TEST_F(ExtUiTest, DependencyRecordIsMadeOnceWithTheFamilyCallbacks) {
  extui& ui = Open();
  PrtConfigDependencies* first = ui.m_deps;
  ASSERT_NE(first, nullptr);
  // Neither this call nor InitEx may make a second record. The address taken at the start is
  // compared afterwards, so a replacement would show as a different pointer.
  ui.CreatePrtConfigDependencies();
  ui.InitEx();
  EXPECT_EQ(ui.m_deps, first);
  EXPECT_EQ(first->GetExtConfigSize, &GetExtConfigSize);
  EXPECT_EQ(first->CreateExtConfig, &CreateExtConfig);
  EXPECT_EQ(first->ValidateExtConfig, &ValidateExtConfig);
}

// The flags act as bits: 1 adds the general page and 2 the options page, so 3 adds both, general
// first, and 0 adds none. The return value is the number of pages added.
TEST_F(ExtUiTest, AddPagesAddsTheOptionsPageOnlyForFlagTwo) {
  struct Case {
    long flags;
    long count;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {0, 0, {}}, {1, 1, {"PAGE_GENERAL"}}, {2, 1, {"PAGE_OPTIONS"}}, {3, 2, {"PAGE_GENERAL", "PAGE_OPTIONS"}}};
  for (const Case& c : cases) {
    // A new object for each case, so that pages added by an earlier one can't be counted again.
    extui ui;
    EXPECT_EQ(ui.AddPages(c.flags), c.count) << c.flags;
    std::vector<std::string> keys;
    for (const auto& page : ui.GetPages()) keys.push_back(page.key.ToUtf8());
    EXPECT_EQ(keys, c.keys) << c.flags;
  }
}

TEST_F(ExtUiTest, CacheAndFontDownloadParameters) {
  extui ui;
  // Seeded with values that all differ from the expected ones, so a field the call fails to write
  // shows up, the two reserved zeros included.
  CacheParameters cache{1, 2, 3, 4, 5};
  ui.GetCacheParameters(cache);
  EXPECT_EQ(std::vector<DWORD>({cache.CacheSize, cache.Reserved1, cache.MaxFonts, cache.Reserved2, cache.MaxGlyphs}),
            std::vector<DWORD>({8192, 0, 999, 0, 999}));

  FontDownloadParameters fonts;
  // These three fields are seeded because the call must leave them alone; Enabled and MaxFonts are
  // the ones it fills in.
  fonts.Options = 7;
  fonts.BufferSize = 5;
  fonts.FileName = OString("keep.ttf");
  ui.FontDownload_GetParameters(fonts);
  EXPECT_TRUE(fonts.Enabled);
  EXPECT_EQ(fonts.MaxFonts, 64u);
  EXPECT_EQ(fonts.Options, 7);  // the rest is the caller's
  EXPECT_EQ(fonts.BufferSize, 5u);
  EXPECT_EQ(fonts.FileName, OString("keep.ttf"));
  EXPECT_TRUE(ui.FontDownload_ValidateParameters(fonts));
  EXPECT_TRUE(ui.CanVerifyFonts());
  EXPECT_TRUE(ui.IsExtensionModule());
}

TEST_F(ExtUiTest, VerifyFontsNeedsAReadablePortAndMarksEveryFontNotPresent) {
  extui& serial = Open(kModelText, "USB");
  EXPECT_FALSE(serial.VerifyFonts(nullptr));
  // The port is refused before the font list is touched, so nothing has been loaded.
  EXPECT_FALSE(serial.GetDownloadedFontManager().IsLoaded());

  extui& network = Open();
  DownloadedFontManager& fonts = network.GetDownloadedFontManager();
  fonts.Load(network.GetModel());
  // Marking one font present first gives VerifyFonts something to clear; without it the loop below
  // could pass on untouched entries.
  fonts.SetPresent(OString("TRV 7 High"), true);
  EXPECT_TRUE(network.VerifyFonts(nullptr));
  ASSERT_EQ(fonts.GetFonts().size(), 2u);
  for (const auto& font : fonts.GetFonts()) EXPECT_FALSE(font.present) << font.faceName.ToUtf8();
  // One load is the explicit call above and the other comes from VerifyFonts, which reads the list
  // again even when it is already loaded.
  EXPECT_EQ(fonts.GetLoadCount(), 2);
}

TEST_F(ExtUiTest, PrinterResolutionsComeFromTheDevMode) {
  // Only the address counts for the source below: it answers for this pointer and refuses any
  // other, which proves that the DEVMODE given to Open is the one asked.
  static const int kDevModeTag = 0;
  const auto* devmode = reinterpret_cast<const DEVMODEW*>(&kDevModeTag);
  auto previous = DevMode::SetResolutionSource([devmode](const DEVMODEW* dm, int& x, int& y) {
    if (dm != devmode) return false;
    x = 300;
    y = 600;
    return true;
  });
  extui& ui = Open(kModelText, "TCP/IP", devmode);
  // Three old entries against two new ones: the expected {300, 600} holds only if the list is
  // replaced, not appended to or overwritten in place.
  std::vector<int> resolutions = {1, 2, 3};
  ui.ValidatePrinterResolutions(resolutions);
  EXPECT_EQ(resolutions, (std::vector<int>{300, 600}));
  // The source is shared beyond this fixture, so it is put back here. The checks above are EXPECT,
  // not ASSERT, so a failure still reaches this line.
  DevMode::SetResolutionSource(previous);
}

TEST_F(ExtUiTest, MetadataQueryAnswersTheDefaultDocumentForOtherFeatures) {
  extui& ui = Open();
  const std::string defaultXml = XmlDocumentTools::CreateDefaultPrintTicketDocument().ToXml();
  // The lower-case spelling is here because the feature name is matched by case: only
  // "StockDotSizes" gets the special answer.
  for (const char* name : {"", "PageMediaSize", "stockdotsizes"}) {
    XmlDocument out;
    ui.RunPrintTicketMetadataQuery(nullptr, XmlString(name), &out);
    EXPECT_EQ(out.ToXml(), defaultXml) << name;
  }
}

TEST_F(ExtUiTest, StockDotSizesListsEveryValidStockWithItsDotHeightAndResolutions) {
  extui& ui = Open();
  XmlDocument out;
  ui.RunPrintTicketMetadataQuery(nullptr, XmlString("StockDotSizes"), &out);
  // The golden file holds the answer for kModelText, so a change to that text's stocks, dots or
  // resolutions needs the file updated too.
  EXPECT_TRUE(MatchesGolden(out.ToXml(true), "stock_dot_sizes.xml"));
}

TEST_F(ExtUiTest, StockDotSizesOfAModelWithoutValidStocksHasNoOptions) {
  extui& ui = Open(kNoStocksModelText);
  XmlDocument out;
  ui.RunPrintTicketMetadataQuery(nullptr, XmlString("StockDotSizes"), &out);
  std::string xml = out.ToXml();
  // The feature element itself is still written, closed and empty, so a reader can tell "no
  // options" from "not answered".
  EXPECT_NE(xml.find("<psf:Feature name=\"ns0000:StockDotSizes\" target=\"3\"/>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("psf:Option"), std::string::npos) << xml;
}

TEST_F(ExtUiTest, RegisteringControlsWithTypeTwoResetsTheConfigurationToTheTrvDefaults) {
  extui& ui = Open();
  auto* media = dynamic_cast<PropertyControl_PageMediaSize*>(ui.GetControlFactory()->GetProperty(OString("MediaSize")));
  ASSERT_NE(media, nullptr);
  EXPECT_TRUE(media->GetCheckStocksBeforeAdd());
  // Set-up has already initialised the control, so the test counts on from here rather than from
  // zero.
  int initializes = media->GetInitializeCount();

  for (int type : {0, 1, 2}) {
    // Set again on every pass to values that differ from the defaults, so that both a reset and
    // its absence can be seen.
    Config().ScalingMillimetersPerStroke = 0.05;
    Config().UseDefaultScaling = 0;
    Config().DownloadOption = 7;
    Config().Flags = 0xF0;
    ui.RegisterPropertyControls(type);
    // Every type initialises the control exactly once more; type 2 resets the configuration in
    // addition and must not initialise it twice.
    EXPECT_EQ(media->GetInitializeCount(), ++initializes) << type;
    if (type == 2) {
      EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, 0.25);
      EXPECT_EQ(Config().UseDefaultScaling, 1);
      EXPECT_EQ(Config().DownloadOption, 0);
      EXPECT_EQ(Config().Flags, 0u);
    } else {
      EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, 0.05) << type;
      EXPECT_EQ(Config().DownloadOption, 7) << type;
    }
  }
}

TEST_F(ExtUiTest, PageInitValidatesAndClampsTheConfigurationAndPointsAtTheExtUi) {
  extui& ui = Open();
  struct Case {
    double scaling;
    int downloadOption;
    double expectedScaling;
    int expectedOption;
  };
  // Scaling is held to 0.1 through 0.3, so 0.05 becomes 0.1 and 0.5 becomes 0.3, while both limits
  // pass unchanged. The download option is not clamped to the nearest value: anything but 0 or 1,
  // such as 7, 2 or -1, falls back to 0.
  const std::vector<Case> cases = {
      {0.05, 7, 0.1, 0}, {0.5, 1, 0.3, 1}, {0.2, 0, 0.2, 0}, {0.3, -1, 0.3, 0}, {0.1, 2, 0.1, 0}};
  for (const Case& c : cases) {
    Config().ScalingMillimetersPerStroke = c.scaling;
    Config().DownloadOption = c.downloadOption;
    // Opening the page runs its initialisation, so the configuration has to be set before this
    // line and is read back after it.
    DialogDriver page(OString("PAGE_OPTIONS"), ppOptions_DialogProc, &ui);
    auto* options = page.PageAs<ExtPrintTicketDialogPage>();
    ASSERT_NE(options, nullptr);
    EXPECT_DOUBLE_EQ(Config().ScalingMillimetersPerStroke, c.expectedScaling) << c.scaling;
    EXPECT_EQ(Config().DownloadOption, c.expectedOption) << c.downloadOption;
    EXPECT_EQ(options->m_controls, &ui.m_controls);
    EXPECT_EQ(options->m_dialogPage, &ui.m_printTicketDialogPage);
    EXPECT_EQ(options->m_onlineConfig, nullptr);
    EXPECT_EQ(options->HelpTopic(), OString("/trv/Options.html"));
  }
}

namespace {

// One family control of each kind, made as the families make theirs: with null mix-in pointers.
template <typename Kind>
class TestControl : public Kind {
public:
  // The fixed key is the name under which the factory finds the control after registration.
  void GetControlConfiguration(PrintPropertyControlConfig& config) override { config.Key = XmlString("TestKey"); }
  // Has the plain function form that RegisterControl takes. The result is a bare pointer; a caller
  // that doesn't register it has to delete it.
  static TestControl* Create() { return new TestControl; }
};

template <typename Kind>
class ControlKindTest : public ExtUiTest {};

using Kinds = ::testing::Types<ExtPrintPropertyControl_Radio, ExtPrintPropertyControl_CheckBox,
                               ExtPrintPropertyControl_DropList, ExtPrintPropertyControl_Range,
                               ExtPrintPropertyControl_DecimalRange, ExtPrintPropertyControl_MeasurementBox>;
// Each listed kind gets its own run of the typed test, so a new control kind is covered by adding
// it to Kinds.
TYPED_TEST_SUITE(ControlKindTest, Kinds);

}  // namespace

TYPED_TEST(ControlKindTest, BindDriverObjectsPointsTheControlAtItsExtUi) {
  extui& ui = this->Open();
  std::unique_ptr<TestControl<TypeParam>> fresh(TestControl<TypeParam>::Create());
  // Shows the state before binding, so the pointers checked further down can only have come from
  // registration.
  EXPECT_EQ(fresh->m_controls, nullptr);
  EXPECT_EQ(fresh->m_dialogPage, nullptr);

  TestControl<TypeParam>* slot = nullptr;
  // Creates the control through the function, binds it to the factory's extui and stores the
  // pointer in slot.
  ASSERT_TRUE(PrintPropertyControlGroup_Bindings::RegisterControl(ui.GetControlFactory(), &slot,
                                                                  &TestControl<TypeParam>::Create, false));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(ui.GetControlFactory()->GetProperty(OString("TestKey")), slot);
  EXPECT_EQ(slot->DriverObjects().GetConfig(), ui.GetConfig());
  EXPECT_EQ(slot->DriverObjects().GetModel(), ui.GetModel());
  EXPECT_EQ(slot->m_controls, &ui.m_controls);
  EXPECT_EQ(slot->m_dialogPage, &ui.m_printTicketDialogPage);
  EXPECT_EQ(slot->m_onlineConfig, nullptr);
  EXPECT_EQ(slot->GetInitializeCount(), 1);
}

TEST_F(ExtUiTest, AnObjectForAnUnknownPrinterAnswersWithoutModelOrControls) {
  extui ui;
  // No printer was set up for this handle, so init fails, yet the object must stay usable. The
  // calls that follow run with null model, configuration and factory.
  EXPECT_FALSE(ui.init(reinterpret_cast<HANDLE>(0x1234), nullptr, 0, 0));
  EXPECT_EQ(ui.GetModel(), nullptr);
  EXPECT_EQ(ui.GetConfig(), nullptr);
  EXPECT_EQ(ui.GetControlFactory(), nullptr);
  EXPECT_EQ(ui.m_stream, &ui.m_extstream);
  EXPECT_FALSE(ui.VerifyFonts(nullptr));
  // Type 2 would reset the configuration, but there is none here; the call has to return without
  // touching it.
  ui.RegisterPropertyControls(2);
  XmlDocument out;
  ui.RunPrintTicketMetadataQuery(nullptr, XmlString("StockDotSizes"), &out);
  EXPECT_EQ(out.ToXml().find("psf:Option"), std::string::npos);
  DialogDriver page(OString("PAGE_OPTIONS"), ppOptions_DialogProc, &ui);
  EXPECT_TRUE(page.IsOpen());
}
