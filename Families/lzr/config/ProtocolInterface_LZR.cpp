/*
 * Cuts an outgoing buffer into CR LF lines, writes them one by one and pairs them with the
 * device's replies, in one of three modes held in exchange_ and status_. In job mode Send waits
 * for "OK" before the next line goes out. In status mode it collects each reply in receive_ at
 * once. In query mode it only writes and remembers the line, and Receive reads the reply later.
 * The OnPre and OnPost hooks switch the mode, so they must enclose the calls they are meant for.
 */
#include "ProtocolInterface_LZR.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "korvane/driver_core/OString.h"
#include "korvane/win32.h"

namespace {

void Debug(const OString& text) { OutputDebugStringW(text.Wide()); }

// How a person reads a line in a message: its command word, or the whole line when it is short
// ("MARK START").
std::string CommandName(const BYTE* line, DWORD length) {
  std::string text(reinterpret_cast<const char*>(line), length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A long or quoted line is cut at its first blank, so LOAD "a b" becomes LOAD. Without a blank,
  // find gives npos and substr keeps the whole text, which the next line then limits to 24
  // characters.
  if (text.size() > 24 || text.find('"') != std::string::npos) text = text.substr(0, text.find(' '));
  if (text.size() > 24) text.resize(24);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return text.empty() ? std::string("a line") : text;
}

// A reply as it stands in a message: without its line end, printable, not too long.
std::string ReplyText(const OBuffer<BYTE>& reply) {
  std::string text(reinterpret_cast<const char*>(reply.GetData()), reply.GetLength());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.size() > 60) text = text.substr(0, 60) + "...";
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return text;
}

}  // namespace

ProtocolInterface_LZR::ProtocolInterface_LZR() : ProtocolInterface("LZR") {}

ProtocolInterface_LZR::~ProtocolInterface_LZR() = default;

void* ProtocolInterface_LZR::Create() { return new ProtocolInterface_LZR(); }

bool ProtocolInterface_LZR::Initialize(const PrinterInfo& info) { return ProtocolInterface::Initialize(info); }

void ProtocolInterface_LZR::OnStartJob() {}

// Entering an exchange drops reply bytes of an earlier one, so they are never handed out as this
// exchange's.
void ProtocolInterface_LZR::OnPreQuery() {
  SetMode(QueryMode);
  receive_.Empty();
  readPosition_ = 0;
}

void ProtocolInterface_LZR::OnPostQuery() { SetMode(JobMode); }

void ProtocolInterface_LZR::OnPreStatus() {
  SetMode(StatusMode);
  receive_.Empty();
  readPosition_ = 0;
}

void ProtocolInterface_LZR::OnPostStatus() { SetMode(JobMode); }

bool ProtocolInterface_LZR::SupportsQueries() { return true; }

void ProtocolInterface_LZR::SetMode(WORD mode) {
  // StatusMode 0x0101 sets both bytes to 1, QueryMode 0x0001 only exchange_. Send therefore tests
  // exchange_ first and status_ second.
  exchange_ = static_cast<BYTE>(mode & 0xFF);
  status_ = static_cast<BYTE>(mode >> 8);
}

DWORD ProtocolInterface_LZR::PendingReplyBytes() const {
  const DWORD count = static_cast<DWORD>(receive_.GetLength());
  // The comparison comes first because the subtraction is unsigned and would wrap if the position
  // were past the end.
  return readPosition_ < count ? count - readPosition_ : 0;
}

bool ProtocolInterface_LZR::Send(const void* data, std::uint32_t size, std::uint32_t* written) {
  // On this early return the caller's written value is left as it was; it is set to 0 only after
  // the check.
  if (data == nullptr || written == nullptr || size == 0) return false;
  *written = 0;
  SetLastFailure(std::string());

  // A line ends at the first LF after any CR of the line; bytes after the last line end are not
  // sent.
  const auto* bytes = static_cast<const BYTE*>(data);
  std::vector<std::unique_ptr<LZRCommand>> lines;
  // An LF with no CR before it does not end a line: "AB\nCD\r\n" is carried as one line of 7
  // bytes.
  bool crSeen = false;
  DWORD start = 0;
  for (DWORD i = 0; i < size; ++i) {
    if (bytes[i] == '\r') {
      crSeen = true;
    } else if (bytes[i] == '\n' && crSeen) {
      lines.push_back(std::make_unique<LZRCommand>(bytes + start, i + 1 - start));
      start = i + 1;
      crSeen = false;
    }
  }

  std::size_t carried = 0;
  for (auto& command : lines) {
    DWORD lineWritten = 0;
    bool ok = false;
    if (exchange_ == 0) {
      ok = GetAcknowledged(command->GetData(), command->GetLength(), &lineWritten, true);
    } else if (status_ == 0) {
      // Receive needs this line to recognise its echo. Each query line replaces the one before, so
      // only the latest is remembered.
      remembered_.Empty();
      remembered_.Append(command->GetData(), command->GetLength());
      ok = GetAcknowledged(command->GetData(), command->GetLength(), &lineWritten, false);
    } else {
      CheckState(1);
      ok = GetAcknowledged(command->GetData(), command->GetLength(), &lineWritten, false);
      if (ok) {
        bool stop = false, timedOut = false;
        // Reading the reply now lets the replies to several status lines gather in receive_ in
        // sending order, so one Receive may hand out more than one of them.
        ok = ReadQueryReply(command->GetData(), command->GetLength(), stop, timedOut);
      } else {
        CheckState(1);
      }
    }
    command.reset();
    if (ok) ++carried;
    // A job line the marker did not acknowledge stops the job: no later line of the unit is
    // written (a failed SAVEPROJECT is never followed by MARK START).
    if (!ok && exchange_ == 0) break;
  }
  // One failed line makes the whole call fail with written at 0, even though earlier lines may
  // already have gone out. A buffer without a complete line gives 0 of 0 and counts as fully
  // written.
  if (carried != lines.size()) return false;
  *written = size;
  return true;
}

bool ProtocolInterface_LZR::GetAcknowledged(const BYTE* line, DWORD length, DWORD* written, bool waitForOk) {
  if (written != nullptr) *written = 0;
  if (line == nullptr) return false;
  // A line under 5 bytes, such as a bare CR LF, counts as carried without being written, so it
  // neither waits for an answer nor fails a job.
  if (length < ShortestLine) {
    if (written != nullptr) *written = length;
    return true;
  }
  const std::string name = CommandName(line, length);
  // Bytes already waiting belong to no line of ours: a late or stray "OK" must not answer this
  // one.
  DrainInput();

  bool whole = false;
  for (int cycle = 0; cycle < WriteCycles && !whole; ++cycle) {
    DWORD done = 0;  // every cycle starts at the line's first byte
    // The tries cover the whole cycle and are not refilled by progress, while the clock restarts
    // with each write that moved bytes. Five empty writes mean four pauses of 100 ms, so five such
    // cycles pause for 2 s in all before the line is given up.
    int tries = WriteTries;
    ULONGLONG clock = GetTickCount64();
    for (;;) {
      std::uint32_t n = 0;
      if (Write(line + done, length - done, &n) && n > 0) {
        done += n;
        if (done >= length) {
          whole = true;
          break;
        }
        clock = GetTickCount64();
        continue;
      }
      // A stop ends the method at once, without using up the remaining cycles; a stall or spent
      // tries only end this cycle.
      const bool stop = CheckState(1) != 0;
      const bool stalled = GetTickCount64() - clock >= WriteStallMs;
      if (stop) {
        SetLastFailure(name + " could not be written: the connection was closed or the job cancelled");
        return false;
      }
      if (stalled) break;
      if (--tries <= 0) break;
      Sleep(WriteTryPauseMs);
    }
  }
  if (!whole) {
    SetLastFailure(name + " could not be written: the printer took no bytes");
    return false;
  }
  // For query and status lines the reply stays unread here; ReadQueryReply fetches it later.
  if (!waitForOk) {
    if (written != nullptr) *written = length;
    return true;
  }

  OBuffer<BYTE> reply;
  bool stop = false, timedOut = false;
  if (!ReadReplySkippingEcho(line, length, reply, stop, timedOut, JobReplyTimeoutMs)) {
    if (timedOut) Debug("ProtocolInterface_LZR::GetAcknowledged    Printer is not responding.\n");
    // The line did go out and only its answer is missing, so its full length is reported together
    // with the failure.
    if (written != nullptr) *written = length;
    SetLastFailure(name + (stop ? " got no answer: the connection was closed or the job cancelled"
                                : " got no answer within " + std::to_string(JobReplyTimeoutMs) + " ms"));
    return false;
  }
  const std::string raw(reinterpret_cast<const char*>(reply.GetData()), reply.GetLength());
  Debug(OString("Got a Return = ") + OString::FromNarrow(raw) + "\r\n");
  if (written != nullptr) *written = length;
  // Only the first two bytes decide, so a reply such as "OK 3" also counts as acknowledged.
  const bool acknowledged = reply.GetLength() >= 2 && reply[0] == 'O' && reply[1] == 'K';
  if (!acknowledged) SetLastFailure(name + " was refused: " + ReplyText(reply));
  return acknowledged;
}

bool ProtocolInterface_LZR::ReadResponse(OBuffer<BYTE>& reply, bool& stop, bool& timedOut, DWORD timeoutMs) {
  stop = false;
  timedOut = false;
  std::vector<BYTE> line(LongestReplyLine);
  const ULONGLONG begin = GetTickCount64();
  bool crSeen = false;
  bool overdue = false;
  // Looks at the newest byte alone, so it depends on being called after each byte. It returns true
  // both for a finished line and for one given up as too slow, and overdue tells the two apart.
  auto complete = [&](const std::uint8_t* bytes, std::uint32_t count) {
    const BYTE b = bytes[count - 1];
    if (b == '\r') {
      crSeen = true;
    } else if (b == '\n' && crSeen) {
      return true;
    }
    // This test follows the line-end test, so a line whose last LF arrives after the limit is
    // still accepted.
    if (GetTickCount64() - begin >= ReplyLineLimitMs) {
      overdue = true;
      return true;
    }
    return false;
  };
  std::uint32_t read = 0;
  const bool ended = ReadUntil(line.data(), LongestReplyLine, &read, complete, timeoutMs, ReadPauseMs);
  if (ended && !overdue) {
    reply.Empty();
    reply.Append(line.data(), read);
    return true;
  }
  stop = IsStopped();
  // A line that fills the buffer raises neither flag by itself. The last term reports it as a
  // time-out, so the caller gets a cause for the failure.
  timedOut = IsTimedOut() || overdue || (!stop && read >= LongestReplyLine);
  if (timedOut) Debug("ProtocolInterface_LZR::ReadResponse  read timeout encountered\n");
  return false;
}

bool ProtocolInterface_LZR::ReadReplySkippingEcho(const BYTE* line, DWORD length, OBuffer<BYTE>& reply, bool& stop,
                                                  bool& timedOut, DWORD timeoutMs) {
  if (!ReadResponse(reply, stop, timedOut, timeoutMs)) return false;
  // An echo is known by its length and first two bytes: after "GETVERSION\r\n" a line of 12 bytes
  // beginning "GE" is taken as the echo.
  const bool echo = length >= 2 && reply.GetLength() == length && reply[0] == line[0] && reply[1] == line[1];
  // The second read starts its own time-out, so with an echo the total wait can exceed timeoutMs.
  if (echo) return ReadResponse(reply, stop, timedOut, timeoutMs);
  return true;
}

bool ProtocolInterface_LZR::ReadQueryReply(const BYTE* line, DWORD length, bool& stop, bool& timedOut) {
  OBuffer<BYTE> reply;
  if (!ReadReplySkippingEcho(line, length, reply, stop, timedOut, QueryReplyTimeoutMs)) return false;
  receive_.Append(reply.GetData(), reply.GetLength());
  return true;
}

bool ProtocolInterface_LZR::Receive(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read == nullptr) return false;
  *read = 0;
  if (buffer == nullptr) return false;
  // Nothing collected is the usual case in query mode: the reply is read from the device now, and
  // this call waits for it.
  if (receive_.IsEmpty()) {
    readPosition_ = 0;
    bool stop = false, timedOut = false;
    if (!ReadQueryReply(remembered_.GetData(), static_cast<DWORD>(remembered_.GetLength()), stop, timedOut))
      return false;
  }
  const DWORD count = static_cast<DWORD>(receive_.GetLength());
  if (readPosition_ > count) readPosition_ = 0;
  // A small buffer gets the reply in parts: with 30 bytes collected and a size of 20, two calls
  // return 20 and then 10.
  const DWORD n = std::min<DWORD>(count - readPosition_, size);
  if (n > 0) std::memcpy(buffer, receive_.GetData() + readPosition_, n);
  *read = n;
  readPosition_ += n;
  // Emptying the buffer after the last byte is what makes the next Receive read a new reply.
  if (readPosition_ >= count) {
    receive_.Empty();
    readPosition_ = 0;
  }
  return true;
}
