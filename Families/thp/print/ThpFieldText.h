// Writing the texts of items and definitions: quoted strings through the THP framing, with one
// event-log warning when a text loses characters on the way out, and the numbers items carry.
#pragma once
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "korvane/driver_core/OString.h"

class extdev;

// The creator text every item carries.
constexpr const char* kThpCreator = "Korvane driver";

// Q(text) on the device's stream; a changed text logs one warning naming the item (kind and
// number, "TtfItem 2"; a number of 0 names the kind alone).
void WriteItemQuoted(extdev& device, const OString& text, const char* itemKind, std::uint32_t itemNumber = 0);

// An item's fields gathered in a buffer and written to the device's stream in a few large
// writes: an item has some twenty fields, and a stream write costs more than the few bytes of
// each. Numbers are decimal in the C locale, as the stream writes them.
class ItemWriter {
public:
  // The kind and number name the item in warnings, as with WriteItemQuoted.
  ItemWriter(extdev& device, const char* itemKind, std::uint32_t itemNumber)
      : device_(device), itemKind_(itemKind), itemNumber_(itemNumber) {}
  ItemWriter(const ItemWriter&) = delete;
  ItemWriter& operator=(const ItemWriter&) = delete;

  ItemWriter& operator<<(const char* text) {
    Put(text, std::char_traits<char>::length(text));
    return *this;
  }
  ItemWriter& operator<<(char ch) {
    Put(ch);
    return *this;
  }
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  ItemWriter& operator<<(T value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Put(digits, static_cast<std::size_t>(end - digits));
    return *this;
  }
  // Q(text), with WriteItemQuoted's warning when the text changes on the way out.
  ItemWriter& Quoted(const OString& text);
  // Q(text) of a fixed ASCII text the framing carries.
  ItemWriter& Quoted(const char* ascii);
  // Writes what is gathered to the device's stream.
  void Write();

private:
  void Put(char ch) {
    if (used_ == sizeof buffer_) Write();
    buffer_[used_++] = ch;
  }
  void Put(const char* bytes, std::size_t size) {
    if (size > sizeof buffer_ - used_) return PutLarge(bytes, size);
    std::memcpy(buffer_ + used_, bytes, size);
    used_ += size;
  }
  // Put when the bytes do not fit the rest of the buffer.
  void PutLarge(const char* bytes, std::size_t size);

  extdev& device_;
  const char* itemKind_;
  std::uint32_t itemNumber_;
  char buffer_[512];
  std::size_t used_ = 0;
};

// A value kept within 32 bits.
inline std::int32_t SaturateToInt32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Dots in tenths of a millimetre at the given resolution (0 when it is 0).
std::int64_t DotsToTenths(std::int64_t dots, int dpi);
