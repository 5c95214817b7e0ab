/*
 * Turns the raw bytes of packets and exchanges into short texts. The type and command at the head
 * of a packet are looked up in the protocol's message table, which serves both the names shown and
 * the test for a whole reply. The explanation of an exchange is a chain of checks from the link
 * down to the payload: the first that fails gives the text, and later ones rely on those before.
 */
#include "packet_traffic.h"

#include <cstdio>

#include "korvane/driver_core/ByteOrder.h"

namespace drvhost {
namespace {

// Matches a request, its reply (request type plus 1) and a general response to the same row: with
// id 4 * 65536 + 4010, types 4, 5 and 9 with command 4010 all find it. A general response matches
// on the command alone, so the first row with that command wins. Null when no row fits.
const PacketMessage* FindMessage(const PacketProtocol& protocol, std::uint8_t type, std::uint16_t command) {
  for (const PacketMessage& m : protocol.messages) {
    const auto mtype = static_cast<std::uint8_t>(m.id >> 16);
    if (static_cast<std::uint16_t>(m.id & 0xFFFF) == command &&
        (type == mtype || type == mtype + 1 || type == kGeneralResponseType))
      return &m;
  }
  return nullptr;
}

}  // namespace

std::string PacketMessageName(const PacketProtocol& protocol, std::uint8_t type, std::uint16_t command) {
  std::string out = std::to_string(type) + "/" + std::to_string(command);
  if (const PacketMessage* m = FindMessage(protocol, type, command)) out += std::string(" ") + m->name;
  return out;
}

std::string DescribePacket(const PacketProtocol& protocol, const std::vector<std::uint8_t>& p, bool request) {
  if (p.size() < kPacketHeader) return std::to_string(p.size()) + " bytes (no whole header)";
  // The bytes 04 03 0F AA give type 4, packet 3 and command 0x0FAA = 4010.
  std::string out = PacketMessageName(protocol, p[0], korvane::ReadBE16(p.data() + 2));
  if (!request && p[0] == kGeneralResponseType) out = "general response to " + out;
  out += ", packet " + std::to_string(p[1]) + ", " + std::to_string(p.size()) + " bytes";
  return out;
}

std::string ExplainPacketExchange(const PacketProtocol& protocol, const Exchange& x) {
  const std::string closed = "the printer closed the connection";
  if (x.request.size() < kPacketHeader) return ExplainPlainly(x);
  const std::uint8_t type = x.request[0], number = x.request[1];
  const std::uint16_t command = korvane::ReadBE16(x.request.data() + 2);
  const std::string header = std::to_string(protocol.headerTimeoutMs) + " ms";
  const std::string payloadTime = std::to_string(protocol.payloadTimeoutMs) + " ms";
  // Tested before the plain empty reply, which would otherwise report a missing answer to a
  // request whose last write was not taken.
  if (x.reply.empty() && x.stalled && !x.closed) return "the printer stopped taking data (" + header + " without progress)";
  if (x.reply.empty()) return x.closed ? closed : "no reply within " + header;
  if (x.reply.size() < kPacketHeader)
    return x.closed ? closed + " within the reply" : "reply malformed (" + std::to_string(x.reply.size()) + " bytes)";
  const std::uint8_t rtype = x.reply[0], rnumber = x.reply[1];
  const std::uint16_t rcommand = korvane::ReadBE16(x.reply.data() + 2);
  if (rtype != kGeneralResponseType && rtype != static_cast<std::uint8_t>(type + 1)) {
    char head[32];
    std::snprintf(head, sizeof head, "%02X %02X %02X %02X", x.reply[0], x.reply[1], x.reply[2], x.reply[3]);
    return "reply malformed (header " + std::string(head) + ", not a reply to " +
           PacketMessageName(protocol, type, command) + ")";
  }
  if (rcommand != command)
    return "reply malformed (a reply to " + PacketMessageName(protocol, rtype, rcommand) + ", not to " +
           PacketMessageName(protocol, type, command) + ")";
  if (rnumber != number)
    return "wrong packet number (sent " + std::to_string(number) + ", the reply carried " + std::to_string(rnumber) + ")";
  const std::uint8_t* payload = x.reply.data() + kPacketHeader;
  const std::size_t length = x.reply.size() - kPacketHeader;
  // A general response has passed the command and packet number checks above, so it refuses this
  // request and not an earlier one.
  if (rtype == kGeneralResponseType) {
    if (length == 0) return "refused with a general response without a code";
    std::string out = "refused with general response " + std::to_string(payload[0]);
    if (protocol.generalResponseText) out += std::string(" (") + protocol.generalResponseText(payload[0]) + ")";
    return out;
  }
  if (length > protocol.replyCap) return "reply longer than " + std::to_string(protocol.replyCap) + " bytes";
  // Built from the request's type, not the reply's, to have the form of PacketMessage::id.
  const std::uint32_t id = static_cast<std::uint32_t>(type) << 16 | command;
  const PacketMessage* message = FindMessage(protocol, type, command);
  // Without replyWhole, an unlisted message needs one payload byte, and a listed one its wholeAt.
  const bool whole = protocol.replyWhole ? protocol.replyWhole(id, payload, length)
                                         : length >= (message ? message->wholeAt : 1);
  if (!whole)
    return x.closed ? closed + " within the reply"
                    : "reply not complete within " + payloadTime + (length == 0 ? " (header only)" : "");
  // The length is tested because a reply can be whole without any payload, as with a wholeAt of 0.
  if (protocol.confirmationByte && length > 0 && payload[0] != 0) return "refused with reply code " + std::to_string(payload[0]);
  return "";
}

}  // namespace drvhost
