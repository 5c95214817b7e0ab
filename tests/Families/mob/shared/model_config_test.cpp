// The MOB printer model and job-configuration record: stocks, font groups, capabilities, and
// the five callbacks the framework manages the record through.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "extconfig.h"
#include "extmodel.h"
#include "korvane/driver_core/PrinterInfo.h"

namespace {

// Builds a model from settings text written in the test, for cases the sample file does not have.
// A parse error is recorded with its message and the test goes on.
std::unique_ptr<extmodel> Model(const std::string& text) {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromText(text, info, &error)) << error;
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  return model;
}

// The expected stocks, fonts and raster names in the tests below come from this settings file, so
// a change there has to be matched here.
std::unique_ptr<extmodel> Sample() {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromFile(std::string(KORVANE_SOURCE_DIR) + "/models/mob-sample.ini", info, &error));
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  return model;
}

TEST(MobModel, StockFromItsSection) {
  auto model = Sample();
  // A stock is found by its bare name or by its full section name, and it reports the name it was
  // asked for, not a common form.
  for (const char* name : {"Raster 25", "~Stock:Raster 25"}) {
    // The caller owns the returned stock.
    std::unique_ptr<Stock> s(model->CreatePrinterSpecificStock(name));
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->GetName(), OString(name));
    EXPECT_EQ(s->GetRasterName(), OString("R25HQ"));  // the part number names the raster file
    EXPECT_EQ(s->GetDotsY(), 25);
    EXPECT_EQ(s->GetStockType(), 4);
    EXPECT_EQ(s->GetXResolution(), 180);
    EXPECT_EQ(s->GetFormID(), 257);
    EXPECT_EQ(s->GetForm().X, 100000u);
    // The height agrees with the dots: 25 dots at 180 per inch are 25 * 25400 / 180 = 3527.8
    // thousandths of a millimetre, rounded to 3528.
    EXPECT_EQ(s->GetForm().Y, 3528u);
  }
  // No raster name: no stock, even with a part number.
  auto bare = Model("[Printer]\nFamily=MOB\n[~Stock:A]\nResolution.PartNumber=P1\n");
  EXPECT_EQ(bare->CreatePrinterSpecificStock("A"), nullptr);
  // The reverse case: a raster name without a part number does give a stock, with form 256 and an
  // empty raster name, since that name is taken from the part number. The model is a temporary
  // that is gone after this statement, while the stock is still read.
  std::unique_ptr<Stock> defaults(
      Model("[Printer]\nFamily=MOB\n[~Stock:B]\nResolution.RasterName=x\n")->CreatePrinterSpecificStock("B"));
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->GetFormID(), 256);
  EXPECT_TRUE(defaults->GetRasterName().IsEmpty());
}

TEST(MobModel, FontGroups) {
  auto model = Sample();
  struct Case {
    const char* group;
    std::vector<const char*> selects;
    const char* largest;
  };
  const Case cases[] = {
      // Both spellings; the first font of the largest size; the two-part select left out.
      {"Std", {"07X5,7,0", "16X10,16,0", "24X16,24,0", "24X16B,24,1"}, "MOB 24 High"},
      {"FontGroup:Std", {"07X5,7,0", "16X10,16,0", "24X16,24,0", "24X16B,24,1"}, "MOB 24 High"},
      {"Small", {"07X5,7,0", "16X10,16,0"}, "MOB 16 High"},
      {"Missing", {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<PrinterModelFont> fonts;
    OString largest;
    // The result is true only when at least one font was found; for "Missing" both outputs stay
    // empty.
    EXPECT_EQ(model->GetStockSpecificFonts(c.group, fonts, largest), !c.selects.empty()) << c.group;
    // Fatal, because the loop below indexes the expected list by the number of fonts returned.
    ASSERT_EQ(fonts.size(), c.selects.size()) << c.group;
    for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i].GetFontSelect(), OString(c.selects[i]));
    EXPECT_EQ(largest, OString(c.largest)) << c.group;
  }
  // Names the model lacks, and a size that is not a number (read as 0).
  auto odd = Model(
      "[Printer]\nFamily=MOB\n[FontGroup:G]\nFont=Nope,F1\n[Font:F1]\nFaceName=One\nFontSelect=F1,big,0\n");
  std::vector<PrinterModelFont> fonts;
  OString largest;
  // "Nope" has no section and is skipped without failing the group. F1 is kept, but its size of 0
  // does not make it the largest, so that name stays empty.
  EXPECT_TRUE(odd->GetStockSpecificFonts("G", fonts, largest));
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_TRUE(largest.IsEmpty());
}

TEST(MobModel, ClockAndDitherCapabilities) {
  auto model = Sample();
  PrinterClockCapabilities caps;
  // These three get recognisable values first, to show that the model leaves them alone while it
  // fills the members around them.
  caps.Range4Min = -7;
  caps.Range4Max = 7;
  caps.After16First = 9;
  // The holder carries a pointer, so the model writes straight into caps.
  PrinterClockCapabilitiesHolder holder{&caps};
  model->GetPrinterClockCapabilities(holder);
  EXPECT_EQ(caps.ClockKinds, 15u);
  EXPECT_EQ(caps.DateElements, 0x022722EAu);
  EXPECT_EQ(caps.TimeElements, 0x00010116u);
  EXPECT_EQ(caps.OffsetOptions, 0x00BF);
  EXPECT_EQ(caps.OffsetKinds, 0x37u);
  EXPECT_EQ(caps.YearOffsetMax, 99);
  EXPECT_EQ(caps.MonthOffsetMax, 36);
  EXPECT_EQ(caps.DayOffsetMax, 1098);
  EXPECT_EQ(caps.Range4Min, -7);  // left as the framework set it
  EXPECT_EQ(caps.Range4Max, 7);
  EXPECT_EQ(caps.Range5Max, 69);
  EXPECT_EQ(caps.Range6Max, 177);
  EXPECT_EQ(caps.Later32, 576u);
  EXPECT_EQ(caps.Later16, 4);
  EXPECT_EQ(caps.After16First, 9);
  EXPECT_EQ(caps.After16Third, 1);
  PrinterClockCapabilitiesHolder none;
  model->GetPrinterClockCapabilities(none);  // nothing to fill

  DitherCapabilities dither;
  // Non-zero beforehand, so the zeros expected below must have been written by the model.
  dither.Method = 5;
  dither.Options = 5;
  model->GetDitherCapabilities(dither);
  EXPECT_EQ(dither.Method, 0u);
  EXPECT_EQ(dither.Supported, 1);
  EXPECT_EQ(dither.Options, 0u);
}

// Walks one record through the callbacks in the order of its life: create, validate, copy, reset,
// free. The byte offsets fix the record's layout, so moving a field breaks this test on purpose.
TEST(MobConfig, CallbacksCreateResetValidateAndCopy) {
  PrtConfigDependencies deps;
  FillMobConfigDependencies(deps);
  EXPECT_EQ(deps.GetExtConfigSize(), 1080u);
  auto model = Sample();

  // Without a source record the callback makes one with defaults; given one, as further down, it
  // copies that.
  prtconfig* fresh = deps.CreateExtConfig(model.get(), nullptr);
  auto* c = static_cast<extconfig*>(fresh);
  EXPECT_EQ(c->ExtConfigSignature, 0x04010430u);
  const std::uint8_t* bytes = fresh->Bytes();
  for (std::size_t i = 1028; i < 1080; ++i) EXPECT_EQ(bytes[i], 0) << i;  // padding and tail included

  c->DownloadOption = 5;
  c->StrokesForwardDirection = 1500;
  c->StrokesReverseMode = 3;
  // Validation replaces a value outside its range and does not refuse the record: DownloadOption 5
  // becomes 0, while 1 is kept below. The two stroke values pass through unchanged.
  deps.ValidateExtConfig(fresh, model.get());
  EXPECT_EQ(c->DownloadOption, 0);
  EXPECT_EQ(c->StrokesForwardDirection, 1500);
  EXPECT_EQ(c->StrokesReverseMode, 3);
  c->DownloadOption = 1;
  deps.ValidateExtConfig(fresh, model.get());
  EXPECT_EQ(c->DownloadOption, 1);

  // A copy takes every byte, padding and the trailing eight included.
  std::memset(fresh->Bytes() + 1060, 0xA5, 20);
  prtconfig* copy = deps.CreateExtConfig(model.get(), fresh);
  EXPECT_EQ(std::memcmp(copy->Bytes(), fresh->Bytes(), 1080), 0);

  // A reset sets the fields and leaves the padding.
  deps.ResetExtConfig(copy, model.get());
  const std::uint8_t* r = copy->Bytes();
  // Eight single bytes are cleared, while 1063 and 1069 to 1071 keep the 0xA5 filled in before the
  // copy. A reset that cleared the whole record would fail on those four.
  for (std::size_t i : {1060u, 1061u, 1062u, 1064u, 1065u, 1066u, 1067u, 1068u}) EXPECT_EQ(r[i], 0) << i;
  for (std::size_t i : {1063u, 1069u, 1070u, 1071u}) EXPECT_EQ(r[i], 0xA5) << i;
  EXPECT_EQ(static_cast<extconfig*>(copy)->ExtConfigSignature, 0x04010430u);

  // Reset, validate and free must each accept a null record and do nothing.
  deps.ResetExtConfig(nullptr, model.get());
  deps.ValidateExtConfig(nullptr, model.get());
  deps.FreeExtConfig(nullptr);
  // The copy is a record of its own, so both are freed, each through the module's callback.
  deps.FreeExtConfig(copy);
  deps.FreeExtConfig(fresh);
}

}  // namespace
