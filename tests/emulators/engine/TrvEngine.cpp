/*
 * Emulates a printer that speaks packets with a 4-byte header and looks up stored files by path.
 * OnBytes buffers input and frames it with the registered framer, Answer runs the handler and
 * applies at most one injected fault, and Emit passes bytes with a due time to the sink.
 * Length-prefixed strings are written by PutString, measured by Strings and read back by StringAt,
 * so these three must agree on the format.
 */
#include "TrvEngine.h"

#include <algorithm>

namespace emu {

// Each byte is widened before the shift, so a high first byte cannot overflow a signed int. The
// caller must have 4 bytes at p; 00 00 01 02 gives 258.
std::uint32_t ReadBE32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PutBE16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutBE32(Bytes& out, std::uint32_t v) {
  PutBE16(out, static_cast<std::uint16_t>(v >> 16));
  PutBE16(out, static_cast<std::uint16_t>(v));
}

// The length counts bytes and there is no terminator: "AB" becomes 00 00 00 02 41 42.
void PutString(Bytes& out, const std::string& s) {
  PutBE32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Walks the strings from the front, as each start depends on the lengths before it. Empty when the
// index lies past the last string or a length runs past the payload, so a caller cannot tell that
// from an empty string.
std::string TrvRequest::StringAt(int index) const {
  std::size_t pos = 0;
  for (int i = 0;; ++i) {
    if (pos + 4 > payload.size()) return {};
    const std::size_t n = ReadBE32(payload.data() + pos);
    // Compared by subtraction, which cannot go below zero after the check above; adding a huge n
    // to pos could wrap where size_t has 32 bits.
    if (n > payload.size() - pos - 4) return {};
    if (i == index) return std::string(payload.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                                       payload.begin() + static_cast<std::ptrdiff_t>(pos + 4 + n));
    pos += 4 + n;
  }
}

TrvEngine::Framer TrvEngine::Fixed(std::size_t bytes) {
  return [bytes](const std::uint8_t*, std::size_t) -> std::optional<std::size_t> { return bytes; };
}

// One string "ABC" with 2 trailing bytes needs 4 + 3 + 2 = 9. Once the last length field is in,
// the total is known even if the text is not, and OnBytes waits for it.
TrvEngine::Framer TrvEngine::Strings(int count, std::size_t trailingBytes) {
  return [count, trailingBytes](const std::uint8_t* p, std::size_t length) -> std::optional<std::size_t> {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
      if (pos + 4 > length) return std::nullopt;
      pos += 4 + std::size_t{ReadBE32(p + pos)};
    }
    return pos + trailingBytes;
  };
}

void TrvEngine::Handle(std::uint32_t identifier, Framer framer, Handler handler) {
  handlers_[identifier] = Entry{std::move(framer), std::move(handler)};
}

// Points into store_, so the pointer is good only while that entry stays.
const StoredFile* TrvEngine::Find(const std::string& path) const {
  auto it = store_.find(path);
  return it == store_.end() ? nullptr : &it->second;
}

void TrvEngine::Emit(const Bytes& bytes, std::uint64_t dueMs, bool close) {
  if (sink_) sink_(bytes, dueMs, close);
}

void TrvEngine::OnBytes(const std::uint8_t* data, std::size_t size, std::uint64_t nowMs) {
  input_.insert(input_.end(), data, data + size);
  while (input_.size() >= 4) {
    TrvRequest request;
    request.type = input_[0];
    request.number = input_[1];
    request.command = static_cast<std::uint16_t>((input_[2] << 8) | input_[3]);
    auto it = handlers_.find(request.Id());
    if (it == handlers_.end()) {
      // A message this printer does not know cannot be framed: answer it and drop what came.
      input_.clear();
      requests_.push_back(request);
      if (logger_) logger_(request, "unknown message");
      const std::uint8_t code = request.type == 7 ? 6 : request.type == 4 || request.type == 6 ? 1 : 8;
      Bytes reply{9, request.number};
      PutBE16(reply, request.command);
      reply.push_back(code);
      if (!silent_) Emit(reply, nowMs);
      continue;
    }
    const std::optional<std::size_t> need = it->second.framer(input_.data() + 4, input_.size() - 4);
    // The header stays in input_ too, so the next call parses the request again from its first
    // byte.
    if (!need || input_.size() - 4 < *need) return;  // wait for the rest
    request.payload.assign(input_.begin() + 4, input_.begin() + 4 + static_cast<std::ptrdiff_t>(*need));
    input_.erase(input_.begin(), input_.begin() + 4 + static_cast<std::ptrdiff_t>(*need));
    requests_.push_back(request);
    Answer(request, nowMs);
  }
}

std::optional<TrvFault> TrvEngine::TakeFault(const TrvRequest& request) {
  auto it = std::find_if(faults_.begin(), faults_.end(),
                         [&](const TrvFault& f) { return !f.command || *f.command == request.command; });
  if (it == faults_.end()) return std::nullopt;
  TrvFault fault = *it;
  faults_.erase(it);
  return fault;
}

void TrvEngine::Answer(const TrvRequest& request, std::uint64_t nowMs) {
  const std::optional<TrvFault> fault = TakeFault(request);
  // Runs before the fault is applied, so what the handler changes stays changed even if the reply
  // is held back or altered.
  TrvReply reply = handlers_.at(request.Id()).handler(*this, request);
  std::string what = "answered";
  if (silent_ || reply.silent) what = "not answered";
  if (fault) what = "fault " + std::to_string(static_cast<int>(fault->kind));
  if (logger_) logger_(request, what);
  if (silent_ || reply.silent) return;

  std::uint8_t type = reply.type.value_or(static_cast<std::uint8_t>(request.type + 1));
  std::uint8_t number = request.number;
  std::uint16_t command = request.command;
  std::uint64_t due = nowMs;
  if (fault) {
    switch (fault->kind) {
      case TrvFault::NoReply:
        return;
      case TrvFault::Close:
        Emit({}, nowMs, true);
        return;
      case TrvFault::LateHeader:
        due = nowMs + fault->delayMs;
        break;
      case TrvFault::GeneralResponse:
        type = 9;
        reply.payload = Bytes{fault->code};
        break;
      case TrvFault::WrongNumber:
        number = static_cast<std::uint8_t>(number + 1);
        break;
      case TrvFault::WrongCommand:
        command = static_cast<std::uint16_t>(command + 1);
        break;
      case TrvFault::ShortReply:
        reply.payload.resize(std::min<std::size_t>(reply.payload.size(), fault->pieceSize));
        break;
      case TrvFault::SlowPayload:
        break;
    }
  }
  Bytes header{type, number};
  PutBE16(header, command);
  if (fault && fault->kind == TrvFault::SlowPayload) {
    Emit(header, due);
    // A pieceSize of 0 counts as 1 so that the loop advances. With 5 payload bytes, pieceSize 2,
    // delayMs 50 and due 1000, the pieces go at 1050, 1100 and 1150.
    const std::size_t piece = std::max<std::size_t>(1, fault->pieceSize);
    for (std::size_t pos = 0, k = 1; pos < reply.payload.size(); pos += piece, ++k) {
      const std::size_t n = std::min(piece, reply.payload.size() - pos);
      Emit(Bytes(reply.payload.begin() + static_cast<std::ptrdiff_t>(pos),
                 reply.payload.begin() + static_cast<std::ptrdiff_t>(pos + n)),
           due + k * fault->delayMs);
    }
    return;
  }
  Bytes whole = header;
  whole.insert(whole.end(), reply.payload.begin(), reply.payload.end());
  Emit(whole, due);
}

// Works component by component and skips empty ones: "/Jobs//a:b.prj" becomes "Jobs/a_b.prj",
// while a ".." component anywhere gives an empty result.
std::string SafeRelativePath(const std::string& printerPath) {
  std::string out;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty()) return true;
    if (part == "." || part == "..") return false;
    for (char& c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-' || c == '[' || c == ']' || c == ' ';
      if (!ok) c = '_';
    }
    if (!out.empty()) out += '/';
    out += part;
    part.clear();
    return true;
  };
  for (char c : printerPath) {
    if (c == '\\' || c == '/') {
      if (!flush()) return {};
    } else {
      part += c;
    }
  }
  if (!flush()) return {};
  return out;
}

}  // namespace emu
