/*
 * Turns one label field into contents on the device and reports the single content id that stands
 * for the whole field. A plain field makes a content for each sub-string, while a counter field
 * makes a counter transform with its routes, reset logic and roll-over output. Both paths collect
 * ids in the field's m_ContentIds, in print order, and then call BuildConcatenator, which joins
 * them if needed and passes the resulting id to the recorder. The recorder and the output
 * initializer are held by the device, so they must be set before the build starts.
 */
#include "TrvFieldData.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "TrvClockContent.h"
#include "TrvOLayout.h"
#include "TrvObjectSingletons.h"
#include "extdev.h"
#include "korvane/driver_core/GuidUtility.h"

// ---- ExtFieldData and ExtFieldSubString ------------------------------------------------------

ExtFieldData::~ExtFieldData() = default;
OString ExtFieldData::GetData() const { return NewGetData(); }
OString ExtFieldData::GetPrintData() const { return NewGetPrintData(); }
void ExtFieldData::ParseData() { NewParseData(); }
bool ExtFieldData::IsPCTData() const { return false; }
bool ExtFieldData::IsRTCData() const { return NewIsRTCData(); }

// Empty text adds no sub-string. Flags and step are copied at this moment, so later changes to the
// field do not reach sub-strings already added. The back pointer in m_Owner lets the measuring and
// building steps write their results to the field.
void ExtFieldData::AddSubString(OString text) {
  if (text.IsEmpty()) return;
  auto* sub = new ExtFieldSubString;
  sub->m_Flags |= m_Flags;
  sub->m_Step = m_Step;
  sub->m_Text = std::move(text);
  sub->m_Owner = this;
  m_SubStrings.Add(sub);
}

ExtFieldSubString::~ExtFieldSubString() = default;

// ---- sub-strings -----------------------------------------------------------------------------

namespace {

// Gives null for a sub-string of another type or one without an owner; callers then skip the
// bookkeeping on the field.
ExtFieldData* OwnerOf(FieldSubString& substring) {
  auto* ext = dynamic_cast<ExtFieldSubString*>(&substring);
  return ext ? ext->m_Owner : nullptr;
}

}  // namespace

// Only adds to the owner's m_PrintedLength, so a second pass counts the same text again unless the
// total is cleared in between. A clock counts with the length its printed form will have, not with
// the length of m_Text.
void MeasureSubString(FieldSubString& substring) {
  ExtFieldData* owner = OwnerOf(substring);
  if (!owner) return;
  if (substring.m_Flags & FIELD_FLAG_CLOCK) {
    if (const ClockData* clock = substring.GetClock()) owner->m_PrintedLength += ClockPrintedLength(*clock);
    return;
  }
  owner->m_PrintedLength += static_cast<std::uint32_t>(substring.m_Text.GetLength());
}

void BuildSubStringContent(FieldSubString& substring, extdev& device) {
  if (substring.m_Flags & FIELD_FLAG_CLOCK) {
    BuildClockContent(substring, device);
    return;
  }
  auto content = MakeStaticStringContent(device, substring.m_PrintText);
  device.AddContent(content);
  // The order of these ids is the order in which BuildConcatenator later joins the pieces, so
  // sub-strings must be built in print order.
  if (ExtFieldData* owner = OwnerOf(substring)) owner->m_ContentIds.push_back(content->GetContentId());
}

void ForEachSubString(ExtFieldData& data, extdev& device, int phase) {
  for (FieldSubString* substring : data.GetSubStrings()) {
    if (!substring) continue;
    // Any phase other than these three leaves the sub-strings untouched.
    switch (phase) {
      case -2: substring->Init(); break;
      case -1: BuildSubStringContent(*substring, device); break;
      case 4: MeasureSubString(*substring); break;
      default: break;
    }
  }
}

// ---- helpers ---------------------------------------------------------------------------------

OString PadLeft(const OString& text, std::uint32_t width, char16_t fill) {
  const std::uint32_t length = static_cast<std::uint32_t>(text.GetLength());
  // Longer text is returned whole, never cut, and the test also keeps the unsigned width - length
  // from wrapping. "7" with width 3 and fill '0' becomes "007".
  if (length >= width) return text;
  return OString(fill, static_cast<int>(width - length)) + text;
}

std::shared_ptr<TrvOOutputElement> MakeRolloverOutput(extdev& device,
                                                      const std::shared_ptr<TrvOTransformContent>& counter) {
  auto output = std::make_shared<TrvOOutputElement>(TrvContextOf(device), 0xFFFFFFFFu, 0xFFFFFFFFu);
  // The counter must already have its number, because the pin id is built from it: counter 3 gives
  // "outcounterrollover_3".
  if (counter) {
    output->printable = ContentIdNumber(counter->GetContentId());
    output->pinId = OString::Formatted("outcounterrollover_%u", counter->GetCounterNumber());
  }
  device.GetOutputElementInitializer()(output);  // std::bad_function_call when none is set
  return output;
}

// With ids {12} and no concatenate flag, the recorder gets 12 and the result is null, as there is
// nothing to join. With {12, 13} a new transform takes both as inputs in that order and the
// recorder gets the transform's own id. An empty list also gives a transform, one without inputs.
// The caller must add a non-null result to the device.
std::shared_ptr<TrvOTransformContent> BuildConcatenator(ExtFieldData& data, extdev& device,
                                                        TrvContentIdRecorder recorder) {
  std::shared_ptr<TrvOTransformContent> concatenator;
  if (data.m_ContentIds.size() == 1 && !(data.m_Flags & FIELD_FLAG_CONCATENATE)) {
    if (recorder) recorder(ContentIdNumber(data.m_ContentIds.front()));
  } else {
    concatenator = MakeTransformContent(device);
    concatenator->SetFunctionName("Concatenator");
    concatenator->AddParameter(MakeSeparatorParameter());
    if (recorder) recorder(ContentIdNumber(concatenator->GetContentId()));
    for (std::uint32_t id : data.m_ContentIds) concatenator->AddInput(id);
  }
  // Clears only this function's own copy; the recorder held by the device stays set.
  recorder = nullptr;
  return concatenator;
}

// ---- the field-content builder ---------------------------------------------------------------

namespace {

void BuildPlainContent(ExtFieldData& data, extdev& device) {
  // Without the singletons the trigger is left out, but the field's text is still built.
  if (auto singletons = device.GetObjectSingletons()) {
    singletons->GetTrigger();
    singletons->AddTrigger();
  }
  for (FieldSubString* substring : data.GetSubStrings())
    if (substring) BuildSubStringContent(*substring, device);
  // Must follow the loop, which fills m_ContentIds. A null result means the field's one content
  // already stands for it.
  if (auto concatenator = BuildConcatenator(data, device, device.GetContentIdRecorder()))
    device.AddContent(concatenator);
}

// Creates and links all the objects first and adds them to the device only at the end, so ids
// follow creation order while the content list follows the order of the AddContent calls. Without
// singletons nothing is built and the recorder is not called.
void BuildCounterContent(ExtFieldData& data, extdev& device) {
  auto singletons = device.GetObjectSingletons();
  if (!singletons) return;

  // 1. Start text and fixed text by the counter's kind.
  std::shared_ptr<SerializationParameters> serialization = data.GetSerializationParameters();
  // Kind -1 stands for missing serialization parameters. Start and fixed text then stay empty, and
  // the counter gets no format, limits, increment or start value.
  const int kind = serialization ? serialization->GetKind() : -1;
  OString start;
  OString fixed;
  if (kind == 0) {
    start = data.GetSerializablePart();
    fixed = data.GetNonSerializablePart();
  } else if (kind == 1) {
    start = data.GetPrintData();
  }

  // 2. The counter transform.
  auto counter = MakeTransformContent(device);
  counter->SetFunctionName("Counter");
  // The number comes from a device-wide count and goes into the label, the pin id and the data
  // source names, which keeps the counters of one device apart.
  const std::uint32_t number = device.GetNameCounters().counter++;
  counter->SetCounterNumber(number);
  const OString label = OString::Formatted("Counter %u", number);

  // 3. Its parameters.
  counter->AddParameter(MakeNameParameter(label));
  counter->AddParameter(MakeUserFriendlyNameParameter(label));
  const std::uint32_t startLength = static_cast<std::uint32_t>(start.GetLength());
  if (kind == 1) {
    // At least one position, so an empty start still gives the format "A", limits "A" to "Z" and
    // start value "A". A start of "AB" gives limits "AA" to "ZZ".
    const std::uint32_t width = std::max<std::uint32_t>(startLength, 1);
    counter->AddParameter(MakeFormatStringParameter(OString(u'A', static_cast<int>(width))));
    counter->AddParameter(MakeAlphaControlStringParameter());
    counter->AddParameter(MakeStringParameter("UpperLimit", OString(u'Z', static_cast<int>(width))));
    counter->AddParameter(MakeStringParameter("LowerLimit", OString(u'A', static_cast<int>(width))));
    counter->AddParameter(MakeIncrementParameter(data.m_Step));
    counter->AddParameter(MakeStringParameter("StartValue", PadLeft(start, width, u'A')));
  } else if (kind == 0) {
    const bool leadingZeros = (serialization->GetByte(4) & 0x01) != 0;
    // With start "007" and a minimum width of 5, leading zeros keep width 3, so the limits are
    // "001" to "999". Without them the width is 5 and the start value is padded to "00007".
    const std::uint32_t width =
        leadingZeros ? std::max<std::uint32_t>(startLength, 1) : std::max(startLength, data.m_MinimumCounterWidth);
    counter->AddParameter(MakeFormatStringParameter(OString(u'N', static_cast<int>(width))));
    counter->AddParameter(MakeStringParameter("UpperLimit", OString(u'9', static_cast<int>(width))));
    counter->AddParameter(MakeStringParameter("LowerLimit", PadLeft("1", width, u'0')));
    counter->AddParameter(MakeLeadingZeroParameter(leadingZeros));
    counter->AddParameter(MakeIncrementParameter(data.m_Step));
    counter->AddParameter(MakeStringParameter("StartValue", PadLeft(start, width, u'0')));
  }
  const std::uint32_t copies = device.m_Copies;
  // Counts the copies after the first: 5 copies give 4, and both 0 and 1 give 0, so the unsigned
  // subtraction cannot wrap. The cap on the next line keeps the value within int.
  const std::uint32_t repeat = copies > 1 ? copies - 1 : 0;
  counter->AddParameter(MakeRepeatParameter(repeat > INT_MAX ? INT_MAX : static_cast<int>(repeat)));
  counter->AddParameter(MakeLanguageParameter());

  // 4. The shared trigger and reset-all source.
  auto trigger = singletons->GetTrigger();
  auto resetAll = singletons->GetAsyncResetAll();
  const std::uint32_t triggerId = trigger->GetContentId();
  resetAll->SetUpdateTrigger(triggerId);

  // 5. The fixed text always comes before the counter.
  std::shared_ptr<TrvOStaticContent> fixedContent;
  // This id has to go into m_ContentIds before the counter's own id, since that order decides what
  // is printed first.
  if (!fixed.IsEmpty()) {
    fixedContent = MakeStaticStringContent(device, fixed);
    data.m_ContentIds.push_back(fixedContent->GetContentId());
  }

  // 6.-10. The reset logic, the data routes and the update source.
  auto logical = MakeTransformContent(device);
  // Combines this counter's own reset with the shared reset-all; the result becomes the reset
  // source of the persistent data below.
  logical->SetFunctionName("LogicalOperation");
  logical->AddParameter(MakeOperationParameter());

  auto reset = MakeNonQueriedContent(device, OString::Formatted("asynchreset%u", number), "bool", "false");
  reset->SetUpdateTrigger(triggerId);
  logical->AddInput(reset->GetContentId());
  logical->AddInput(resetAll->GetContentId());

  auto setRoute =
      MakeNonQueriedContent(device, OString::Formatted("set_counter_%u", number), "string", "SetDataRoute - NOT SET");
  setRoute->SetUpdateTrigger(triggerId);
  // The counter refers to the route by its id written as text, so the route must exist before this
  // parameter is made.
  counter->AddParameter(MakeStringParameter("SetDataRoute", TrvContentIdText(setRoute->GetContentId())));

  auto enableRoute = MakeNonQueriedContent(device, OString::Formatted("enable_counter_%u", number), "bool", "1");
  enableRoute->SetUpdateTrigger(triggerId);
  counter->AddParameter(MakeEnabledDataRouteParameter(TrvContentIdText(enableRoute->GetContentId())));

  auto update = MakeNonQueriedContent(device, OString::Formatted("asynchupdate%u", number), "integer", "0");
  update->SetUpdateTrigger(triggerId);

  // 11. The counter's persistent state.
  auto persistent = MakePersistentData(device);
  persistent->isDataSourceLocal = true;
  persistent->isVolatile = true;
  persistent->reset = ContentIdNumber(logical->GetContentId());
  // A fresh GUID for each counter keeps their stored states apart.
  OString storage = GuidUtility::CreateGuid();
  storage.Replace(u'-', u'_');
  persistent->storageIdentifier = storage;
  persistent->whenToStore = OString("eNever");
  counter->SetAttachedElement(persistent);

  // 12. The counter's inputs.
  counter->AddInput(triggerId);
  counter->AddInput(update->GetContentId());
  // Must come before BuildConcatenator, or the counter would be missing from the field. If this is
  // the only id and the concatenate flag is not set, the recorder gets the counter's id directly.
  data.m_ContentIds.push_back(counter->GetContentId());

  // 13.-15. The roll-over output, the field's join and the shared false content.
  auto rollover = MakeRolloverOutput(device, counter);
  auto concatenator = BuildConcatenator(data, device, device.GetContentIdRecorder());
  auto falseContent = singletons->GetBoolContent(false);
  // Set after MakeRolloverOutput has run the device's initializer, so this value replaces any
  // visibility the initializer chose.
  rollover->visible = ContentIdNumber(falseContent->GetContentId());

  // 16. The shared contents reach the list once per job.
  singletons->AddTrigger();
  // The mark lives in the shared singletons, so the first counter adds the reset-all content and
  // later counters only refer to its id.
  if (!singletons->IsAsyncResetAllAdded()) {
    device.AddContent(resetAll);
    singletons->SetAsyncResetAllAdded();
  }

  // 17. The field's own contents, in this order.
  if (fixedContent) device.AddContent(fixedContent);
  device.AddContent(counter);
  device.AddLabelElement(rollover, 1000);
  if (concatenator) device.AddContent(concatenator);
  device.AddContent(logical);
  device.AddContent(reset);
  device.AddContent(update);
  device.AddContent(setRoute);
  device.AddContent(enableRoute);
  singletons->AddBoolContent(falseContent);
}

}  // namespace

// The two paths exclude each other: a counter field takes its text from its serializable and fixed
// parts or its print data, and its sub-strings are not walked here.
void BuildFieldContent(ExtFieldData& data, extdev& device) {
  if (data.m_Flags & FIELD_FLAG_COUNTER)
    BuildCounterContent(data, device);
  else
    BuildPlainContent(data, device);
}

// Lends the two callbacks to the device for a single build. They are cleared afterwards, not
// restored, so callbacks set on the device earlier are gone after this call. Clearing also keeps
// the device from calling into objects of the caller that may no longer exist.
void BuildFieldContentWith(extdev& device, ExtFieldData& data, TrvContentIdRecorder recorder,
                           TrvOutputElementInitializer initializer) {
  device.SetContentIdRecorder(std::move(recorder));
  device.SetOutputElementInitializer(std::move(initializer));
  BuildFieldContent(data, device);
  device.SetOutputElementInitializer(nullptr);
  device.SetContentIdRecorder(nullptr);
}
