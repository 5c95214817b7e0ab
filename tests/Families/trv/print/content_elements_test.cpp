// The XML form of the content elements, values and parameters.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "TrvContent.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::MatchesGolden;

namespace {

// Serialises the elements side by side under one root, as the label document holds them.
std::string PrintAll(std::initializer_list<TrvElementBaseInterface*> elements) {
  // The document is created first because it owns every node below. A tinyxml2 node can only be
  // linked into the document that allocated it, and it is freed together with that document.
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* root = document.NewElement("contents");
  document.InsertEndChild(root);
  // Each element receives the document so that it can allocate its own nodes there. The order of
  // the list becomes the order in the output.
  for (TrvElementBaseInterface* e : elements) root->InsertEndChild(e->Serialize(&document));
  tinyxml2::XMLPrinter printer;
  document.Accept(&printer);
  // CStr points into the printer's own buffer, which ends with this function, so the text is
  // copied into the returned string.
  return printer.CStr();
}

}  // namespace

// All elements go into a single text compared with one golden file, so a change to one element's
// XML, or to the order of the list, fails the whole comparison.
TEST(TrvContentElements, EveryElementKindAsTheLabelWritesIt) {
  TrvElementContext context = nullptr;

  TrvOStaticContent text(context);
  text.SetContentId(1);
  // The value holds markup characters and quotes, so the golden text also covers how they are
  // escaped.
  text.SetValue(std::make_shared<TrvOValueString>(context, "LOT <7> & \"x\""));

  TrvOStaticContent flag(context);
  flag.SetContentId(12);
  flag.SetValue(std::make_shared<TrvOValueBool>(context, true));
  flag.SetContentId(123456789);  // the id is replaced, not added twice

  TrvOStaticContent image(context);
  image.SetContentId(3);
  auto binary = std::make_shared<TrvOValueBinary>(context);
  // The file name is a member of the concrete value type, so it is set through that pointer.
  binary->fileName = OString("label_gfx.bmp");
  image.SetValue(binary);

  // Two parameters, an attached persistent data and three inputs.
  TrvOTransformContent counter(context, 4);
  counter.SetFunctionName("Counter");
  counter.AddParameter(MakeLeadingZeroParameter(true));
  counter.AddParameter(MakeIncrementParameter(-3));
  auto persistent = std::make_shared<TrvOPersistentData>(context);
  persistent->reset = ContentIdNumber(5);
  counter.SetAttachedElement(persistent);
  counter.AddInput(2);
  counter.AddInput(9);
  // The largest 32-bit unsigned id: a signed conversion on the way to the text would show it as
  // -1. Ids are plain numbers here, since neither this one nor 9 belongs to an element in the
  // list.
  counter.AddInput(4294967295u);

  TrvONonQueriedContent source(context, 6, "current time", "dateTime", "");
  TrvONonQueriedContent reset(context, 7, "asynchreset1", "bool", "false");
  // Refers to the trigger content below by its id, 2, which is also the counter's first input.
  reset.SetUpdateTrigger(2);

  TrvOTriggerContent trigger(context);
  trigger.SetContentId(2);

  // Left as constructed, in contrast to the counter's persistent data with reset id 5, so the
  // golden text shows both forms.
  TrvOPersistentData defaults(context);

  EXPECT_TRUE(MatchesGolden(PrintAll({&text, &flag, &image, &counter, &source, &reset, &trigger, &defaults}),
                            "content_elements.xml"));
}

// Makers without an argument are checked for their fixed text, such as "A-Z" or "or"; the others
// for the conversion of their argument, so false gives "false" and -1 gives "-1".
TEST(TrvContentElements, ParameterMakersGiveNameTypeAndText) {
  struct Case {
    TrvParameterHandle parameter;
    const char* name;
    const char* type;
    const char* text;
  } cases[] = {
      {MakeStringParameter("UpperLimit", "999"), "UpperLimit", "string", "999"},
      {MakeNameParameter("Counter 1"), "Name", "string", "Counter 1"},
      {MakeUserFriendlyNameParameter("Counter 1"), "User-friendly name", "string", "Counter 1"},
      {MakeLeadingZeroParameter(false), "LeadingZero", "bool", "false"},
      {MakeIncrementParameter(-1), "Increment", "integer", "-1"},
      {MakeAlphaControlStringParameter(), "AlphaControlString", "string", "A-Z"},
      {MakeRepeatParameter(2), "Repeat", "integer", "2"},
      {MakeLanguageParameter(), "Language", "string", "English"},
      {MakeOperationParameter(), "operation", "string", "or"},
      {MakeEnabledDataRouteParameter("00000008"), "EnabledDataRoute", "string", "00000008"},
      {MakeSeparatorParameter(), "separator", "string", ""},
      {MakeFormatStringParameter("%CLK_DD%"), "FormatString", "string", "%CLK_DD%"},
      {MakeUseDSTParameter(false), "UseDST", "bool", "false"},
      {MakeDayNamesParameter("MON"), "DayNames", "string", "MON"},
      {MakeMonthNamesParameter("JAN"), "MonthNames", "string", "JAN"},
      {MakeTimeOffsetParameter("P0Y0M1DT0H0M0.000S"), "TimeOffset", "duration", "P0Y0M1DT0H0M0.000S"},
      {MakeCodeTypeParameter(71), "CodeType", "integer", "71"},
      {MakeHRCEnabledParameter(true), "HRCEnabled", "bool", "true"},
      {MakeEnableEscSeqParameter(true), "EnableEscSeq", "bool", "true"},
      {MakeCheckDigitMethodParameter(18), "CheckDigitMethod", "integer", "18"},
      {MakeRatioParameter("1:3:1:2"), "Ratio", "string", "1:3:1:2"},
      {MakeECCLevelParameter(2), "ECCLevel", "integer", "2"},
      {Make2DSizeParameter(0), "2DSize", "integer", "0"},
      {MakeQuietZoneLeftParameter(0), "QuietZoneLeft", "integer", "0"},
      {MakeQuietZoneRightParameter(0), "QuietZoneRight", "integer", "0"},
      {MakeQuietZoneTopParameter(0), "QuietZoneTop", "integer", "0"},
      {MakeQuietZoneBottomParameter(0), "QuietZoneBottom", "integer", "0"},
  };
  for (const Case& c : cases) {
    // A mismatch here prints both names by itself; the next two checks add the name to identify
    // the row.
    EXPECT_EQ(c.parameter->GetName(), OString(c.name));
    EXPECT_EQ(c.parameter->GetDataType(), OString(c.type)) << c.name;
    EXPECT_EQ(c.parameter->GetValueText(), OString(c.text)) << c.name;
  }
}
