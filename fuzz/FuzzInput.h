// Reading a fuzz input as a sequence of small choices followed by raw bytes. Running out of input
// is not an error: every read answers zero or an empty span.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "korvane/driver_core/Debug.h"

namespace fuzz {

class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Left() const { return size_ - at_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>((Byte() << 8) | Byte()); }
  // Up to n bytes (fewer at the end of the input).
  std::vector<std::uint8_t> Take(std::size_t n) {
    if (n > Left()) n = Left();
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }
  std::vector<std::uint8_t> Rest() { return Take(Left()); }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Debug output of the code under test is formatted and converted as usual, then dropped.
class QuietDebug {
public:
  QuietDebug() : previous_(korvane::SetDebugSink([](const OString& text) { (void)text.ToUtf8(); })) {}
  ~QuietDebug() { korvane::SetDebugSink(previous_); }
  QuietDebug(const QuietDebug&) = delete;
  QuietDebug& operator=(const QuietDebug&) = delete;

private:
  korvane::DebugSink previous_;
};

}  // namespace fuzz
