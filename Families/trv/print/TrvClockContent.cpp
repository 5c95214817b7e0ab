// The contents of a clock part: a "current time" source, an optional "OffsetTime" transform and
// the "FormatTime" transform the field's element shows.
#include "TrvClockContent.h"

#include "TrvContent.h"
#include "TrvFieldData.h"
#include "extdev.h"
#include "korvane/driver_core/TimeUtility.h"
#include "korvane/print_base/FieldData.h"

void BuildClockContent(FieldSubString& substring, extdev& device) {
  static const ClockData kNoClock;
  const ClockData& clock = substring.GetClock() ? *substring.GetClock() : kNoClock;

  // 1. The printer's current time, stamped with the local time of rendering.
  auto source = MakeNonQueriedContent(device, "current time", "dateTime", OString());
  SYSTEMTIME now{};
  GetLocalTime(&now);
  source->SetValueText(TimeUtility::FormatSystemTime(now, "%Y-%m-%dT%H:%M:%S"));

  // 2. The formatting transform, named by the job's clock number.
  auto format = MakeTransformContent(device);
  const std::uint32_t number = device.GetNameCounters().clock++;
  format->AddParameter(MakeNameParameter(OString::Formatted("Clock %u", number)));
  format->SetFunctionName("FormatTime");

  // 3.-4. The printer's format string and name lists.
  ClockConversion state;
  state.clock = &clock;
  OString printerFormat = ConvertClockFormat(state);
  format->AddParameter(MakeFormatStringParameter(printerFormat));
  format->AddParameter(MakeUseDSTParameter(false));
  if (!state.dayNames.IsEmpty()) format->AddParameter(MakeDayNamesParameter(state.dayNames));
  if (!state.monthNames.IsEmpty()) format->AddParameter(MakeMonthNamesParameter(state.monthNames));

  // 5. Both reach the contents list.
  device.AddContent(source);
  device.AddContent(format);

  // 6. An offset clock formats the shifted time.
  if (clock.IsOffset()) {
    auto offset = MakeTransformContent(device);
    offset->SetFunctionName("OffsetTime");
    offset->AddParameter(MakeTimeOffsetParameter(FormatTimeOffset(clock)));
    device.AddContent(offset);
    offset->AddInput(source->GetContentId());
    format->AddInput(offset->GetContentId());
  } else {
    format->AddInput(source->GetContentId());
  }

  // 7. The field's element names the formatted clock.
  if (auto* ext = dynamic_cast<ExtFieldSubString*>(&substring); ext && ext->m_Owner)
    ext->m_Owner->m_ContentIds.push_back(format->GetContentId());
}
