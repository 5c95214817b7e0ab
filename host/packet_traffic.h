// Packets with a 4-byte header (message type, packet number, big-endian command), as the TRV and
// MOB printers use them, summarised for --verbose and explained when an exchange fails. Each
// family gives its message names and the limits of its protocol object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "traffic.h"

namespace drvhost {

struct PacketMessage {
  std::uint32_t id;  // type * 65536 + command
  const char* name;
  std::size_t wholeAt = 1;  // the payload bytes that make its reply whole
};

struct PacketProtocol {
  std::span<const PacketMessage> messages;
  unsigned headerTimeoutMs;   // the reply header must come within this
  unsigned payloadTimeoutMs;  // the payload within this of the header
  std::size_t replyCap;       // the longest payload read
  // The text of a general response's code; null: the family does not name its codes.
  const char* (*generalResponseText)(std::uint8_t code) = nullptr;
  // Payload byte 0 of a reply is its reply code, and only 0 confirms the request.
  bool confirmationByte = false;
  // Whether a payload makes the reply to that message whole; null: the message's wholeAt.
  bool (*replyWhole)(std::uint32_t id, const std::uint8_t* payload, std::size_t length) = nullptr;
};

constexpr std::size_t kPacketHeader = 4;
constexpr std::uint8_t kGeneralResponseType = 9;

// "4/4010 printer state": a reply's identifier is named by its request's command.
std::string PacketMessageName(const PacketProtocol& protocol, std::uint8_t type, std::uint16_t command);

// "4/4010 printer state, packet 3, 4 bytes" ("general response to ..." for a general response).
std::string DescribePacket(const PacketProtocol& protocol, const std::vector<std::uint8_t>& bytes, bool request);

// Why the exchange failed: no reply within N ms, the printer closed the connection or stopped
// taking data, reply malformed, wrong packet number, refused with general response N (or reply
// code N), reply longer than the cap or not complete. "" when its reply is whole and shows nothing
// wrong.
std::string ExplainPacketExchange(const PacketProtocol& protocol, const Exchange& exchange);

}  // namespace drvhost
