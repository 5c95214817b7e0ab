/*
 * Encodes the fields of a message document as bytes. Append writes the frame that the fields
 * share, an escape word and a tag, and then calls the field's own AppendPayload. The payloads go
 * through SwimWriter, which alone decides the byte order of 16-bit and 32-bit values, so a field
 * type need not care about it unless it splits a number itself, as SwimFieldInt does for unusual
 * widths. CopyFrom and IsEqual compare types at run time first.
 */
#include "SwimField.h"

#include <algorithm>

void SwimWriter::U16(std::uint16_t v) {
  if (bigEndian) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
  } else {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

// Only the two halves are ordered here, as U16 orders the bytes within each. 0x01020304 becomes 01
// 02 03 04 in big-endian order and 04 03 02 01 otherwise.
void SwimWriter::U32(std::uint32_t v) {
  if (bigEndian) {
    U16(static_cast<std::uint16_t>(v >> 16));
    U16(static_cast<std::uint16_t>(v));
  } else {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
}

// An empty text still writes its two zero bytes.
void SwimWriter::WideZ(const OString& text) {
  for (char16_t c : text.Str()) U16(static_cast<std::uint16_t>(c));
  U16(0);
}

SwimField::~SwimField() = default;

// Unlike Append, this drops what the buffer held before.
std::uint32_t SwimField::Serialize(SwimBuffer& out, bool bigEndian) const {
  out.clear();
  return Append(out, bigEndian);
}

std::uint32_t SwimField::Append(SwimBuffer& out, bool bigEndian) const {
  const std::size_t before = out.size();
  SwimWriter w{out, bigEndian};
  w.U16(Escape);
  w.U8(m_Tag);
  AppendPayload(w);
  // The count covers the three bytes of escape and tag as well as the payload.
  return static_cast<std::uint32_t>(out.size() - before);
}

void SwimField::CopyFrom(const SwimField&) {}

// Fields count as different unless their type overrides this, even when a field is compared with
// itself.
bool SwimField::IsEqual(const SwimField&) const { return false; }

// A field of another type leaves this one unchanged.
void SwimFieldString::CopyFrom(const SwimField& other) {
  if (const auto* same = dynamic_cast<const SwimFieldString*>(&other)) *this = *same;
}

void SwimFieldString::AppendPayload(SwimWriter& w) const {
  const std::u16string& text = m_Text.Str();
  std::size_t length = text.size();
  if (m_Counted) {
    length = std::min<std::size_t>(length, MaxCountedLength);
    // The count is in characters, not bytes, and includes the terminator. The text is cut to
    // MaxCountedLength first, so count and content agree.
    w.U16(static_cast<std::uint16_t>(length + 1));
  }
  const char16_t separator = m_Separator.IsEmpty() ? 0 : m_Separator.GetAt(0);
  // The loop runs one step past the text to write the terminator. Separators become zeros too:
  // with "," as separator, "Jan,Feb" goes out as "Jan", 0, "Feb", 0, and a counted field announces
  // 8.
  for (std::size_t i = 0; i <= length; ++i) {
    char16_t c = i < length ? text[i] : 0;
    if (separator != 0 && c == separator) c = 0;
    if (m_Wide) w.U16(static_cast<std::uint16_t>(c));
    else w.U8(static_cast<std::uint8_t>(c));
  }
}

void SwimFieldInt::CopyFrom(const SwimField& other) {
  if (const auto* same = dynamic_cast<const SwimFieldInt*>(&other)) *this = *same;
}

void SwimFieldInt::AppendPayload(SwimWriter& w) const {
  switch (m_Width) {
    case 1: w.U8(static_cast<std::uint8_t>(m_Value)); break;
    case 2: w.U16(static_cast<std::uint16_t>(m_Value)); break;
    case 4: w.U32(m_Value); break;
    default: {
      // Other widths: the lowest bytes in the document's order.
      for (int i = 0; i < m_Width && i < 4; ++i) {
        const int shift = 8 * (w.bigEndian ? m_Width - 1 - i : i);
        w.U8(shift < 32 ? static_cast<std::uint8_t>(m_Value >> shift) : 0);
      }
      break;
    }
  }
}

// The bytes go out as they are, whatever the document's byte order.
void SwimFieldByteBuffer::AppendPayload(SwimWriter& w) const {
  w.out.insert(w.out.end(), m_Bytes.begin(), m_Bytes.end());
}

void SwimFieldMessageOffset::AppendPayload(SwimWriter& w) const {
  w.U32(m_Forward);
  w.U32(m_Reverse);
}

void SwimFieldItemHeader::AppendPayload(SwimWriter& w) const {
  for (std::uint8_t b : m_Bytes) w.U8(b);
}

void SwimFieldBarCodeStart::AppendPayload(SwimWriter& w) const {
  w.U8(m_Number);
  w.U8(m_Code);
  w.U8(m_CheckDigit);
  w.U8(m_HumanReadable);
  w.U8(0);
  w.U8(m_NarrowBar);
  w.U8(m_SpaceRatio);
  w.U8(m_BarRatio);
}

void SwimFieldDotcode::AppendPayload(SwimWriter& w) const {
  w.U8(m_Number);
  w.U8(m_Code);
  w.U8(4);
  for (std::uint8_t b : m_Extra) w.U8(b);
}

// The slot goes out before the letter, the reverse of the constructor's arguments. It ties the
// element to the SwimFieldClockOffset with the same m_Slot.
void SwimFieldClock::AppendPayload(SwimWriter& w) const {
  w.U8(m_Slot);
  w.U8(m_Letter);
  w.U8('0');
}

// m_Slot is left out on purpose of the search in OffsetSlot, which looks for equal offsets
// whatever slot they sit in.
bool SwimFieldClockOffset::IsEqual(const SwimField& other) const {
  const auto* o = dynamic_cast<const SwimFieldClockOffset*>(&other);
  return o && o->m_Years == m_Years && o->m_Days == m_Days && o->m_Hours == m_Hours && o->m_Minutes == m_Minutes &&
         o->m_Months == m_Months;
}

void SwimFieldClockOffset::AppendPayload(SwimWriter& w) const {
  w.U8(m_Slot);
  w.U16(0);  // an empty 16-bit text
  w.U8(m_Years);
  w.U16(m_Days);
  w.U8(m_Hours);
  w.U8(m_Minutes);
  w.U8(m_Months);
  w.U8(0);
  w.U8(0);
}

// The texts vary in length and carry no count, so a reader finds the next value only by each
// terminator; the order of these writes is the format.
void SwimFieldSerialNumber::AppendPayload(SwimWriter& w) const {
  w.U8(m_Lead1);
  w.U8(m_Lead2);
  w.WideZ(m_Start);
  w.WideZ(m_End);
  w.WideZ(m_Step);
  w.U8(m_Flag1);
  w.U8(m_Flag2);
  w.U16(m_Value1);
  w.U8(0);
  w.U8(0);
  w.WideZ(m_Text4);
  w.WideZ(m_Text5);
  w.WideZ(m_Text6);
  w.U16(m_Value3);
  w.U8('A');
  w.U8('0');
}
