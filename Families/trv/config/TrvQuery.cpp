// Running the TRV information queries through the output stream.
#include "TrvQuery.h"

#include <vector>

#include "InformationBatch.h"
#include "korvane/driver_core/prtstream.h"

namespace {
constexpr std::size_t kReplyHeader = 4;
}  // namespace

bool TrvQuery::QueryPrinterInformation() {
  std::vector<InformationRequest> rows;
  // Rows are added in table order, so index i in the callback below names both the row and the
  // message its reply belongs to.
  for (const Request& row : InformationQueryTable) {
    rows.push_back({Text(row.stringId), {}});
    BuildRequest(rows.back().request, row.message);
  }
  return RunInformationBatch(stream_, Text(kTitleId), window_, kSilentTimeoutMs, rows,
                             [this](std::size_t i, const OBuffer<BYTE>& reply) {
                               InterpretResponse(InformationQueryTable[i].message, reply);
                             });
}

void TrvQuery::QueryStoreLabels() {
  // The store name comes from the default-store reply, so QueryPrinterInformation has to run
  // first.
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
  // The reply is fetched under the same name the request was given above.
  stream_->QueryResponseBinary(name, reply);
  // A general response takes the place of the list, so its payload must not be parsed as names.
  if (reply.GetLength() > kReplyHeader && reply[0] != intercomm5::kGeneralResponse)
    ExtractNameList(reply.GetData() + kReplyHeader, reply.GetLength() - kReplyHeader, labelNames_);
}
