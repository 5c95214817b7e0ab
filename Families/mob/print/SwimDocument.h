// One MOB message while a page is rendered, and its binary message document: a three-byte
// header (download mode, message slot, store mode), the message name, a 27-byte settings block
// and the escape-tagged fields. It also numbers the items and cuts the horizontal position into
// blocks of 126 units, creating the anchor items every other item is placed on.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "SwimField.h"

// One settings group: a lead byte, two 16-bit values and four raw bytes.
struct SwimSettingsGroup {
  std::uint8_t lead = 0;
  std::uint16_t value1 = 0;
  std::uint16_t value2 = 0;
  std::uint8_t raw[4] = {0, 0, 0, 0};
};

class SwimDocument {
public:
  static constexpr int ItemBlock = 126;         // units between two anchors
  static constexpr std::uint32_t MaxItem = 255;  // the most an item number byte holds
  static constexpr int ClockOffsetSlots = 4;
  static constexpr std::uint8_t ByteOrderBigEndian = 0x80;

  SwimDocument();
  virtual ~SwimDocument();
  SwimDocument(const SwimDocument&) = delete;
  SwimDocument& operator=(const SwimDocument&) = delete;

  // Every default back (header, name, settings, offset, height, width, used flags, clock-offset
  // count, next anchor), then ClearFieldList. The name-list texts and the clock-offset slots keep
  // their contents; they are not written while their flag or the count leaves them out.
  void ResetDocument();
  void ClearFieldList();
  // Appends a copy of the field; the caller keeps its own.
  void AppendField(const SwimField& field);
  // Appends the document to the end of the buffer; the document stays as it is.
  void SerializeDocument(SwimBuffer& out) const;
  // The item an item at horizontal position x is placed on; x becomes the offset within that
  // item's block (0 to 125). Anchors are appended as the positions first reach their blocks.
  std::uint8_t GetItemNumber(std::int32_t& x);

  bool IsBigEndian() const { return (ByteOrderFlag & ByteOrderBigEndian) != 0; }
  const std::vector<std::unique_ptr<SwimField>>& GetFields() const { return m_Fields; }

  // Header bytes and name (set by the device).
  std::uint8_t DownloadMode;
  std::uint8_t MessageSlot;
  std::uint8_t StoreMode;
  std::uint8_t ByteOrderFlag;
  OString MessageName;
  SwimSettingsGroup Settings[3];
  SwimFieldMessageOffset MessageOffset;
  SwimFieldMessageHeight MessageHeight;
  SwimFieldMessageWidth MessageWidth;
  // Clock members (set by the clock writer).
  SwimFieldClockWeekdayText WeekdayNames;
  bool WeekdayNamesUsed;
  SwimFieldClockMonthText MonthNames;
  bool MonthNamesUsed;
  SwimFieldClockOffset ClockOffsets[ClockOffsetSlots];
  std::uint8_t ClockOffsetCount;

private:
  void SetDefaults();

  std::vector<std::unique_ptr<SwimField>> m_Fields;
  std::uint32_t m_NextAnchor;
};
