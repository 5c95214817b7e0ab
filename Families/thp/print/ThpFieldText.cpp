/*
 * Frames item texts for the printer and gathers an item's fields into few stream writes. Both
 * quoting paths, direct to the stream and through ItemWriter, end in the same warning helper, so a
 * changed text is logged the same way. ItemWriter has no destructor that flushes: its user must
 * call Write at the end, or the last fields are lost.
 */
#include "ThpFieldText.h"

#include "ThpCommand.h"
#include "extdev.h"

#include <algorithm>
#include <string>

#include "korvane/driver_core/Utility.h"

namespace {

void WarnOfTextChanges(extdev& device, unsigned changes, const char* itemKind, std::uint32_t itemNumber) {
  if (changes == thp::TextUnchanged) return;
  OString item(itemKind);
  if (itemNumber != 0) item += OString(" ") + OString(std::to_string(itemNumber));
  device.LogWarning(device.WarningPrefix() + item + ": " + OString(thp::DescribeTextChanges(changes)));
}

}  // namespace

void WriteItemQuoted(extdev& device, const OString& text, const char* itemKind, std::uint32_t itemNumber) {
  WarnOfTextChanges(device, thp::WriteQuoted(device.GetStream(), text), itemKind, itemNumber);
}

ItemWriter& ItemWriter::Quoted(const OString& text) {
  Put(thp::STX);
  const std::u16string& units = text.Str();
  if (std::all_of(units.begin(), units.end(), [](char16_t c) { return c >= 0x20 && c <= 0x7E; })) {
    // Printable ASCII, as most texts are: its units are its bytes, and nothing changes.
    for (char16_t c : units) Put(static_cast<char>(c));
  } else {
    std::string bytes;
    const unsigned changes = thp::QuotedText(text, bytes);
    Put(bytes.data(), bytes.size());
    WarnOfTextChanges(device_, changes, itemKind_, itemNumber_);
  }
  Put(thp::ETX);
  return *this;
}

ItemWriter& ItemWriter::Quoted(const char* ascii) {
  Put(thp::STX);
  *this << ascii;
  Put(thp::ETX);
  return *this;
}

void ItemWriter::PutLarge(const char* bytes, std::size_t size) {
  Write();
  // The buffer is empty here, so bytes that exceed it can go straight to the stream without
  // overtaking earlier fields.
  if (size > sizeof buffer_) {
    device_.GetStream().write(bytes, size);
    return;
  }
  std::memcpy(buffer_, bytes, size);
  used_ = size;
}

void ItemWriter::Write() {
  device_.GetStream().write(buffer_, used_);
  used_ = 0;
}

std::int64_t DotsToTenths(std::int64_t dots, int dpi) {
  // Below 2^54 dots (every page position) the product fits 64 bits: rounded here as MulDivS
  // rounds it, half away from zero, without its 128-bit division.
  constexpr std::int64_t kNoOverflow = std::int64_t{1} << 54;
  if (dpi > 0 && dots > -kNoOverflow && dots < kNoOverflow) {
    // The magnitude is rounded and the sign put back, since integer division cuts toward zero: -3
    // dots at 300 dpi give (762 + 150) / 300 = 3, so -3.
    const std::int64_t tenths = ((dots < 0 ? -dots : dots) * 254 + dpi / 2) / dpi;
    return dots < 0 ? -tenths : tenths;
  }
  return MathUtility::MulDivS(static_cast<long>(dots), 254, dpi);
}
