// What every emulated printer is made of: bytes from the driver come in with their clock time,
// the family's engine frames them into requests and answers each one, and the replies leave as
// bytes due at a clock time. The base keeps the request log, the injected faults and the faults
// that work alike for every family (no reply, late reply, slow pieces, short reply, closed
// connection, flood); a family engine adds its framing, its handlers and what its printer holds.
// A memory port (MemoryPeer.h) or the TCP server (EmulatorServer.h) carries the bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace emu {

using Bytes = std::vector<std::uint8_t>;

// A fault for one request. The kinds below FamilyKinds mean the same for every family; a family
// numbers kinds of its own from FamilyKinds on (the packet engine's wrong packet number, ...).
struct Fault {
  enum Kind : std::uint8_t {
    NoReply,     // the request is taken, nothing comes back
    LateReply,   // the whole reply comes delayMs late
    SlowPieces,  // the reply's head at once, then the rest in pieces of pieceSize every delayMs
    ShortReply,  // only the head and the first pieceSize bytes of the rest are sent
    Close,       // the connection is closed instead of answering
    Flood,       // pieceSize unrequested bytes come just before the reply
    FamilyKinds = 16,
  };
  Kind kind = NoReply;
  std::uint32_t delayMs = 0;
  std::uint32_t pieceSize = 1;
  std::uint8_t code = 0;
  // Applies to the next request of this command (as the family numbers its commands); to the
  // next request of any command when unset.
  std::optional<std::uint32_t> command;
};

// One request as the engine took it, described by the family, and what became of it.
struct LogEntry {
  std::string request;
  std::string outcome;
};

class EngineBase {
public:
  // Bytes for the driver, due at a clock time; close = hang up after the bytes.
  using Sink = std::function<void(const Bytes& bytes, std::uint64_t dueMs, bool close)>;
  using Logger = std::function<void(const std::string& request, const std::string& outcome)>;
  // Something the printer now holds, under its printer path (the server mirrors it into a folder).
  using Mirror = std::function<void(const std::string& printerPath, const Bytes& content)>;

  EngineBase() = default;
  EngineBase(const EngineBase&) = delete;
  EngineBase& operator=(const EngineBase&) = delete;
  virtual ~EngineBase() = default;

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetLogger(Logger logger) { logger_ = std::move(logger); }
  void SetMirror(Mirror mirror) { mirror_ = std::move(mirror); }

  // Bytes from the driver, arrived at clock time nowMs.
  void OnBytes(const std::uint8_t* data, std::size_t size, std::uint64_t nowMs);
  // A new connection: half-received requests are forgotten, what the printer holds stays.
  void ResetConnection() { input_.clear(); }

  void InjectFault(const Fault& fault) { faults_.push_back(fault); }
  void SetSilent(bool silent) { silent_ = silent; }  // no reply to anything
  bool Silent() const { return silent_; }

  const std::vector<LogEntry>& Log() const { return log_; }
  // What the printer holds, as lines for a person (printer-emulator prints it on exit).
  virtual std::string Summary() const = 0;

  // State that handler files keep on the engine, one object per type.
  template <typename T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

protected:
  // Takes the whole requests at the front of input, erasing them, and answers each; leaves an
  // incomplete request where it is.
  virtual void TakeRequests(Bytes& input, std::uint64_t nowMs) = 0;

  // The first injected fault for the command, removed from the list.
  std::optional<Fault> TakeFault(std::optional<std::uint32_t> command);
  // Sends a reply made of a head and the rest, at nowMs, with the fault's generic kind applied
  // (a family applies its own kinds to head and rest before).
  void SendReply(const Bytes& head, Bytes rest, std::uint64_t nowMs, const std::optional<Fault>& fault);
  void Emit(const Bytes& bytes, std::uint64_t dueMs, bool close = false);
  void Record(const std::string& request, const std::string& outcome);
  void Keep(const std::string& printerPath, const Bytes& content) {
    if (mirror_) mirror_(printerPath, content);
  }

private:
  Bytes input_;
  std::vector<Fault> faults_;
  bool silent_ = false;
  Sink sink_;
  Logger logger_;
  Mirror mirror_;
  std::vector<LogEntry> log_;
  std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

// A file name the emulator may use for a printer path below its store folder: components
// joined with "/", "." and ".." refused, characters other than letters, digits, space and ._-[] made "_".
// Empty when nothing usable is left.
std::string SafeRelativePath(const std::string& printerPath);

}  // namespace emu
