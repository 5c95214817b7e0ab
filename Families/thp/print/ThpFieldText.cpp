#include "ThpFieldText.h"

#include "ThpCommand.h"
#include "extdev.h"

#include <string>

#include "korvane/driver_core/Utility.h"

void WriteItemQuoted(extdev& device, const OString& text, const char* itemKind, std::uint32_t itemNumber) {
  const unsigned changes = thp::WriteQuoted(device.GetStream(), text);
  if (changes == thp::TextUnchanged) return;
  OString item(itemKind);
  if (itemNumber != 0) item += OString(" ") + OString(std::to_string(itemNumber));
  device.LogWarning(device.WarningPrefix() + item + ": " + OString(thp::DescribeTextChanges(changes)));
}

std::int64_t DotsToTenths(std::int64_t dots, int dpi) {
  return MathUtility::MulDivS(static_cast<long>(dots), 254, dpi);
}
