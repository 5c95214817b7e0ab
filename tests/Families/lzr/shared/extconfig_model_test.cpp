// The LZR job-configuration record and callbacks, the model's clock and dither capabilities and
// the model property readers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "LzrModelKit.h"
#include "extconfig.h"

namespace {

using lzrkit::Model;
using lzrkit::PrinterSection;

TEST(LzrConfig, ResetCopySizeAndValidate) {
  // The -7 shows that the record's job selection default comes from the model file and that
  // negative numbers survive.
  auto model = Model(PrinterSection("") + "[Features]\n~JobSelect.Options.Defaults=-7\n");
  EXPECT_EQ(GetExtConfigSize(), 1104u);
  // With a null source the record is made with its reset values; with a source, as further down,
  // it is a copy.
  prtconfig* made = CreateExtConfig(model.get(), nullptr);
  auto* c = static_cast<extconfig*>(made);
  EXPECT_EQ(c->ExtConfigSignature, 0x04010448u);
  EXPECT_EQ(c->JobSelectOptionsDefault, -7);
  EXPECT_EQ(c->DownloadOption, 0);
  EXPECT_EQ(c->Byte1072, 0);  // zero-filled: no reset writes it
  EXPECT_EQ(c->ReservedFlag, 1);
  EXPECT_EQ(c->OptionFlags, 0u);
  EXPECT_EQ(c->TextParameterSets, EmptyNameParameterSetId());
  EXPECT_EQ(c->DrawingParameterSets, EmptyNameParameterSetId());
  // The last eight bytes are read raw, to show that the record's tail starts out as zeros.
  const std::uint8_t* bytes = made->Bytes();
  for (std::size_t i = 1096; i < 1104; ++i) EXPECT_EQ(bytes[i], 0) << i;

  // The values mix what validation must correct with what it must keep. DownloadOption 2 and
  // ReservedChoiceA 3 go back to 0, while ReservedChoiceB 2 and the made-up parameter set id stay.
  c->Byte1072 = 0x5A;
  c->DownloadOption = 2;
  c->ReservedChoiceA = 3;
  c->ReservedChoiceB = 2;
  c->TextParameterSets = 0xDEADBEEF;
  // This byte lies in the tail checked above, so the comparison below proves that a copy takes all
  // 1104 bytes and not only the named fields.
  made->Bytes()[1100] = 0x11;
  prtconfig* copy = CreateExtConfig(model.get(), made);
  EXPECT_EQ(std::memcmp(copy->Bytes(), made->Bytes(), 1104), 0);

  // Validation works on the copy in place. It does not replace an unknown set id, so later code
  // must cope with ids that match no loaded set.
  ValidateExtConfig(copy, model.get());
  auto* v = static_cast<extconfig*>(copy);
  EXPECT_EQ(v->DownloadOption, 0);
  EXPECT_EQ(v->ReservedChoiceA, 0);
  EXPECT_EQ(v->ReservedChoiceB, 2);
  EXPECT_EQ(v->TextParameterSets, 0xDEADBEEFu);

  // Reset brings the ids back to 0 but does not clear the whole record. Byte1072 is zero in a new
  // record only because the memory starts zero-filled.
  ResetExtConfig(copy, model.get());
  EXPECT_EQ(v->Byte1072, 0x5A);  // left as it was
  EXPECT_EQ(v->TextParameterSets, 0u);
  // Reset, validate and free must all accept a null record; these calls pass simply by returning.
  ResetExtConfig(nullptr, model.get());
  ValidateExtConfig(nullptr, model.get());
  // The copy is a record of its own, so both must be freed.
  FreeExtConfig(copy);
  FreeExtConfig(made);
  FreeExtConfig(nullptr);

  PrtConfigDependencies deps;
  FillLzrConfigDependencies(deps);
  // Compares the function addresses, so the table must hold these very callbacks and not others
  // that happen to give the same answers.
  EXPECT_EQ(deps.GetExtConfigSize, &GetExtConfigSize);
  EXPECT_EQ(deps.CreateExtConfig, &CreateExtConfig);
}

TEST(LzrModel, ClockCapabilities) {
  // Each row changes only what its keys name. AMPM=0 clears bit 0x10 of the time elements, turning
  // 0x0001011A into 0x0001010A. Weekday=1 swaps bit 0x00010000 of the date elements for
  // 0x00020000. The last row narrows the year and day offsets and leaves both masks alone.
  const struct {
    const char* features;
    std::uint32_t date, time;
    std::int32_t yearMin, yearMax, dayMax;
  } rows[] = {
      {"", 0x022522EA, 0x0001011A, 0, 9999, 9999},
      {"~RealTimeClock.TimeFormat.AMPM=0\n", 0x022522EA, 0x0001010A, 0, 9999, 9999},
      {"~RealTimeClock.TimeFormat.Weekday=1\n", 0x022622EA, 0x0001011A, 0, 9999, 9999},
      {"~RealTimeClock.YearOffset.Min=-2\n~RealTimeClock.YearOffset.Max=5\n~RealTimeClock.DayOffset.Max=31\n",
       0x022522EA, 0x0001011A, -2, 5, 31},
  };
  for (const auto& r : rows) {
    auto model = Model(PrinterSection("") + "[Features]\n" + r.features);
    PrinterClockCapabilities caps;
    // A marker value set before the call, to prove that the model leaves this field untouched.
    caps.Reserved0 = 0xAB;
    // The holder only points at the caller's record, so the results are read from caps afterwards.
    PrinterClockCapabilitiesHolder holder{&caps};
    model->GetPrinterClockCapabilities(holder);
    EXPECT_EQ(caps.Reserved0, 0xABu);
    EXPECT_EQ(caps.ClockKinds, 15u);
    EXPECT_EQ(caps.DateElements, r.date) << r.features;
    EXPECT_EQ(caps.TimeElements, r.time) << r.features;
    EXPECT_EQ(caps.OffsetOptions, 0x0037);
    EXPECT_EQ(caps.OffsetKinds, 7u);
    EXPECT_EQ(caps.YearOffsetMin, r.yearMin);
    EXPECT_EQ(caps.YearOffsetMax, r.yearMax);
    EXPECT_EQ(caps.MonthOffsetMin, 0);
    EXPECT_EQ(caps.MonthOffsetMax, 9999);
    EXPECT_EQ(caps.DayOffsetMax, r.dayMax);
  }
  PrinterClockCapabilitiesHolder none;
  Model(PrinterSection(""))->GetPrinterClockCapabilities(none);  // no record: nothing written
}

TEST(LzrModel, DitherCapabilities) {
  // Every field starts at 7, so one that the CIJ model failed to write would stand out.
  DitherCapabilities cij{7, 7, 7};
  Model(PrinterSection("") + "CIJ=1\n")->GetDitherCapabilities(cij);
  EXPECT_EQ(cij.Method, 0u);
  EXPECT_EQ(cij.Supported, 1);
  EXPECT_EQ(cij.Options, 0u);
  DitherCapabilities base{7, 7, 7}, expected{7, 7, 7};
  auto laser = Model(PrinterSection(""));
  laser->GetDitherCapabilities(base);
  // The qualified name skips the override and asks the base class directly. Without CIJ the laser
  // model must give the same answer, including any field the base leaves at 7.
  laser->PrinterModel::GetDitherCapabilities(expected);
  EXPECT_EQ(base.Method, expected.Method);
  EXPECT_EQ(base.Supported, expected.Supported);
  EXPECT_EQ(base.Options, expected.Options);
}

TEST(LzrModel, PropertyReadersKeysAndDefaults) {
  using Reader = std::function<int(const PrinterModel*)>;
  // The fallback is the answer expected both when the key is absent and when the model is null.
  const struct { const char* section; const char* key; Reader read; int fallback; } rows[] = {
      {"Features", "~LaserMarker.Waveform.default", GetLaserMarkerWaveformDefault, 0},
      {"Features", "~LaserMarker.LaserPower.default", GetLaserMarkerLaserPowerDefault, 90},
      {"Features", "~LaserMarker.JumpDelay.default", GetLaserMarkerJumpDelayDefault, 100},
      {"Features", "~LaserMarker.JumpSpeed.default", GetLaserMarkerJumpSpeedDefault, 7000},
      {"Features", "~LaserMarker.MarkDelay.default", GetLaserMarkerMarkDelayDefault, 100},
      {"Features", "~LaserMarker.MarkSpeed.default", GetLaserMarkerMarkSpeedDefault, 6000},
      {"Features", "~LaserMarker.MaxVector.default", GetLaserMarkerMaxVectorDefault, 250},
      {"Features", "~LaserMarker.OnDelay.default", GetLaserMarkerOnDelayDefault, 70},
      {"Features", "~LaserMarker.OffDelay.default", GetLaserMarkerOffDelayDefault, 110},
      {"Features", "~LaserMarker.PolygonDelay.default", GetLaserMarkerPolygonDelayDefault, 20},
      {"Features", "~LaserMarker.PassCount.default", GetLaserMarkerPassCountDefault, 0},
      {"Features", "~LaserMarker.PassLengthLimit.default", GetLaserMarkerPassLengthLimitDefault, 0},
      {"Drawing", "~Text.Proportional.SpacePct", GetTextProportionalSpacePct, 30},
      {"Features", "~LaserMarker.Period.default", GetLaserMarkerFrequencyDefault, 33333},
      {"Features", "~RealTimeClock.Dateformat.MMyy", [](const PrinterModel* m) { return int(GetRealTimeClockDateformatMMyy(m)); }, 1},
      {"Features", "~LaserMarker.LaserPower", [](const PrinterModel* m) { return int(GetLaserMarkerHasLaserPower(m)); }, 0},
      {"Features", "~LaserMarker.Waveform", [](const PrinterModel* m) { return int(GetLaserMarkerHasWaveform(m)); }, 0},
      {"Features", "~LaserMarker.Period", [](const PrinterModel* m) { return int(GetLaserMarkerHasPeriod(m)); }, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(r.read(Model(PrinterSection("")).get()), r.fallback);
    EXPECT_EQ(r.read(nullptr), r.fallback);
    // Goes by the fallback, not the reader's type, so integer keys with a fallback of 0, such as
    // ~LaserMarker.PassCount.default, land here too. The test for .default further down leaves
    // them out of the last comparison.
    const bool isBool = r.fallback == 0 || r.fallback == 1;
    const char* value = isBool ? (r.fallback ? "0" : "1") : "40";
    // The period key is the exception among the numbers, because its reader answers a frequency: a
    // period of 40 gives 1000000 / 40 = 25000.
    const int expected = isBool ? !r.fallback : (std::string(r.key) == "~LaserMarker.Period.default" ? 25000 : 40);
    // A bool reader also answers the opposite of its default; an int reader the value written.
    auto model = Model(PrinterSection("") + "[" + r.section + "]\n" + r.key + "=" + value + "\n");
    if (isBool && std::string(r.key).find(".default") != std::string::npos) continue;
    EXPECT_EQ(r.read(model.get()), expected);
  }
  EXPECT_EQ(GetLaserMarkerLaserType(Model(PrinterSection("")).get()).ToUtf8(), "CO2Generic");
  EXPECT_EQ(GetLaserMarkerLaserType(Model(PrinterSection("") + "[Features]\n~LaserMarker.LaserType=YAG\n").get()).ToUtf8(),
            "YAG");
}

}  // namespace
