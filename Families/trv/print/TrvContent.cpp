/*
 * Turns the label's contents and their transform parameters into tinyxml2 elements. Static and
 * trigger contents build on the field container and keep their id as an attribute there, while
 * transform and non-queried contents write their element by hand. Contents do not point at each
 * other: a transform lists the ids of its inputs, and the text of an id has to be the same
 * wherever it appears. Child order in the output is the order of the insert calls in the Serialize
 * methods.
 */
#include "TrvContent.h"

#include <tinyxml2.h>

namespace {

// The document allocates the element and keeps ownership, so callers must not delete it. tinyxml2
// copies the name, which is why the temporary UTF-8 string may end with this statement.
tinyxml2::XMLElement* NewElement(tinyxml2::XMLDocument* document, const OString& name) {
  return document->NewElement(name.ToUtf8().c_str());
}

// parent > name > text, appended as the parent's last child; returns the new element.
tinyxml2::XMLElement* AppendText(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* parent, const OString& name,
                                 const OString& text) {
  tinyxml2::XMLElement* child = TrvSerializeTextElement(document, name, text);
  parent->InsertEndChild(child);
  return child;
}

}  // namespace

// The wrapper type selects the padded id form instead of plain integer text, so id 7 becomes
// "00000007". Use this for both the "id" attribute and references to it, or the two will not
// match.
OString TrvContentIdText(std::uint32_t id) { return TrvValueText(ContentIdNumber(id)); }

// ---- values --------------------------------------------------------------------------------

tinyxml2::XMLElement* TrvOValueBinary::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = document->NewElement(elementName_);
  // The members belong one level deeper than in the other value classes, so they are serialized
  // into "binary" and not directly into the value element.
  tinyxml2::XMLElement* binary = NewElement(document, "binary");
  element->InsertEndChild(binary);
  SerializeMembers(binary, document);
  return element;
}

// ---- parameters ----------------------------------------------------------------------------

tinyxml2::XMLElement* TrvParameter::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = NewElement(document, "parameter");
  AppendText(document, element, "parameterName", name_);
  tinyxml2::XMLElement* value = NewElement(document, "value");
  element->InsertEndChild(value);
  // The data type serves as the element name around the text. A name parameter with "Clock 0"
  // gives parameterName "Name" and then value > string > "Clock 0".
  AppendText(document, value, dataType_, valueText_);
  return element;
}

// The type word given in these generic makers ends up as an element name in the output, so its
// spelling is part of the format.
TrvParameterHandle MakeStringParameter(const OString& name, const OString& text) {
  return std::make_shared<TrvParameter>(name, "string", text);
}

TrvParameterHandle MakeBoolParameter(const OString& name, bool value) {
  // The C++ type of the value picks the TrvValueText overload, so the text is formed as a boolean
  // here and as a number in the integer maker.
  return std::make_shared<TrvParameter>(name, "bool", TrvValueText(value));
}

TrvParameterHandle MakeIntegerParameter(const OString& name, int value) {
  return std::make_shared<TrvParameter>(name, "integer", TrvValueText(value));
}

TrvParameterHandle MakeNameParameter(const OString& text) { return MakeStringParameter("Name", text); }
TrvParameterHandle MakeUserFriendlyNameParameter(const OString& text) {
  return MakeStringParameter("User-friendly name", text);
}
TrvParameterHandle MakeLeadingZeroParameter(bool value) { return MakeBoolParameter("LeadingZero", value); }
TrvParameterHandle MakeIncrementParameter(int value) { return MakeIntegerParameter("Increment", value); }
// Makers without an argument fix the value as well as the name; a caller that needs another value
// has to use the generic maker.
TrvParameterHandle MakeAlphaControlStringParameter() { return MakeStringParameter("AlphaControlString", "A-Z"); }
TrvParameterHandle MakeRepeatParameter(int value) { return MakeIntegerParameter("Repeat", value); }
TrvParameterHandle MakeLanguageParameter() { return MakeStringParameter("Language", "English"); }
TrvParameterHandle MakeOperationParameter() { return MakeStringParameter("operation", "or"); }
TrvParameterHandle MakeEnabledDataRouteParameter(const OString& text) {
  return MakeStringParameter("EnabledDataRoute", text);
}
TrvParameterHandle MakeSeparatorParameter() { return MakeStringParameter("separator", ""); }
TrvParameterHandle MakeFormatStringParameter(const OString& text) { return MakeStringParameter("FormatString", text); }
TrvParameterHandle MakeUseDSTParameter(bool value) { return MakeBoolParameter("UseDST", value); }
TrvParameterHandle MakeDayNamesParameter(const OString& text) { return MakeStringParameter("DayNames", text); }
TrvParameterHandle MakeMonthNamesParameter(const OString& text) { return MakeStringParameter("MonthNames", text); }
// Built directly because its type is "duration", which none of the generic makers produce. For
// clocks the text comes from FormatTimeOffset.
TrvParameterHandle MakeTimeOffsetParameter(const OString& text) {
  return std::make_shared<TrvParameter>("TimeOffset", "duration", text);
}
TrvParameterHandle MakeCodeTypeParameter(int value) { return MakeIntegerParameter("CodeType", value); }
TrvParameterHandle MakeHRCEnabledParameter(bool value) { return MakeBoolParameter("HRCEnabled", value); }
TrvParameterHandle MakeEnableEscSeqParameter(bool value) { return MakeBoolParameter("EnableEscSeq", value); }
TrvParameterHandle MakeCheckDigitMethodParameter(int value) { return MakeIntegerParameter("CheckDigitMethod", value); }
TrvParameterHandle MakeRatioParameter(const OString& text) { return MakeStringParameter("Ratio", text); }
TrvParameterHandle MakeECCLevelParameter(int value) { return MakeIntegerParameter("ECCLevel", value); }
TrvParameterHandle Make2DSizeParameter(int value) { return MakeIntegerParameter("2DSize", value); }
TrvParameterHandle MakeQuietZoneLeftParameter(int value) { return MakeIntegerParameter("QuietZoneLeft", value); }
TrvParameterHandle MakeQuietZoneRightParameter(int value) { return MakeIntegerParameter("QuietZoneRight", value); }
TrvParameterHandle MakeQuietZoneTopParameter(int value) { return MakeIntegerParameter("QuietZoneTop", value); }
TrvParameterHandle MakeQuietZoneBottomParameter(int value) { return MakeIntegerParameter("QuietZoneBottom", value); }

// ---- contents ------------------------------------------------------------------------------

void TrvOStaticContent::SetContentId(std::uint32_t id) {
  // The number and the attribute are set together. References are made from the number while the
  // element shows the attribute, so changing one alone would break the link between them.
  contentId_ = id;
  SetAttribute("id", TrvContentIdText(id));
}

tinyxml2::XMLElement* TrvOStaticContent::Serialize(tinyxml2::XMLDocument* document) {
  // The base builds the element first, and the value is then added after whatever the base has
  // written.
  tinyxml2::XMLElement* element = TrvFieldContainer::Serialize(document);
  // The builders always set a value; an element without one is written without it.
  if (value_) {
    if (tinyxml2::XMLElement* value = value_->Serialize(document)) element->InsertEndChild(value);
  }
  return element;
}

tinyxml2::XMLElement* TrvOTransformContent::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = NewElement(document, "transformContent");
  // The id was fixed at construction and is written directly, without a stored attribute to keep
  // in step.
  element->SetAttribute("id", TrvContentIdText(contentId_).ToUtf8().c_str());
  AppendText(document, element, "transformFunction", functionName_);
  for (const TrvParameterHandle& parameter : parameters_) {
    // Empty handles are skipped, so a null entry in the list leaves no trace in the output.
    if (!parameter) continue;
    if (tinyxml2::XMLElement* child = parameter->Serialize(document)) element->InsertEndChild(child);
  }
  // Holds, for instance, the persistent data of a counter; it is placed between the parameters and
  // the inputs.
  if (attached_) {
    if (tinyxml2::XMLElement* child = attached_->Serialize(document)) element->InsertEndChild(child);
  }
  // Inputs are written in the order they were added, and an id added twice appears twice. In an
  // offset clock, "FormatTime" lists the id of "OffsetTime", which in turn lists the id of the
  // time source.
  for (std::uint32_t input : inputs_) AppendText(document, element, "input", TrvContentIdText(input));
  return element;
}

tinyxml2::XMLElement* TrvONonQueriedContent::Serialize(tinyxml2::XMLDocument* document) {
  tinyxml2::XMLElement* element = NewElement(document, "nonQueriedContent");
  element->SetAttribute("id", TrvContentIdText(contentId_).ToUtf8().c_str());
  tinyxml2::XMLElement* source = NewElement(document, "dataSource");
  source->SetAttribute("name", dataSource_.ToUtf8().c_str());
  element->InsertEndChild(source);
  tinyxml2::XMLElement* format = NewElement(document, "dataFormat");
  // Inserting only links the nodes, so elements can still receive children after they have been
  // attached to their parent.
  source->InsertEndChild(format);
  // The value is read at this point, so a text set with SetValueText after construction is the one
  // written. The clock source relies on this: it is made first and given its time afterwards.
  AppendText(document, format, dataType_, valueText_);
  // Absence is marked by the highest 32-bit value and not by 0, so a trigger with id 0 is still
  // written.
  if (updateTrigger_ != TRV_NO_CONTENT_ID)
    AppendText(document, element, "updateTrigger", TrvContentIdText(updateTrigger_));
  return element;
}

// Sets number and attribute together, as for static contents. There is no Serialize of its own
// here: the inherited one writes the element.
void TrvOTriggerContent::SetContentId(std::uint32_t id) {
  contentId_ = id;
  SetAttribute("id", TrvContentIdText(id));
}
