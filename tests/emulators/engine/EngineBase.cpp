/*
 * Carries the traffic that families share: received bytes collect in one buffer that the family's
 * TakeRequests consumes, and SendReply turns a finished reply into timed calls of the sink. An
 * injected fault is used up by one request and changes that reply's timing, length or content, or
 * suppresses it.
 */
#include "EngineBase.h"

#include <algorithm>

namespace emu {

void EngineBase::OnBytes(const std::uint8_t* data, std::size_t size, std::uint64_t nowMs) {
  input_.insert(input_.end(), data, data + size);
  TakeRequests(input_, nowMs);
}

// Takes the oldest fault that fits. With a fault for command 5 and one for any command queued in
// that order, a request 7 uses up the second and a later request 5 the first.
std::optional<Fault> EngineBase::TakeFault(std::optional<std::uint32_t> command) {
  auto it = std::find_if(faults_.begin(), faults_.end(),
                         [&](const Fault& f) { return !f.command || (command && *f.command == *command); });
  if (it == faults_.end()) return std::nullopt;
  Fault fault = *it;
  faults_.erase(it);
  return fault;
}

void EngineBase::Emit(const Bytes& bytes, std::uint64_t dueMs, bool close) {
  if (sink_) sink_(bytes, dueMs, close);
}

void EngineBase::Record(const std::string& request, const std::string& outcome) {
  log_.push_back(LogEntry{request, outcome});
  if (logger_) logger_(request, outcome);
}

void EngineBase::SendReply(const Bytes& head, Bytes rest, std::uint64_t nowMs, const std::optional<Fault>& fault) {
  std::uint64_t due = nowMs;
  Bytes whole;
  if (fault) {
    switch (fault->kind) {
      case Fault::NoReply:
        return;
      case Fault::Close:
        Emit({}, nowMs, true);
        return;
      case Fault::LateReply:
        due = nowMs + fault->delayMs;
        break;
      case Fault::ShortReply:
        // The min keeps resize from padding a shorter rest with zeros.
        rest.resize(std::min<std::size_t>(rest.size(), fault->pieceSize));
        break;
      case Fault::Flood:
        whole.assign(fault->pieceSize, 0xEE);
        break;
      case Fault::SlowPieces: {
        Emit(head, due);
        // At least 1, or the loop below would never advance. With 5 bytes, pieceSize 2, delayMs
        // 100 and due 1000, the head goes at 1000, then 2, 2 and 1 bytes at 1100, 1200 and 1300.
        const std::size_t piece = std::max<std::size_t>(1, fault->pieceSize);
        for (std::size_t pos = 0, k = 1; pos < rest.size(); pos += piece, ++k) {
          const std::size_t n = std::min(piece, rest.size() - pos);
          const auto from = rest.begin() + static_cast<std::ptrdiff_t>(pos);
          Emit(Bytes(from, from + static_cast<std::ptrdiff_t>(n)), due + k * fault->delayMs);
        }
        return;
      }
      default:  // a family's own kind, applied by the family
        break;
    }
  }
  whole.insert(whole.end(), head.begin(), head.end());
  whole.insert(whole.end(), rest.begin(), rest.end());
  Emit(whole, due);
}

std::string SafeRelativePath(const std::string& printerPath) {
  std::string out;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty()) return true;
    // Dots pass the character test below, so this check alone refuses a step like ".."; one such
    // component voids the whole path.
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
