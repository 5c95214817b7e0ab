/*
 * Cuts the byte stream into packets and answers each through the handler registered for its type
 * and command. TakeRequests loops over what has arrived, since one read may hold several packets
 * or part of one; Answer then runs the handler, applies the packet-specific faults and leaves the
 * generic ones to SendReply. A handler must be installed before its message arrives, because only
 * its framer knows where the payload ends.
 */
#include "PacketEngine.h"

#include "korvane/driver_core/ByteOrder.h"

namespace emu {
namespace {

std::string Describe(const PacketRequest& r) {
  return std::to_string(r.type) + "/" + std::to_string(r.command) + " #" + std::to_string(r.number) + ", " +
         std::to_string(r.payload.size()) + " payload bytes";
}

Bytes Header(std::uint8_t type, std::uint8_t number, std::uint16_t command) {
  Bytes header{type, number};
  korvane::AppendBE16(header, command);
  return header;
}

}  // namespace

PacketEngine::Framer PacketEngine::Fixed(std::size_t bytes) {
  return [bytes](const std::uint8_t*, std::size_t) -> std::optional<std::size_t> { return bytes; };
}

void PacketEngine::Handle(std::uint32_t identifier, Framer framer, Handler handler) {
  handlers_[identifier] = Entry{std::move(framer), std::move(handler)};
}

std::uint8_t PacketEngine::UnknownMessageCode(std::uint8_t type) const {
  // FUNCTION_NOT_SUPPORTED for a function request, PROPERTYNOT_SUPPORTED for a read or write,
  // ILLEGAL_MESSAGE_TYPE for anything else.
  return type == 7 ? 6 : type == 4 || type == 6 ? 1 : 8;
}

void PacketEngine::TakeRequests(Bytes& input, std::uint64_t nowMs) {
  while (input.size() >= 4) {
    PacketRequest request;
    request.type = input[0];
    request.number = input[1];
    request.command = korvane::ReadBE16(input.data() + 2);
    auto it = handlers_.find(request.Id());
    if (it == handlers_.end()) {
      // Clearing the input also ends the loop, as fewer than 4 bytes are left.
      input.clear();
      requests_.push_back(request);
      Record(Describe(request), "unknown message");
      if (!Silent()) {
        Bytes reply = Header(PacketReply::kGeneralResponse, request.number, request.command);
        reply.push_back(UnknownMessageCode(request.type));
        Emit(reply, nowMs);
      }
      continue;
    }
    // The framer sees only what follows the header, and is asked again from the start when more
    // bytes arrive, so it must cope with a length of 0.
    const std::optional<std::size_t> need = it->second.framer(input.data() + 4, input.size() - 4);
    if (!need || input.size() - 4 < *need) return;  // wait for the rest
    request.payload.assign(input.begin() + 4, input.begin() + 4 + static_cast<std::ptrdiff_t>(*need));
    input.erase(input.begin(), input.begin() + 4 + static_cast<std::ptrdiff_t>(*need));
    requests_.push_back(request);
    Answer(request, nowMs);
  }
}

void PacketEngine::Answer(const PacketRequest& request, std::uint64_t nowMs) {
  // The fault is taken and the handler run even when nothing will be sent, so a NoReply fault
  // still leaves the handler's effects in place.
  const std::optional<Fault> fault = TakeFault(request.command);
  PacketReply reply = handlers_.at(request.Id()).handler(*this, request);
  const bool quiet = Silent() || reply.silent;
  std::string what = quiet ? "not answered" : "answered";
  if (fault) what = "fault " + std::to_string(static_cast<int>(fault->kind));
  Record(Describe(request), what);
  if (quiet) return;

  // A request of type 4 is answered as type 5 unless the handler sets a type.
  std::uint8_t type = reply.type.value_or(static_cast<std::uint8_t>(request.type + 1));
  std::uint8_t number = request.number;
  std::uint16_t command = request.command;
  if (fault) {
    if (fault->kind == PacketFault::GeneralResponse) {
      type = PacketReply::kGeneralResponse;
      reply.payload = Bytes{fault->code};
    } else if (fault->kind == PacketFault::WrongNumber) {
      // Wraps within the byte: 255 becomes 0.
      number = static_cast<std::uint8_t>(number + 1);
    } else if (fault->kind == PacketFault::WrongCommand) {
      command = static_cast<std::uint16_t>(command + 1);
    }
  }
  SendReply(Header(type, number, command), std::move(reply.payload), nowMs, fault);
}

}  // namespace emu
