// Reading and writing fixed-size integers in a given byte order: the printers' packets are
// big-endian, the framework's stream and the file units are little-endian. One set of helpers
// for the whole tree.
#pragma once
#include <cstddef>
#include <cstdint>

namespace korvane {

// Bytes are combined by shifting, so the result doesn't depend on the host's byte order and p
// needs no alignment. The caller must guarantee two readable bytes; nothing here checks a length
// or null.
inline std::uint16_t ReadBE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((std::uint16_t{p[0]} << 8) | p[1]);
}
inline std::uint32_t ReadBE32(const std::uint8_t* p) {
  // Each shifted byte is widened to 32 bits first: a plain byte promotes to signed int, and 0x80
  // or more shifted by 24 would reach its sign bit.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline std::uint16_t ReadLE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (std::uint16_t{p[1]} << 8));
}
// The lowest address holds the least significant byte: 78 56 34 12 reads as 0x12345678.
inline std::uint32_t ReadLE32(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

inline void StoreBE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  // The cast keeps only the low eight bits, so 0x1234 is stored as 12 34.
  p[1] = static_cast<std::uint8_t>(v);
}
inline void StoreBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
inline void StoreLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Appends to a byte container with push_back (std::vector<std::uint8_t>, std::string).
template <typename Out>
void AppendBE16(Out& out, std::uint16_t v) {
  std::uint8_t b[2];
  StoreBE16(b, v);
  // Converting to the container's element type lets one template serve both std::uint8_t and char
  // elements; existing content stays in front.
  for (std::uint8_t x : b) out.push_back(static_cast<typename Out::value_type>(x));
}
template <typename Out>
void AppendBE32(Out& out, std::uint32_t v) {
  std::uint8_t b[4];
  StoreBE32(b, v);
  for (std::uint8_t x : b) out.push_back(static_cast<typename Out::value_type>(x));
}
template <typename Out>
void AppendLE16(Out& out, std::uint16_t v) {
  std::uint8_t b[2];
  StoreLE16(b, v);
  for (std::uint8_t x : b) out.push_back(static_cast<typename Out::value_type>(x));
}
template <typename Out>
void AppendLE32(Out& out, std::uint32_t v) {
  // The local array fixes the byte order before anything is appended: 0x12345678 adds 78 56 34 12.
  std::uint8_t b[4];
  StoreLE32(b, v);
  for (std::uint8_t x : b) out.push_back(static_cast<typename Out::value_type>(x));
}

}  // namespace korvane
