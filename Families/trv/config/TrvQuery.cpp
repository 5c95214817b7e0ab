// Running the TRV information queries through the output stream.
#include "TrvQuery.h"

#include "korvane/driver_core/prtstream.h"

namespace {
constexpr std::size_t kReplyHeader = 4;
}  // namespace

bool TrvQuery::QueryPrinterInformation() {
  if (!stream_) return false;
  const OString title = Text(kTitleId);
  HANDLE query = stream_->QueryStart(title);
  OBuffer<BYTE> packet;
  for (const Request& row : InformationQueryTable) {
    stream_->QueryRequest(Text(row.stringId), "");
    BuildRequest(packet, row.message);
    stream_->write(packet.GetData(), packet.GetLength());
  }
  stream_->QueryEnd();
  const bool ran = window_ ? stream_->QueryExecute(title, query, window_, true)
                           : stream_->QueryExecuteSilently(kSilentTimeoutMs);
  if (!ran) return false;
  OBuffer<BYTE> reply;
  for (const Request& row : InformationQueryTable) {
    // Each row is read from its own reply only: a request that got none leaves the buffer empty
    // rather than holding the previous row's reply.
    reply.Empty();
    stream_->QueryResponseBinary(Text(row.stringId), reply);
    InterpretResponse(row.message, reply);
  }
  return true;
}

void TrvQuery::QueryStoreLabels() {
  if (!stream_ || defaultStore_.IsEmpty()) return;
  const OString title = Text(kTitleId);
  const OString name = Text(kStoreLabelsId);
  HANDLE query = stream_->QueryStart(title);
  stream_->QueryRequest(name, "");
  OBuffer<BYTE> packet;
  BuildRequest(packet, kStoreLabels);
  stream_->write(packet.GetData(), packet.GetLength());
  stream_->QueryEnd();
  stream_->QueryExecute(title, query, window_, true);
  OBuffer<BYTE> reply;
  stream_->QueryResponseBinary(name, reply);
  if (reply.GetLength() > kReplyHeader && reply[0] != intercomm5::kGeneralResponse)
    ExtractNameList(reply.GetData() + kReplyHeader, reply.GetLength() - kReplyHeader, labelNames_);
}
