// An emulated printer whose messages are packets with a 4-byte header: message type, packet
// number, 16-bit big-endian command number, then a payload whose end follows from the message.
// Each request is answered with a reply of the request's type + 1 (or a general response, type 9)
// carrying the same packet and command numbers. A family installs one handler per message
// identifier (type << 16 | command); each handler comes with a framer that tells how long the
// request's payload is. A message without a handler cannot be framed: it gets a general response
// and everything received with it is dropped.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EngineBase.h"

namespace emu {

struct PacketRequest {
  std::uint8_t type = 0;
  std::uint8_t number = 0;
  std::uint16_t command = 0;
  Bytes payload;
  std::uint32_t Id() const { return (std::uint32_t{type} << 16) | command; }
};

struct PacketReply {
  std::optional<std::uint8_t> type;  // default: request type + 1
  Bytes payload;
  bool silent = false;               // send nothing
  static PacketReply Confirm() { return PacketReply{std::nullopt, Bytes{0}, false}; }
  static PacketReply Refuse(std::uint8_t code = 1) { return PacketReply{std::nullopt, Bytes{code}, false}; }
  static PacketReply General(std::uint8_t code) { return PacketReply{kGeneralResponse, Bytes{code}, false}; }
  static constexpr std::uint8_t kGeneralResponse = 9;
};

// The faults of every family, and those of packet protocols. A fault's command is the packet's
// command number; the reply's head is its 4-byte header.
struct PacketFault : Fault {
  static constexpr Kind GeneralResponse = Kind(FamilyKinds);  // a general response with code instead of the reply
  static constexpr Kind WrongNumber = Kind(FamilyKinds + 1);  // the reply carries another packet number
  static constexpr Kind WrongCommand = Kind(FamilyKinds + 2);  // the reply carries another command number

  // The packet faults by their command-line names ("general" with its code as value,
  // "wrongnumber", "wrongcommand"); false for any other name.
  static bool Parse(const std::string& kind, unsigned long value, Fault& fault) {
    if (kind == "general") {
      fault.kind = GeneralResponse;
      fault.code = static_cast<std::uint8_t>(value & 0xFF);
    } else if (kind == "wrongnumber") {
      fault.kind = WrongNumber;
    } else if (kind == "wrongcommand") {
      fault.kind = WrongCommand;
    } else {
      return false;
    }
    return true;
  }
};

class PacketEngine : public EngineBase {
public:
  // Payload bytes the request needs, given what has come so far; nullopt while that is unknown.
  using Framer = std::function<std::optional<std::size_t>(const std::uint8_t* payload, std::size_t length)>;
  using Handler = std::function<PacketReply(PacketEngine& engine, const PacketRequest& request)>;

  void Handle(std::uint32_t identifier, Framer framer, Handler handler);
  static Framer Fixed(std::size_t bytes);

  // Every request taken, in order, unknown messages included.
  const std::vector<PacketRequest>& Requests() const { return requests_; }

protected:
  // For a family engine's own Handle, whose handlers take the family engine.
  template <typename Engine, typename Fn>
  void HandleAs(std::uint32_t identifier, Framer framer, Fn handler) {
    Handle(identifier, std::move(framer),
           [handler = std::move(handler)](PacketEngine& engine, const PacketRequest& request) {
             return handler(static_cast<Engine&>(engine), request);
           });
  }

  void TakeRequests(Bytes& input, std::uint64_t nowMs) override;
  // The general-response code for a message of this type that has no handler.
  virtual std::uint8_t UnknownMessageCode(std::uint8_t type) const;

private:
  struct Entry {
    Framer framer;
    Handler handler;
  };
  void Answer(const PacketRequest& request, std::uint64_t nowMs);

  std::map<std::uint32_t, Entry> handlers_;
  std::vector<PacketRequest> requests_;
};

}  // namespace emu
