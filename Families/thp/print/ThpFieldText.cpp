#include "ThpFieldText.h"

#include "ThpCommand.h"
#include "extdev.h"

#include "korvane/driver_core/Utility.h"

void WriteItemQuoted(extdev& device, const OString& text, const OString& itemName) {
  const unsigned changes = thp::WriteQuoted(device.GetStream(), text);
  if (changes != thp::TextUnchanged)
    device.LogWarning(device.WarningPrefix() + itemName + ": " + OString(thp::DescribeTextChanges(changes)));
}

std::int64_t DotsToTenths(std::int64_t dots, int dpi) {
  return MathUtility::MulDivS(static_cast<long>(dots), 254, dpi);
}
