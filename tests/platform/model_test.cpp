/*
 * Reads a printer model from INI text and checks what is built on it. PrinterInfo parses the text
 * and reports a reason on failure; a PrinterModel is then made from that info, either through
 * DriverFactory or directly, and answers property look-ups. Stock and font lists are filled from
 * the model's sections. The factory test registers its creator under a key and removes it again at
 * the end.
 */
#include <gtest/gtest.h>

#include "korvane/driver_core/DriverFactory.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Stock.h"

#include "SectionStockModel.h"

namespace {
// Some entries are there to fail: "Large" is listed but has no section, ~Weird is not numeric, and
// ~Huge is 2^32 + 1. ~Lowest is the smallest 32-bit int and must still be accepted.
const char* kModelFile = R"(; test model
[Printer]
Family = TST
Manufacturer = Acme Coding
Model = TST 100
XResolution = 300
YResolution = 200
Stocks = Small, Large
VelmoConnector = 1
CIJ = true

[Model]
~PrintHeadStrokePitch.Minimum = 100
~Weird = not a number
~Huge = 4294967297
~Lowest = -2147483648

[~Stock:Small]
Form.X = 25.4 mm
Form.Y = 12.7 mm
Resolution.X = 300
Resolution.Y = 200
Resolution.RasterName = 1L16HQ0254

[Font:F1]
FaceName = Face One
FontSelect = 1,16,1

[Font:F2]
FaceName = Face Two
FontSelect = 2,7
)";

// The factory passes objects on as void*, which drops the type. Casting to PrinterModel* first
// makes the address that of the base class, which is what a cast back to PrinterModel* needs.
void* CreateTestModel() { return static_cast<PrinterModel*>(new SectionStockModel()); }

// Uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
// value.
PrinterInfo LoadInfo() {
  PrinterInfo info;
  OString error;
  EXPECT_TRUE(PrinterInfo::LoadFromText(kModelFile, info, &error)) << error;
  return info;
}
}  // namespace

TEST(PrinterInfo, ReadsPrinterSection) {
  PrinterInfo info = LoadInfo();
  EXPECT_EQ(info.Family, OString("TST"));
  EXPECT_EQ(info.Manufacturer, OString("Acme Coding"));
  EXPECT_EQ(info.XResolution, 300);
  EXPECT_EQ(info.YResolution, 200);
  ASSERT_EQ(info.StockNames.GetSize(), 2);
  EXPECT_EQ(info.StockNames[1], OString("Large"));
  EXPECT_EQ(info.CurrentStock, OString("Small"));  // the first stock when none is named
  EXPECT_TRUE(info.VelmoConnector);
  EXPECT_TRUE(info.CIJ);
  // A flag the text does not mention reads as false.
  EXPECT_FALSE(info.Printerless);
}

TEST(PrinterInfo, RejectsBadFilesWithAReason) {
  // The low 32 bits of 4294967496 are 200, which would pass for a believable resolution, and those
  // of -9223372036854775808 are 0.
  struct Case { const char* text; const char* reason; } cases[] = {
      {"[Model]\nA=1\n", "no [Printer] section"},
      {"[Printer]\nModel=X\n", "[Printer] has no Family"},
      {"[Printer]\nFamily=T\nXResolution=abc\n", "[Printer] XResolution is not a number: abc"},
      // Numbers an int cannot hold are not taken by their low bits.
      {"[Printer]\nFamily=T\nXResolution=4294967496\n", "[Printer] XResolution is not a number: 4294967496"},
      {"[Printer]\nFamily=T\nYResolution=-9223372036854775808\n",
       "[Printer] YResolution is not a number: -9223372036854775808"},
      {"[Printer]\nFamily=T\nCIJ=maybe\n", "[Printer] CIJ is not a flag: maybe"},
      {"key=outside\n", "line 1: key outside a section"},
      {"[Printer\n", "line 1: malformed section header"},
  };
  for (const auto& c : cases) {
    // A new info and error for each case keep one case's message from satisfying the next.
    PrinterInfo info;
    OString error;
    EXPECT_FALSE(PrinterInfo::LoadFromText(c.text, info, &error)) << c.text;
    EXPECT_EQ(error, OString(c.reason)) << c.text;
  }
  OString error;
  PrinterInfo info;
  EXPECT_FALSE(PrinterInfo::LoadFromFile("/nonexistent/model.ini", info, &error));
  EXPECT_EQ(error, OString("cannot open /nonexistent/model.ini"));
}

TEST(PrinterModel, CreateUsesTheModuleKeyAndDestroyClearsThePointer) {
  PrinterInfo info = LoadInfo();
  EXPECT_EQ(PrinterModel::Create(info, 1), nullptr);  // nothing registered yet

  // The key joins "PRINT_", the family TST from the model text and the class name, so the Family
  // entry decides which creator is found.
  ASSERT_TRUE(DriverFactory::Register("PRINT_TST:PrinterModel", CreateTestModel));
  PrinterModel* model = PrinterModel::Create(info, 1);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(PrinterModel::Create(info, 0), nullptr);  // the configuration key is another one
  EXPECT_EQ(model->GetModuleType(), 1);
  EXPECT_EQ(model->GetManufacturerName(), OString("Acme Coding"));
  EXPECT_TRUE(model->IsVelmoConnectorDriver());
  EXPECT_EQ(model->GetXResolution(), 300);
  // Takes the address of the pointer so that it can set the caller's copy to null after destroying
  // the model.
  PrinterModel::Destroy(&model);
  EXPECT_EQ(model, nullptr);
  PrinterModel::Destroy(&model);  // a cleared pointer is left alone
  PrinterModel::Destroy(nullptr);
  // The registry outlives the test. A key left behind would break the "nothing registered yet"
  // check if the test ran again in the same process.
  DriverFactory::Unregister("PRINT_TST:PrinterModel");
}

TEST(PrinterModel, PropertiesAnswerTheDefaultWhenAbsentOrMalformed) {
  SectionStockModel model;
  model.InitializeFromInfo(LoadInfo(), 1);
  // Section and key names compare without regard to case.
  EXPECT_EQ(model.GetPropertyInt("model", "~printheadstrokepitch.minimum", -1), 100);
  EXPECT_EQ(model.GetPropertyInt("Model", "~Missing", -1), -1);
  EXPECT_EQ(model.GetPropertyInt("Model", "~Weird", 7), 7);
  // Cutting 4294967297 down to 32 bits would give 1; the default 7 shows that the value was
  // refused instead.
  EXPECT_EQ(model.GetPropertyInt("Model", "~Huge", 7), 7);
  // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
  // applied.
  EXPECT_EQ(model.GetPropertyInt("Model", "~Lowest", 7), -2147483647 - 1);
  EXPECT_EQ(model.GetPropertyInt("NoSuchSection", "x", 256), 256);
  EXPECT_EQ(model.GetPropertyString("Model", "~Weird", "d"), OString("not a number"));
  EXPECT_EQ(model.GetPropertyString("Model", "~Missing", "d"), OString("d"));
  EXPECT_TRUE(model.GetPropertyBool("Printer", "CIJ", false));
  // "not a number" is no flag either, so the default true comes back.
  EXPECT_TRUE(model.GetPropertyBool("Model", "~Weird", true));
  // A measurement written without a unit is taken as microns, unlike the stock sizes, which name
  // mm.
  EXPECT_EQ(model.GetPropertyMeasurement("Model", "~PrintHeadStrokePitch.Minimum", Measurement()).Microns(), 100);
  EXPECT_TRUE(model.GetPropertyMeasurement("Model", "~PrintHeadStrokePitch.Maximum", Measurement()).IsUndefined());
}

TEST(PrinterModel, StocksAndFontsComeFromTheModelFile) {
  SectionStockModel model;
  model.InitializeFromInfo(LoadInfo(), 1);
  StockList list(&model);
  ASSERT_EQ(list.GetValidStocks().size(), 1u);  // "Large" has no section, so no stock
  StockMetrics metrics(*list.GetValidStocks()[0]);
  EXPECT_EQ(metrics.GetStockName(), OString("Small"));
  EXPECT_EQ(metrics.GetRasterName(), OString("1L16HQ0254"));
  EXPECT_EQ(metrics.GetPageWidth(), 300);   // one inch at 300 dpi
  EXPECT_EQ(metrics.GetPageHeight(), 100);  // half an inch at 200 dpi

  PrinterModelFontList fonts;
  fonts.Initialize(&model);
  ASSERT_EQ(fonts.GetCount(), 2);
  // The part of the section name after "Font:" becomes the PFM name, and look-ups by it ignore
  // case.
  EXPECT_EQ(fonts.GetAt(0).GetPFMName(), OString("F1"));
  EXPECT_EQ(fonts.GetFontFromPFMName("f2").GetFontSelect(), OString("2,7"));
  // An unknown name yields a font with empty fields, so the caller can test the face name.
  EXPECT_TRUE(fonts.GetFontFromPFMName("F9").GetFaceName().IsEmpty());
}

TEST(PrinterInfo, ReadsWindowsLineEndsAndByteOrderMark) {
  PrinterInfo info;
  OString error;
  // The byte order mark must go before the first header is recognised, and the carriage returns
  // must not stay on the values, or Family would not equal "TRV".
  ASSERT_TRUE(PrinterInfo::LoadFromText("\xEF\xBB\xBF[Printer]\r\nFamily=TRV\r\nModel=Caf\xC3\xA9\r\n# note\r\n", info, &error))
      << error;
  EXPECT_EQ(info.Family, OString("TRV"));
  EXPECT_EQ(info.ModelName, OString(u"Caf\u00E9"));  // the file is UTF-8
}
