// The field-content builder on a real device: static texts, counters with their companions,
// clocks, the shared contents of a job and the content-id numbering.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

#include "TrvClockContent.h"
#include "TrvDeviceKit.h"
#include "TrvFieldData.h"
#include "TrvObjectSingletons.h"
#include "extdev.h"
#include "korvane/driver_core/GuidUtility.h"
#include "korvane/testkit/Golden.h"
#include "korvane/testkit/ManualClock.h"

using korvane::testkit::MatchesGolden;

namespace {

// A device made through the module's entry points, reset for a job, with the recorder and the
// initializer installed the way the fields install them.
struct Bench {
  Bench() {
    clock.SetLocalTime(SYSTEMTIME{2026, 3, 6, 7, 9, 5, 0, 0});
    int n = 0;
    previousGuids = GuidUtility::SetSource([n]() mutable {
      return OString::Formatted("0000000%d-AAAA-4BBB-8CCC-DDDDDDDDDDDD", ++n);
    });
    device().InitJob();
    device().AttachStream();
  }
  ~Bench() { GuidUtility::SetSource(previousGuids); }
  extdev& device() { return printer.device(); }

  // Builds one field's contents as a field's output phase does.
  void Build(ExtFieldData& data) {
    BuildFieldContentWith(
        device(), data, [this](ContentIdNumber id) { recorded.push_back(id.value); },
        [this](const std::shared_ptr<TrvOOutputElement>& e) {
          e->xPosition = 101u;
          e->yPosition = 7u;
          outputs.push_back(e);
        });
  }

  // The contents in the order of addition, then the output elements the builder made.
  std::string Print() {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("label");
    document.InsertEndChild(root);
    for (const TrvElementHandle& content : device().GetContents()) root->InsertEndChild(content->Serialize(&document));
    for (const auto& output : outputs) root->InsertEndChild(output->Serialize(&document));
    tinyxml2::XMLPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
  }

  korvane::testkit::ManualClock clock;
  GuidUtility::Source previousGuids;
  trvdevice::ModuleDevice printer{trvdevice::ModelFromFile(trvdevice::ModelPath("trv-sample.ini"))};
  std::vector<std::uint32_t> recorded;
  std::vector<std::shared_ptr<TrvOOutputElement>> outputs;
};

void Fill(ExtFieldData& data, const FieldDataDescription& description) {
  data.Set(description);
  for (FieldSubString* sub : data.GetSubStrings()) sub->Init();
}

FieldDataDescription Counter(const char* fixed, FieldPartDescription counter) {
  FieldDataDescription description;
  if (*fixed) description.parts.push_back(FieldPartDescription::Text(fixed));
  description.parts.push_back(counter);
  return description;
}

// The text of a counter transform's parameter, or "(none)".
std::string Parameter(const TrvOTransformContent& counter, const char* name) {
  for (const auto& p : counter.GetParameters())
    if (p->GetName() == OString(name)) return p->GetValueText().Narrow();
  return "(none)";
}

std::vector<std::string> ParameterNames(const TrvOTransformContent& t) {
  std::vector<std::string> names;
  for (const auto& p : t.GetParameters()) names.push_back(p->GetName().Narrow());
  return names;
}

}  // namespace

TEST(TrvContentBuilder, PlainStaticText) {
  Bench b;
  ExtFieldData data;
  Fill(data, FieldDataDescription::PlainText("Best before"));
  b.Build(data);
  // The trigger first (the job's first content), then the text; no concatenator for one content.
  EXPECT_EQ(b.recorded, std::vector<std::uint32_t>{2});
  EXPECT_TRUE(MatchesGolden(b.Print(), "content_static_text.xml"));

  // Two plain parts are joined; the trigger is not added again.
  ExtFieldData two;
  FieldDataDescription description;
  description.parts = {FieldPartDescription::Text("A"), FieldPartDescription::Text("B")};
  Fill(two, description);
  b.Build(two);
  EXPECT_EQ(two.m_ContentIds, (std::vector<std::uint32_t>{3, 4}));
  ASSERT_EQ(b.recorded.size(), 2u);
  EXPECT_EQ(b.recorded[1], 5u);
  ASSERT_EQ(b.device().GetContents().size(), 5u);
  auto* join = dynamic_cast<TrvOTransformContent*>(b.device().GetContents()[4].get());
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->GetFunctionName(), OString("Concatenator"));
  EXPECT_EQ(join->GetInputs(), (std::vector<std::uint32_t>{3, 4}));

  // The "always join" flag makes a concatenator for a single content too.
  ExtFieldData single;
  FieldDataDescription joined = FieldDataDescription::PlainText("C");
  joined.flags = FIELD_FLAG_CONCATENATE;
  Fill(single, joined);
  b.Build(single);
  EXPECT_EQ(b.recorded.back(), 7u);
  EXPECT_EQ(b.device().GetContents().size(), 7u);
}

TEST(TrvContentBuilder, NumericCounterWithFixedTextAndItsCompanions) {
  Bench b;
  b.device().m_Copies = 3;  // Repeat 2
  ExtFieldData data;
  Fill(data, Counter("LOT ", FieldPartDescription::Counter("5", 1)));
  b.Build(data);
  // Counter 1, trigger 2, reset-all 3, fixed text 4, logic 5, reset 6, set route 7, enable route 8,
  // update 9, concatenator 10 (fixed text before the counter), false content 11.
  EXPECT_EQ(data.m_ContentIds, (std::vector<std::uint32_t>{4, 1}));
  EXPECT_EQ(b.recorded, std::vector<std::uint32_t>{10});
  EXPECT_TRUE(MatchesGolden(b.Print(), "content_counter_numeric.xml"));
}

TEST(TrvContentBuilder, NumericCounterWithLeadingZerosAndNegativeStep) {
  Bench b;
  ExtFieldData data;
  Fill(data, Counter("", FieldPartDescription::Counter("007", -2, SERIAL_ALPHABET_DECIMAL, true)));
  b.Build(data);
  // Without fixed text and without the join flag the counter is the field's content.
  EXPECT_EQ(b.recorded, std::vector<std::uint32_t>{1});
  EXPECT_TRUE(MatchesGolden(b.Print(), "content_counter_leading_zeros.xml"));
}

TEST(TrvContentBuilder, CounterWidthsAndLimits) {
  struct Case {
    const char* start;
    WORD alphabet;
    bool zeros;
    std::uint32_t copies;
    const char* format;
    const char* upper;
    const char* lower;
    const char* startValue;
    const char* repeat;
  } cases[] = {
      {"5", SERIAL_ALPHABET_DECIMAL, false, 1, "NNNNNNNN", "99999999", "00000001", "00000005", "0"},
      {"123456789", SERIAL_ALPHABET_DECIMAL, false, 0, "NNNNNNNNN", "999999999", "000000001", "123456789", "0"},
      {"007", SERIAL_ALPHABET_DECIMAL, true, 2, "NNN", "999", "001", "007", "1"},
      {"9", SERIAL_ALPHABET_DECIMAL, true, 1, "N", "9", "1", "9", "0"},
      {"C", SERIAL_ALPHABET_LETTERS, false, 1, "A", "Z", "A", "C", "0"},
      {"", SERIAL_ALPHABET_LETTERS, false, 1, "A", "Z", "A", "A", "0"},
      {"XY", SERIAL_ALPHABET_LETTERS, true, 4294967295u, "AA", "ZZ", "AA", "XY", "2147483647"},
  };
  for (const Case& c : cases) {
    Bench b;
    b.device().m_Copies = c.copies;
    ExtFieldData data;
    Fill(data, Counter("", FieldPartDescription::Counter(c.start, 1, c.alphabet, c.zeros)));
    b.Build(data);
    auto* counter = dynamic_cast<TrvOTransformContent*>(b.device().GetContents().at(2).get());
    ASSERT_NE(counter, nullptr) << c.start;
    EXPECT_EQ(Parameter(*counter, "FormatString"), c.format) << c.start;
    EXPECT_EQ(Parameter(*counter, "UpperLimit"), c.upper) << c.start;
    EXPECT_EQ(Parameter(*counter, "LowerLimit"), c.lower) << c.start;
    EXPECT_EQ(Parameter(*counter, "StartValue"), c.startValue) << c.start;
    EXPECT_EQ(Parameter(*counter, "Repeat"), c.repeat) << c.start;
    EXPECT_EQ(Parameter(*counter, "AlphaControlString"), c.alphabet == SERIAL_ALPHABET_LETTERS ? "A-Z" : "(none)");
    EXPECT_EQ(Parameter(*counter, "LeadingZero"),
              c.alphabet == SERIAL_ALPHABET_LETTERS ? "(none)" : (c.zeros ? "true" : "false"));
  }

  // A counter of another kind keeps its transform and companions, without format parameters.
  Bench b;
  ExtFieldData data;
  Fill(data, Counter("FIX", FieldPartDescription::Counter("1F", 1, SERIAL_ALPHABET_HEXADECIMAL)));
  b.Build(data);
  auto* counter = dynamic_cast<TrvOTransformContent*>(b.device().GetContents().at(2).get());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(ParameterNames(*counter), (std::vector<std::string>{"Name", "User-friendly name", "Repeat", "Language",
                                                                 "SetDataRoute", "EnabledDataRoute"}));
  EXPECT_EQ(b.recorded, std::vector<std::uint32_t>{1});  // no fixed text for this kind
  EXPECT_EQ(b.outputs.size(), 1u);
}

TEST(TrvContentBuilder, AlphabeticCountersShareTheJobsContents) {
  Bench b;
  ExtFieldData first;
  Fill(first, Counter("", FieldPartDescription::Counter("C", 3, SERIAL_ALPHABET_LETTERS)));
  b.Build(first);
  ExtFieldData second;
  FieldDataDescription joined = Counter("", FieldPartDescription::Counter("AB", -1, SERIAL_ALPHABET_LETTERS));
  joined.flags = FIELD_FLAG_CONCATENATE;
  Fill(second, joined);
  b.Build(second);
  // The second counter is Counter 2 with companions of its own; the trigger, the reset-all source
  // and the false content are written once, where they were first added.
  EXPECT_EQ(b.recorded, (std::vector<std::uint32_t>{1, 16}));
  EXPECT_TRUE(MatchesGolden(b.Print(), "content_counter_alphabetic.xml"));
}

TEST(TrvContentBuilder, ClocksWithoutAndWithOffset) {
  Bench b;
  FieldDataDescription description;
  description.parts.push_back(FieldPartDescription::Clock("%A %d %B"));
  description.parts.push_back(FieldPartDescription::Text(" "));
  FieldPartDescription shifted = FieldPartDescription::Clock("%H:%M");
  shifted.hours = -2;
  description.parts.push_back(shifted);
  ExtFieldData data;
  Fill(data, description);
  ForEachSubString(data, b.device(), 4);
  EXPECT_EQ(data.m_PrintedLength, 22u + 1u + 5u);
  b.Build(data);
  // Trigger 1; Clock 1: source 2, format 3; the space 4; Clock 2: source 5, format 6, offset 7;
  // the concatenator 8 joins the two formats and the space.
  EXPECT_EQ(data.m_ContentIds, (std::vector<std::uint32_t>{3, 4, 6}));
  EXPECT_EQ(b.recorded, std::vector<std::uint32_t>{8});
  EXPECT_EQ(b.device().GetNameCounters().clock, 3u);
  EXPECT_TRUE(MatchesGolden(b.Print(), "content_clocks.xml"));
}

TEST(TrvContentBuilder, SharedContentsAreMadeOnceAndAddedOnce) {
  Bench b;
  auto singletons = b.device().GetObjectSingletons();
  ASSERT_TRUE(singletons);
  auto f1 = singletons->GetBoolContent(false);
  auto f2 = singletons->GetBoolContent(false);
  EXPECT_EQ(f1, f2);
  EXPECT_EQ(f1->GetContentId(), 1u);
  auto t = singletons->GetBoolContent(true);
  EXPECT_EQ(t->GetContentId(), 2u);
  singletons->AddBoolContent(f1);
  singletons->AddBoolContent(f2);
  auto text = MakeStaticStringContent(b.device(), "x");
  singletons->AddBoolContent(text);  // not a bool value: ignored
  EXPECT_EQ(b.device().GetContents().size(), 1u);
  singletons->AddTrigger();
  singletons->AddTrigger();
  EXPECT_EQ(b.device().GetContents().size(), 2u);
  EXPECT_EQ(singletons->GetTrigger()->GetContentId(), 4u);

  // The content-id counter stops at its largest value.
  b.device().GetNameCounters().contentId = 0xFFFFFFFEu;
  EXPECT_EQ(TakeContentId(b.device()), 0xFFFFFFFEu);
  EXPECT_EQ(TakeContentId(b.device()), 0xFFFFFFFFu);
  EXPECT_EQ(TakeContentId(b.device()), 0xFFFFFFFFu);

  // A new job starts again at 00000001 with new singletons.
  b.device().InitJob();
  EXPECT_NE(b.device().GetObjectSingletons(), singletons);
  EXPECT_EQ(MakeTransformContent(b.device())->GetContentId(), 1u);
}

TEST(TrvContentBuilder, SubStringPhasesAndTheRolloverInitializer) {
  Bench b;
  FieldDataDescription description;
  description.parts = {FieldPartDescription::Text("AB"), FieldPartDescription::Clock("%d.%m.%Y"), FieldPartDescription::Text("")};
  ExtFieldData data;
  data.Set(description);
  ASSERT_EQ(data.GetSubStrings().GetSize(), 2);
  auto* sub = dynamic_cast<ExtFieldSubString*>(data.GetSubStrings()[0]);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->m_Owner, &data);
  EXPECT_FALSE(data.IsPCTData());
  EXPECT_TRUE(data.IsRTCData());

  // Phases 0 and 3 do nothing; -2 fills the print texts; 4 sums the printed length.
  ForEachSubString(data, b.device(), 0);
  ForEachSubString(data, b.device(), 3);
  EXPECT_EQ(data.m_PrintedLength, 0u);
  EXPECT_TRUE(b.device().GetContents().empty());
  ForEachSubString(data, b.device(), -2);
  EXPECT_EQ(data.GetPrintData(), OString("AB07.03.2026"));
  ForEachSubString(data, b.device(), 4);
  EXPECT_EQ(data.m_PrintedLength, 12u);
  ForEachSubString(data, b.device(), -1);
  EXPECT_EQ(data.m_ContentIds, (std::vector<std::uint32_t>{1, 3}));

  // The roll-over output needs the field's initializer.
  auto counter = MakeTransformContent(b.device());
  counter->SetCounterNumber(4);
  b.device().SetOutputElementInitializer(nullptr);
  EXPECT_THROW(MakeRolloverOutput(b.device(), counter), std::bad_function_call);

  EXPECT_EQ(PadLeft("7", 3, u'0'), OString("007"));
  EXPECT_EQ(PadLeft("1234", 3, u'0'), OString("1234"));
  EXPECT_EQ(PadLeft("", 2, u'A'), OString("AA"));
}
