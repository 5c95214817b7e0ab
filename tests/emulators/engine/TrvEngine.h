// An emulated TRV printer: frames the driver's Intercomm5 requests by their message, answers each
// with a reply of the request's type + 1 (or a general response) carrying the same packet and
// command numbers, and keeps a label store, the selected label and the printer clock. Faults can be
// injected per request. The engine only turns bytes in into timed bytes out; a memory port or the
// TCP emulator carries them.
//
// Replies are made by a handler table keyed by message identifier; each handler comes with a
// framer that tells how long the request's payload is. TrvHandlerTable.cpp lists the installers.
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

std::uint32_t ReadBE32(const std::uint8_t* p);
void PutBE16(Bytes& out, std::uint16_t v);
void PutBE32(Bytes& out, std::uint32_t v);
void PutString(Bytes& out, const std::string& s);  // 32-bit length, then the bytes

struct TrvRequest {
  std::uint8_t type = 0;
  std::uint8_t number = 0;
  std::uint16_t command = 0;
  Bytes payload;
  std::uint32_t Id() const { return (std::uint32_t{type} << 16) | command; }
  // The k-th string of the payload when the payload is a row of strings; empty when absent.
  std::string StringAt(int index) const;
};

struct TrvReply {
  std::optional<std::uint8_t> type;  // default: request type + 1
  Bytes payload;
  bool silent = false;               // send nothing
  static TrvReply Confirm() { return TrvReply{std::nullopt, Bytes{0}, false}; }
  static TrvReply Refuse(std::uint8_t code = 1) { return TrvReply{std::nullopt, Bytes{code}, false}; }
  static TrvReply General(std::uint8_t code) { return TrvReply{std::uint8_t{9}, Bytes{code}, false}; }
};

struct TrvFault {
  enum Kind {
    NoReply,          // the request is taken, nothing comes back
    LateHeader,       // the whole reply comes delayMs late
    SlowPayload,      // header at once, then the payload in pieces of pieceSize every delayMs
    GeneralResponse,  // a general response with code instead of the reply
    WrongNumber,      // the reply carries another packet number
    WrongCommand,     // the reply carries another command number
    ShortReply,       // only the header and the first pieceSize payload bytes are sent
    Close,            // the connection is closed instead of answering
  };
  Kind kind = NoReply;
  std::uint32_t delayMs = 0;
  std::uint32_t pieceSize = 1;
  std::uint8_t code = 0;
  std::optional<std::uint16_t> command;  // applies to the next request of this command; any when unset
};

struct StoredFile {
  Bytes content;
  std::uint8_t contentType = 0;
};

class TrvEngine {
public:
  // Payload bytes the request needs, given what has come so far; nullopt while that is unknown.
  using Framer = std::function<std::optional<std::size_t>(const std::uint8_t* payload, std::size_t length)>;
  using Handler = std::function<TrvReply(TrvEngine& engine, const TrvRequest& request)>;
  // Bytes for the driver, due at a clock time; close = hang up after the bytes.
  using Sink = std::function<void(const Bytes& bytes, std::uint64_t dueMs, bool close)>;
  using Logger = std::function<void(const TrvRequest& request, const std::string& what)>;

  TrvEngine();  // with every installer of TrvHandlerTable.cpp

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetLogger(Logger logger) { logger_ = std::move(logger); }
  void Handle(std::uint32_t identifier, Framer framer, Handler handler);

  // Bytes from the driver, arrived at clock time nowMs.
  void OnBytes(const std::uint8_t* data, std::size_t size, std::uint64_t nowMs);
  // A new connection: half-received requests are forgotten, the stored state stays.
  void ResetConnection() { input_.clear(); }

  void InjectFault(const TrvFault& fault) { faults_.push_back(fault); }
  void SetSilent(bool silent) { silent_ = silent; }  // no reply to anything

  // Framers for the usual payload shapes.
  static Framer Fixed(std::size_t bytes);
  static Framer Strings(int count, std::size_t trailingBytes = 0);

  // The printer's state.
  std::map<std::string, StoredFile>& Store() { return store_; }  // by full path "\store\name"
  const StoredFile* Find(const std::string& path) const;
  std::string selectedLabel;  // full path of the selected label, empty when none
  int preSelects = 0;
  std::optional<std::vector<int>> clock;  // year, month, day, hour, minute, second once set
  const std::vector<TrvRequest>& Requests() const { return requests_; }
  // Called after every stored file (the TCP emulator mirrors the store into a directory).
  std::function<void(const std::string& path, const StoredFile& file)> onStored;

  // State that other handler files keep on the engine, one object per type.
  template <typename T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

private:
  struct Entry {
    Framer framer;
    Handler handler;
  };
  void Answer(const TrvRequest& request, std::uint64_t nowMs);
  std::optional<TrvFault> TakeFault(const TrvRequest& request);
  void Emit(const Bytes& bytes, std::uint64_t dueMs, bool close = false);

  std::map<std::uint32_t, Entry> handlers_;
  Bytes input_;
  std::vector<TrvFault> faults_;
  bool silent_ = false;
  Sink sink_;
  Logger logger_;
  std::map<std::string, StoredFile> store_;
  std::vector<TrvRequest> requests_;
  std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

// Installers of the handler table (TrvHandlerTable.cpp calls each in turn).
void InstallTrvJobHandlers(TrvEngine& engine);  // file transfer, select, pre-select, clock
void InstallTrvStatusHandlers(TrvEngine& engine);  // status and information (TrvPrinterInfo.h)

// A file name the emulator may use for a printer path below its store directory: components
// joined with "/", "." and ".." refused, characters other than letters, digits, space and ._-[] made "_".
// Empty when nothing usable is left.
std::string SafeRelativePath(const std::string& printerPath);

}  // namespace emu
