#include "CommunicationInterface_LZR.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

const OString StatusQuery = OString("GETSTATUS 1\r\n") + "GETSYSTEMCOUNTER 3\r\n" + "GETSYSTEMCOUNTER 4\r\n" +
                            "GETCURRENTPROJECT\r\n";

namespace {

constexpr int kStateIndex = 17;
constexpr int kCounterIndex = 26;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The state character, read as a decimal digit: "1" to "4" are the states the table names, any
// other character is state 0.
int StateOf(char16_t c) { return IsDigit(c) ? c - u'0' : 0; }

// The reply cut into its four lines. A line runs up to two bytes past its CR (keeping CR LF), but
// never past the reply's end; a missing line is empty.
struct ReplyLines {
  long start[4] = {};
  long length[4] = {};
};

ReplyLines CutLines(const CommunicationLayer::QueryResponse& reply) {
  ReplyLines lines;
  const long total = reply.GetLength();
  long pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= total) {
      lines.start[i] = total;
      lines.length[i] = 0;
      continue;
    }
    const long cr = reply.Find('\r', pos);
    const long end = cr < 0 ? total : std::min(cr + 2, total);
    lines.start[i] = pos;
    lines.length[i] = end - pos;
    pos = end;
  }
  return lines;
}

}  // namespace

bool CommunicationInterface_LZR::Initialize(const PrinterInfo& info) {
  return CommunicationInterface::Initialize(info);
}

CommunicationInterface_LZR::~CommunicationInterface_LZR() = default;

void* CommunicationInterface_LZR::Create() { return new CommunicationInterface_LZR(); }

void CommunicationInterface_LZR::BuildStatusQuery(CommunicationLayer::QueryCommand& query) {
  const std::string bytes = StatusQuery.Narrow();
  query.SetBinary(bytes.data(), static_cast<DWORD>(bytes.size()));
}

int CommunicationInterface_LZR::ParseCounterLine(const OString& line) {
  const int cr = line.ReverseFind(u'\r');
  const int end = cr < 0 ? line.GetLength() : cr;
  if (end <= kCounterIndex) return 0;
  std::uint64_t value = 0;
  for (int i = kCounterIndex; i < end; ++i) {
    const char16_t c = line.GetAt(i);
    if (!IsDigit(c)) return 0;
    value = value * 10 + static_cast<unsigned>(c - u'0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

std::uint32_t CommunicationInterface_LZR::ParseStatusReply(const CommunicationLayer::QueryCommand&,
                                                           const CommunicationLayer::QueryResponse& reply,
                                                           CommunicationLayer::StatusResponse& status) {
  const long total = reply.GetLength();
  if (total <= 0) return 0;
  const ReplyLines cut = CutLines(reply);
  auto line = [&](int i) { return reply.StringField(cut.start[i], cut.length[i]); };

  // Line 0: the state at index 17, then the error number (the first run of digits from index 18)
  // and, one character behind it, the marker's message.
  const OString state = line(0);
  const int stateNumber = state.GetLength() > kStateIndex ? StateOf(state.GetAt(kStateIndex)) : 0;
  std::uint64_t error = 0;
  bool errorFits = true;
  int pos = kStateIndex + 1;
  const int length = state.GetLength();
  if (length > pos) {
    while (pos < length && !IsDigit(state.GetAt(pos))) ++pos;
    while (pos < length && IsDigit(state.GetAt(pos))) {
      if (errorFits) {
        error = error * 10 + static_cast<unsigned>(state.GetAt(pos) - u'0');
        if (error > 0xFFFFFFFFull) errorFits = false;
      }
      ++pos;
    }
  }
  // A number beyond 32 bits matches no error of the table.
  const bool is550 = errorFits && error == 550;
  const bool is203 = errorFits && error == 203;
  std::uint32_t code;
  if (stateNumber == 1)
    code = StatusPrinting;
  else if (stateNumber >= 2 && stateNumber <= 4)
    code = is550 ? StatusPrinting : StatusBusy;
  else
    code = is203 ? StatusError203 : StatusOther;
  status.SetStatus(code);

  int messageEnd = length;
  while (messageEnd > 0 && (state.GetAt(messageEnd - 1) == u'\n' || state.GetAt(messageEnd - 1) == u'\r')) --messageEnd;
  const int messageStart = pos + 1;
  if (messageStart < messageEnd) status.StatusText = state.Mid(messageStart, messageEnd - messageStart);

  status.SelectedJobPrintCount = static_cast<DWORD>(ParseCounterLine(line(1)));
  status.OverallPrintCount = static_cast<DWORD>(ParseCounterLine(line(2)));

  // Line 3: the name between the first '/' and the last double quote, as the marker stores it
  // (UTF-8, as the project lines send it).
  const long projectStart = cut.start[3];
  const long projectEnd = projectStart + cut.length[3];
  long slash = -1, quote = -1;
  for (long i = projectStart; i < projectEnd; ++i) {
    if (slash < 0 && reply[i] == '/') slash = i;
    if (reply[i] == '"') quote = i;
  }
  OString project;
  if (slash >= 0 && quote > slash) {
    const auto* p = reinterpret_cast<const char*>(reply.GetData() + slash + 1);
    project = OString::FromUtf8(std::string_view(p, static_cast<std::size_t>(quote - slash - 1)));
  }
  status.CurrentSelectedJob = project;
  return static_cast<std::uint32_t>(total);
}
