// The TRV printer model and job-configuration record, on small model files.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "extconfig.h"
#include "extmodel.h"

namespace {

// An extmodel on a model file's text; the [Printer] section is added here.
std::unique_ptr<extmodel> Model(const std::string& body, const std::string& stocks = "") {
  PrinterInfo info;
  OString error;
  // The body follows the [Printer] keys directly, so it has to open with a section header of its
  // own, or its keys would be read as part of [Printer].
  const std::string text = "[Printer]\nFamily=TRV\nStocks=" + stocks + "\n" + body;
  EXPECT_TRUE(PrinterInfo::LoadFromText(text, info, &error)) << error;
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  return model;
}

// A null argument leaves its key out of the file altogether, which is how the tests build a model
// without a default or without limits. Plain numbers are microns: "100" becomes 0.1 mm in the
// record.
std::string Pitch(const char* min, const char* max, const char* def) {
  std::string s = "[Model]\n";
  if (min) s += std::string("~PrintHeadStrokePitch.Minimum=") + min + "\n";
  if (max) s += std::string("~PrintHeadStrokePitch.Maximum=") + max + "\n";
  if (def) s += std::string("~PrintHeadStrokePitch.Default=") + def + "\n";
  return s;
}

struct ConfigDeleter {
  // Records go back through FreeExtConfig, the counterpart of CreateExtConfig, and not through a
  // plain delete.
  void operator()(prtconfig* c) const { FreeExtConfig(c); }
};
using Config = std::unique_ptr<prtconfig, ConfigDeleter>;
// The unchecked downcast holds because the records in these tests come from CreateExtConfig.
extconfig& Ext(const Config& c) { return *static_cast<extconfig*>(c.get()); }

// Gives the distance in bytes from the start of the record to a member, measured on a live object.
std::ptrdiff_t Offset(const extconfig& c, const void* member) {
  return static_cast<const std::uint8_t*>(member) - reinterpret_cast<const std::uint8_t*>(&c);
}

TEST(TrvConfig, RecordLayoutAndSize) {
  Config c(CreateExtConfig(nullptr, nullptr));
  const extconfig& e = Ext(c);
  // The two sizes differ on purpose: the C++ type takes 1088 bytes while the framework's record is
  // 1096, so code that copies or clears a record must use GetExtConfigSize and not sizeof.
  EXPECT_EQ(sizeof(extconfig), 1088u);
  EXPECT_EQ(GetExtConfigSize(), 1096u);
  EXPECT_EQ(Offset(e, &e.ExtConfigSignature), 1024);
  EXPECT_EQ(Offset(e, &e.ScalingMillimetersPerStroke), 1064);
  EXPECT_EQ(Offset(e, &e.UseDefaultScaling), 1072);
  // The print module test writes to this offset directly, so moving the member breaks that test as
  // well.
  EXPECT_EQ(Offset(e, &e.DownloadOption), 1076);
  EXPECT_EQ(Offset(e, &e.Flags), 1080);
}

TEST(TrvConfig, NewRecordIsResetAndZeroFilled) {
  auto model = Model(Pitch("100", "300", nullptr));
  Config c(CreateExtConfig(model.get(), nullptr));
  const extconfig& e = Ext(c);
  EXPECT_EQ(e.ExtConfigSignature, 0x04010440u);
  EXPECT_EQ(e.Flags, 0u);
  EXPECT_EQ(e.UseDefaultScaling, 1);
  // Without a default the pitch is the middle of the limits: (100 + 300) / 2 = 200 microns, or 0.2
  // mm.
  EXPECT_DOUBLE_EQ(e.ScalingMillimetersPerStroke, 0.2);
  // Nothing resets DownloadOption: the record starts zero-filled, all the framework's 1096 bytes.
  EXPECT_EQ(e.DownloadOption, 0);
  const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(c.get());
  // Flags starts at 1080 and takes four bytes, so 1084 is the first byte after the last member.
  // The loop covers the end of the struct and the eight bytes beyond its sizeof.
  for (std::size_t i = 1084; i < GetExtConfigSize(); ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(TrvConfig, CopyIsByteForByteAndIsNotReset) {
  auto model = Model(Pitch("100", "300", nullptr));
  Config from(CreateExtConfig(model.get(), nullptr));
  Ext(from).DownloadOption = 1;
  Ext(from).Flags = extconfig::kFlagBatchCountReset;
  Ext(from).ScalingMillimetersPerStroke = 7.5;  // out of range: a copy does not validate
  // A mark in the base part shows that the copy takes in the framework's own bytes and not just
  // the TRV members.
  Ext(from).BaseData[3] = 0x5A;
  // With a source record given, the model's defaults are not applied: the 7.5 and the set flag
  // would not survive a reset or a validation against this model.
  Config copy(CreateExtConfig(model.get(), from.get()));
  EXPECT_EQ(std::memcmp(copy.get(), from.get(), GetExtConfigSize()), 0);
}

TEST(TrvConfig, NullRecordsAreIgnored) {
  // There is nothing to compare afterwards: the test passes if all three calls return.
  FreeExtConfig(nullptr);
  ResetExtConfig(nullptr, nullptr);
  ValidateExtConfig(nullptr, nullptr);
}

TEST(TrvConfig, CallbackTableInFrameworkOrder) {
  PrtConfigDependencies deps;
  FillTrvConfigDependencies(deps);
  EXPECT_EQ(deps.CreateExtConfig, &CreateExtConfig);
  EXPECT_EQ(deps.FreeExtConfig, &FreeExtConfig);
  EXPECT_EQ(deps.ResetExtConfig, &ResetExtConfig);
  EXPECT_EQ(deps.ValidateExtConfig, &ValidateExtConfig);
  EXPECT_EQ(deps.GetExtConfigSize, &GetExtConfigSize);
}

// Stroke pitch: the default after reset and the clamping of validation.
TEST(TrvConfig, StrokePitchDefaultsAndLimits) {
  // The limits 100 and 300 are microns, while the record holds millimetres. A NaN compares false
  // with everything, so a clamp made only of "below minimum" and "above maximum" tests would let
  // it through; its row expects the lower limit. The infinities go to the limit on their side.
  struct Row {
    const char *min, *max, *def;
    double reset;           // value after Reset
    double given, validated;
  } rows[] = {
      {"100", "300", nullptr, 0.2, 0.05, 0.1},    // no default: the middle of the limits
      {"100", "300", "250", 0.25, 0.5, 0.3},      // a default given in microns
      {"100", "300", "0.25 mm", 0.25, 0.2, 0.2},  // in range: kept
      {"100", "300", "250", 0.25, 0.1, 0.1},      // the limits themselves are in range
      {"100", "300", "250", 0.25, 0.3, 0.3},
      {nullptr, nullptr, nullptr, 0.0, 0.25, 0.0},  // a model without limits clamps to 0
      {"100", "300", "250", 0.25, std::nan(""), 0.1},  // a record holding NaN is brought into range
      {"100", "300", "250", 0.25, -HUGE_VAL, 0.1},
      {"100", "300", "250", 0.25, HUGE_VAL, 0.3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.min ? r.min : "-") + "/" + (r.max ? r.max : "-") + "/" + (r.def ? r.def : "-") +
                 " given " + std::to_string(r.given));
    auto model = Model(Pitch(r.min, r.max, r.def));
    // Each row gets a new record, so the reset value can be checked before the given one
    // overwrites it and is validated.
    Config c(CreateExtConfig(model.get(), nullptr));
    EXPECT_DOUBLE_EQ(Ext(c).ScalingMillimetersPerStroke, r.reset);
    Ext(c).ScalingMillimetersPerStroke = r.given;
    ValidateExtConfig(c.get(), model.get());
    EXPECT_DOUBLE_EQ(Ext(c).ScalingMillimetersPerStroke, r.validated);
  }
}

TEST(TrvConfig, ValidationKeepsOnlyKnownDownloadOptions) {
  auto model = Model(Pitch("100", "300", nullptr));
  // Only 0 and 1 survive. Anything else, negative numbers included, falls back to 0 and not to the
  // nearest known option.
  const struct { std::int32_t given, validated; } rows[] = {{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}};
  for (const auto& r : rows) {
    Config c(CreateExtConfig(model.get(), nullptr));
    Ext(c).DownloadOption = r.given;
    Ext(c).Flags = extconfig::kFlagBatchCountReset;
    ValidateExtConfig(c.get(), model.get());
    EXPECT_EQ(Ext(c).DownloadOption, r.validated) << "given " << r.given;
    EXPECT_EQ(Ext(c).Flags, extconfig::kFlagBatchCountReset);  // validation leaves the flags alone
    // A reset restores the defaults but not DownloadOption.
    ResetExtConfig(c.get(), model.get());
    EXPECT_EQ(Ext(c).Flags, 0u);
    EXPECT_EQ(Ext(c).DownloadOption, r.validated);
  }
}

// Three sections for three situations: Full sets every property, Bare has nothing but a raster
// name, and NoRaster has other properties but lacks that name.
const char* kStocks =
    "[~Stock:Full]\nForm.ID=300\nForm.X=100000\nForm.Y=4064\nForm.X1=1\nForm.X2=2\nForm.Y1=3\nForm.Y2=4\n"
    "Resolution.X=200\nResolution.Y=180\nResolution.RasterName=1L32HQ0845\nDots.Y=32\n"
    "[~Stock:Bare]\nResolution.RasterName=1L16HQ0845\n"
    "[~Stock:NoRaster]\nForm.X=100000\nResolution.X=200\nDots.Y=32\n";

TEST(TrvModel, StockFromModelProperties) {
  auto model = Model(kStocks);
  // The model hands over a raw pointer that the caller owns, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<Stock> full(model->CreatePrinterSpecificStock("Full"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->GetName(), "Full");
  EXPECT_EQ(full->GetStockType(), 4);
  const SFORM& f = full->GetForm();
  EXPECT_EQ(f.X, 100000u);
  EXPECT_EQ(f.Y, 4064u);
  EXPECT_EQ(f.X1, 1u);
  EXPECT_EQ(f.X2, 2u);
  EXPECT_EQ(f.Y1, 3u);
  EXPECT_EQ(f.Y2, 4u);
  EXPECT_EQ(f.Reserved, 0);
  EXPECT_EQ(f.FormID, 300);
  EXPECT_EQ(full->GetXResolution(), 200);
  EXPECT_EQ(full->GetYResolution(), 180);
  EXPECT_EQ(full->GetRasterName(), "1L32HQ0845");
  EXPECT_EQ(full->GetDotsY(), 32);

  std::unique_ptr<Stock> bare(model->CreatePrinterSpecificStock("Bare"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->GetFormID(), 256);  // the default form id
  EXPECT_EQ(bare->GetForm().X, 0u);
  EXPECT_EQ(bare->GetDotsY(), 0);

  // The raster name is what makes a section a stock. A section without one gives null just as a
  // section that does not exist, so callers have to check the result.
  EXPECT_EQ(model->CreatePrinterSpecificStock("NoRaster"), nullptr);
  EXPECT_EQ(model->CreatePrinterSpecificStock("Absent"), nullptr);
}

TEST(TrvModel, ValidateStocksBringsGivenStocksInLine) {
  auto model = Model(kStocks, "Full,NoRaster");
  EXPECT_TRUE(model->CanValidateStocks());

  // A stock fresh from the model agrees with it in every property, so this is the case that must
  // answer true.
  auto same = std::shared_ptr<Stock>(model->CreatePrinterSpecificStock("Full"));
  std::vector<std::shared_ptr<Stock>> stocks{same};
  EXPECT_TRUE(model->ValidateStocks(stocks));

  // Each checked property on its own makes the answer false and is copied from the model.
  using Change = void (*)(Stock&);
  // Each entry spoils exactly one property. Of the form's sizes only Y is used here, because X is
  // not compared, as the end of the test shows.
  const Change changes[] = {
      [](Stock& s) { s.SetFormID(1); },
      [](Stock& s) { s.SetRasterName("2K16"); },
      [](Stock& s) { s.SetXResolution(1); },
      [](Stock& s) { s.SetYResolution(1); },
      [](Stock& s) { s.SetDotsY(1); },
      [](Stock& s) { SFORM f = s.GetForm(); f.Y = 1; s.SetFormW(f); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // A new stock for every change, so a false answer can come from that change alone.
    auto s = std::shared_ptr<Stock>(model->CreatePrinterSpecificStock("Full"));
    changes[i](*s);
    // The list shares ownership of s, so the corrections made through the list are visible in s
    // below.
    std::vector<std::shared_ptr<Stock>> list{s};
    EXPECT_FALSE(model->ValidateStocks(list)) << "change " << i;
    EXPECT_EQ(s->GetFormID(), 300);
    EXPECT_EQ(s->GetRasterName(), "1L32HQ0845");
    EXPECT_EQ(s->GetXResolution(), 200);
    EXPECT_EQ(s->GetYResolution(), 180);
    EXPECT_EQ(s->GetDotsY(), 32);
    EXPECT_EQ(s->GetForm().Y, 4064u);
  }

  // Other form values are not compared, and stocks the model does not know are left alone.
  auto x = std::shared_ptr<Stock>(model->CreatePrinterSpecificStock("Full"));
  SFORM f = x->GetForm();
  // The model says 100000, but a differing X neither makes the answer false nor gets corrected.
  f.X = 5;
  x->SetFormW(f);
  auto other = std::make_shared<Stock>();
  // NoRaster is named in the model's stock list, but without a raster name it cannot be built. Its
  // 99 therefore stays, although the section says Dots.Y=32.
  other->SetName("NoRaster");
  other->SetDotsY(99);
  std::vector<std::shared_ptr<Stock>> list{x, other};
  EXPECT_TRUE(model->ValidateStocks(list));
  EXPECT_EQ(x->GetForm().X, 5u);
  EXPECT_EQ(other->GetDotsY(), 99);
}

TEST(TrvModel, StockFontsFitTheRaster) {
  // The second item of FontSelect is the height, checked against the 32 dots of Full. 7 and 16
  // fit, C has too few items, 34 is too tall, the second 16 is offered as well, and 32 fits
  // exactly. The tallest font offered, ThirtyTwo, becomes the default face.
  const std::string fonts =
      "[Font:A]\nFaceName=Seven\nFontSelect=A,7,1\n"
      "[Font:B]\nFaceName=Sixteen\nFontSelect=B,16,1\n"
      "[Font:C]\nFaceName=TwoItems\nFontSelect=C,5\n"       // never offered
      "[Font:D]\nFaceName=Tall\nFontSelect=D,34,1\n"         // taller than the raster
      "[Font:E]\nFaceName=AlsoSixteen\nFontSelect=E,16,2\n"  // not taller than the best
      "[Font:F]\nFaceName=ThirtyTwo\nFontSelect=F,32,1\n";
  auto model = Model(std::string(kStocks) + fonts);

  std::vector<PrinterModelFont> list;
  // The face starts with a recognizable text, so the test can tell a value that was written from
  // one left alone.
  OString face = "unchanged";
  EXPECT_TRUE(model->GetStockSpecificFonts("Full", list, face));
  std::vector<std::string> names;
  for (const auto& f : list) names.push_back(f.GetFaceName().Narrow());
  EXPECT_EQ(names, (std::vector<std::string>{"Seven", "Sixteen", "AlsoSixteen", "ThirtyTwo"}));
  EXPECT_EQ(face, "ThirtyTwo");

  // A stock without a vertical dot count fits no font; one without a raster name is no stock.
  list.assign(1, PrinterModelFont());
  face = "unchanged";
  // The list went in with one entry, so finding it empty shows that a failed call clears it. The
  // face, by contrast, keeps its old value.
  EXPECT_FALSE(model->GetStockSpecificFonts("Bare", list, face));
  EXPECT_TRUE(list.empty());
  list.assign(1, PrinterModelFont());
  EXPECT_FALSE(model->GetStockSpecificFonts("NoRaster", list, face));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(face, "unchanged");
}

TEST(TrvModel, ClockAndDitherCapabilities) {
  auto model = Model("");
  PrinterClockCapabilities caps;
  // A fill pattern instead of zeros makes stray writes visible. The expected record is copied
  // after the fill, so padding and untouched members hold the same 0xAB in both.
  std::memset(static_cast<void*>(&caps), 0xAB, sizeof caps);
  PrinterClockCapabilities expected = caps;
  expected.ClockKinds = 15;
  expected.DateElements = 0x022602EAu;
  expected.TimeElements = 0x0001011Au;
  expected.OffsetOptions = 0x0077;
  PrinterClockCapabilitiesHolder holder{&caps};
  model->GetPrinterClockCapabilities(holder);
  EXPECT_EQ(std::memcmp(&caps, &expected, sizeof caps), 0) << "only the four TRV values are written";
  // Fixes the position of OffsetOptions: the low byte of 0x0077 comes first in little-endian order
  // and must be at byte 20. The comparison above would not notice a moved member, since both
  // records would move together.
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&caps)[20], 0x77);

  PrinterClockCapabilitiesHolder none;
  model->GetPrinterClockCapabilities(none);  // no record: nothing to fill

  // Starting from 9 shows that the two zeros are really written and not just left over.
  DitherCapabilities dither{9, 9, 9};
  model->GetDitherCapabilities(dither);
  EXPECT_EQ(dither.Method, 0u);
  EXPECT_EQ(dither.Supported, 1);
  EXPECT_EQ(dither.Options, 0u);

  // A zeroed time is no real date, yet it still gives the text. Only the null pointer gives an
  // empty string.
  SYSTEMTIME t{};
  EXPECT_EQ(model->GetPrinterClockSetCommand(&t), "Not null");
  EXPECT_TRUE(model->GetPrinterClockSetCommand(nullptr).IsEmpty());
}

TEST(TrvModel, FactoryMakesAModelThatDeletesItself) {
  auto* model = static_cast<PrinterModel*>(CreateExtModel());
  ASSERT_NE(dynamic_cast<extmodel*>(model), nullptr);
  // The model frees itself here, so the pointer must not be used afterwards, and holding it in a
  // unique_ptr would delete it twice.
  model->DeleteThis();
}

}  // namespace
