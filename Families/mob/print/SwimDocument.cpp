/*
 * Collects the fields of one message and writes them out as a binary document. Fields are cloned
 * into an ordered list as the page is rendered, and GetItemNumber adds anchor items to the same
 * list when a position needs them. SerializeDocument then writes header, name, settings, size
 * fields, the list, the used name lists and the used clock offsets. ResetDocument must run before
 * the object is reused for another message.
 */
#include "SwimDocument.h"

SwimDocument::SwimDocument() {
  SetDefaults();
  for (int i = 0; i < ClockOffsetSlots; ++i) ClockOffsets[i] = SwimFieldClockOffset();
}

SwimDocument::~SwimDocument() = default;

// The class gives its plain members no initialisers, so the constructor relies on this too; a new
// plain member needs its default here.
void SwimDocument::SetDefaults() {
  DownloadMode = 0;
  MessageSlot = 0;
  StoreMode = 8;
  ByteOrderFlag = 0;
  MessageName = "Untitled";
  const SwimSettingsGroup twoTens{10, 0, 0, {0x0A, 0x0A, 0x00, 0x00}};
  Settings[0] = twoTens;
  Settings[1] = twoTens;
  Settings[2] = SwimSettingsGroup{1, 0, 0, {0, 0, 0, 0}};
  MessageOffset.m_Forward = 0;
  MessageOffset.m_Reverse = 0;
  MessageHeight.m_Value = 0;
  MessageWidth.m_Value = 0;
  WeekdayNamesUsed = false;
  MonthNamesUsed = false;
  ClockOffsetCount = 0;
  m_NextAnchor = 1;
}

void SwimDocument::ResetDocument() {
  SetDefaults();
  ClearFieldList();
}

void SwimDocument::ClearFieldList() { m_Fields.clear(); }

void SwimDocument::AppendField(const SwimField& field) { m_Fields.emplace_back(field.Clone()); }

void SwimDocument::SerializeDocument(SwimBuffer& out) const {
  const bool be = IsBigEndian();
  SwimWriter w{out, be};
  // Room for 3 header bytes, three settings groups of 9 bytes and the name with its terminator:
  // "Untitled" gives 30 + 18 = 48. The fields make the buffer grow further.
  out.reserve(out.size() + 30 + 2 * (static_cast<std::size_t>(MessageName.GetLength()) + 1));
  w.U8(DownloadMode);
  w.U8(MessageSlot);
  // The byte order shares this byte with the store mode: 8 goes out as 0x88 when the document is
  // big-endian.
  w.U8(static_cast<std::uint8_t>(StoreMode | ByteOrderFlag));
  w.WideZ(MessageName);
  for (const SwimSettingsGroup& g : Settings) {
    w.U8(g.lead);
    w.U16(g.value1);
    w.U16(g.value2);
    for (std::uint8_t b : g.raw) w.U8(b);
  }
  MessageOffset.Append(out, be);
  MessageHeight.Append(out, be);
  MessageWidth.Append(out, be);
  for (const auto& field : m_Fields) field->Append(out, be);
  if (WeekdayNamesUsed) WeekdayNames.Append(out, be);
  if (MonthNamesUsed) MonthNames.Append(out, be);
  for (int i = 0; i < ClockOffsetCount && i < ClockOffsetSlots; ++i) ClockOffsets[i].Append(out, be);
}

// Position 300 gives item 3 and offset 48; -26 gives item 0 and offset 100. Missing anchors are
// appended at once, so call this before appending the fields of the item to be placed.
std::uint8_t SwimDocument::GetItemNumber(std::int32_t& x) {
  if (x < 0) {
    // On the message origin; a position further left than one block stays at its edge.
    const std::int64_t reduced = std::int64_t{x} + ItemBlock;
    x = reduced < 0 ? 0 : static_cast<std::int32_t>(reduced);
    return 0;
  }
  std::int64_t item = std::int64_t{x} / ItemBlock + 1;
  std::int64_t offset = std::int64_t{x} % ItemBlock;
  if (item > MaxItem) {
    // Beyond the last anchor an item header can name: at the end of its block.
    item = MaxItem;
    offset = ItemBlock - 1;
  }
  // Anchors are created without gaps, each naming the one before it. The counter can reach 256,
  // which is more than a byte holds.
  while (m_NextAnchor <= item) {
    const std::uint32_t k = m_NextAnchor++;
    AppendField(SwimFieldItemHeader(static_cast<std::uint8_t>(k - 1), static_cast<std::uint8_t>(k),
                                    k == 1 ? 0 : ItemBlock, 0, 255));
    AppendField(SwimFieldText());
  }
  x = static_cast<std::int32_t>(offset);
  return static_cast<std::uint8_t>(item);
}
