// Intercomm5, the TRV printers' binary packets: the message types and identifiers and
// the layout of every packet the TRV modules build. One definition for the print module's stream
// (select and pre-select), the protocol object (file transfer, clock, the reply header), the
// information queries and drvhost's description of a unit.
//
// Every packet is: message type (1 byte), packet number (1 byte), command number (2 bytes,
// big-endian), then a payload whose end follows from the message. There is no length field, start
// mark or checksum. The packet number is filled in by the protocol object; the builders here leave
// it 0 unless they are given one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/driver_core/ByteOrder.h"

namespace intercomm5 {

using Packet = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kNumberOffset = 1;

// Message types (a reply has its request's type + 1, or the general response's).
constexpr std::uint8_t kReadRequest = 4;
constexpr std::uint8_t kWriteRequest = 6;
constexpr std::uint8_t kFunctionRequest = 7;
constexpr std::uint8_t kGeneralResponse = 9;

// Message identifiers: type * 65536 + command.
constexpr std::uint32_t kLabelNames = 0x403EB;
constexpr std::uint32_t kSelectedJob = 0x403F7;
constexpr std::uint32_t kPrintCounters = 0x40404;
constexpr std::uint32_t kDefaultLabelStore = 0x4041A;
constexpr std::uint32_t kPrinterIdentity = 0x40C01;
constexpr std::uint32_t kFaultList = 0x40FA0;
constexpr std::uint32_t kPrinterState = 0x40FAA;
constexpr std::uint32_t kNameList5041 = 0x413B1;
constexpr std::uint32_t kInkLevel = 0x4275E;
constexpr std::uint32_t kSolventLevel = 0x4275F;
constexpr std::uint32_t kInkState = 0x42760;
constexpr std::uint32_t kHoursRemaining = 0x42774;
constexpr std::uint32_t kNameList11601 = 0x42D51;
constexpr std::uint32_t kSetClock = 0x60BD1;
constexpr std::uint32_t kSelectLabel = 0x703F1;
constexpr std::uint32_t kFileTransfer = 0x703FF;
constexpr std::uint32_t kPreSelect = 0x70405;
// Completeness rules exist for these, but the modules do not send them.
constexpr std::uint32_t kUnnamed42741 = 0x42741;
constexpr std::uint32_t kUnnamed461DA = 0x461DA;

constexpr std::uint32_t MakeId(std::uint8_t type, std::uint16_t command) {
  return (static_cast<std::uint32_t>(type) << 16) | command;
}
constexpr std::uint8_t TypeOf(std::uint32_t id) { return static_cast<std::uint8_t>(id >> 16); }
constexpr std::uint16_t CommandOf(std::uint32_t id) { return static_cast<std::uint16_t>(id & 0xFFFF); }

// The identifier in a packet's header (at least 4 bytes).
inline std::uint32_t IdOfHeader(const std::uint8_t* header) {
  return MakeId(header[0], korvane::ReadBE16(header + 2));
}

// The 4 header bytes of a request with this identifier and packet number.
inline void AppendHeader(Packet& out, std::uint32_t id, std::uint8_t number = 0) {
  out.push_back(TypeOf(id));
  out.push_back(number);
  korvane::AppendBE16(out, CommandOf(id));
}

// A payload string: 32-bit big-endian byte count, the bytes, no terminator.
inline void AppendString(Packet& out, const std::string& bytes) {
  korvane::AppendBE32(out, static_cast<std::uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// SelectLabel (7/1009): the store path and the label's file name, both strings (UTF-8).
inline Packet SelectLabelPacket(const std::string& store, const std::string& fileName) {
  Packet p;
  AppendHeader(p, kSelectLabel);
  AppendString(p, store);
  AppendString(p, fileName);
  return p;
}
// Reads a SelectLabel packet (any packet number) whose two strings fill it exactly.
inline bool ParseSelectLabelPacket(const std::uint8_t* p, std::size_t size, std::string* store,
                                   std::string* fileName) {
  if (!p || size < kHeaderSize + 8 || IdOfHeader(p) != kSelectLabel) return false;
  const std::uint64_t s = korvane::ReadBE32(p + 4);
  if (s > size - kHeaderSize - 8) return false;
  const std::uint64_t f = korvane::ReadBE32(p + 8 + s);
  if (f != size - kHeaderSize - 8 - s) return false;
  if (store) store->assign(reinterpret_cast<const char*>(p + 8), static_cast<std::size_t>(s));
  if (fileName) fileName->assign(reinterpret_cast<const char*>(p + 12 + s), static_cast<std::size_t>(f));
  return true;
}

// PreSelect (7/1029): five zero payload bytes.
constexpr std::size_t kPreSelectSize = 9;
inline Packet PreSelectPacket() {
  Packet p;
  AppendHeader(p, kPreSelect);
  p.insert(p.end(), 5, 0);
  return p;
}
// A PreSelect packet (any packet number).
inline bool IsPreSelectPacket(const std::uint8_t* p, std::size_t size) {
  if (!p || size != kPreSelectSize || IdOfHeader(p) != kPreSelect) return false;
  for (std::size_t i = kHeaderSize; i < size; ++i)
    if (p[i] != 0) return false;
  return true;
}

// FileTransfer (7/1023): store path, file name and content as strings, then the low byte of the
// content type. 17 + S + F + C bytes.
constexpr std::size_t kFileTransferOverhead = 17;
inline Packet FileTransferPacket(const std::string& store, const std::string& fileName, const std::uint8_t* content,
                                 std::uint32_t contentLength, std::uint32_t contentType) {
  Packet p;
  p.reserve(kFileTransferOverhead + store.size() + fileName.size() + contentLength);
  AppendHeader(p, kFileTransfer);
  AppendString(p, store);
  AppendString(p, fileName);
  korvane::AppendBE32(p, contentLength);
  if (contentLength) p.insert(p.end(), content, content + contentLength);
  p.push_back(static_cast<std::uint8_t>(contentType & 0xFF));
  return p;
}

// SetClock (6/3025): year (16 bits), month, day, hour, minute, second (8 bits each). 11 bytes.
inline Packet SetClockPacket(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                             std::uint8_t minute, std::uint8_t second) {
  Packet p;
  AppendHeader(p, kSetClock);
  korvane::AppendBE16(p, year);
  p.insert(p.end(), {month, day, hour, minute, second});
  return p;
}

// The confirmation rule: a reply (header and payload) whose first payload byte is 0.
inline bool IsConfirmation(const std::uint8_t* reply, std::size_t size) {
  return reply && size > kHeaderSize && reply[kHeaderSize] == 0;
}

}  // namespace intercomm5
