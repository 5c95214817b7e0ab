/*
 * Sends a set of named requests as one query and hands each reply to the caller by row index.
 */
#include "InformationBatch.h"

#include "korvane/driver_core/prtstream.h"

bool RunInformationBatch(prtstream* stream, const OString& title, HWND window, DWORD silentTimeoutMs,
                         const std::vector<InformationRequest>& rows,
                         const std::function<void(std::size_t row, const OBuffer<BYTE>& reply)>& onReply) {
  if (!stream) return false;
  HANDLE query = stream->QueryStart(title);
  for (const InformationRequest& row : rows) {
    stream->QueryRequest(row.name, "");
    stream->write(row.request.GetData(), row.request.GetLength());
  }
  stream->QueryEnd();
  // The timeout counts only without a window; with one, the query runs through QueryExecute
  // instead.
  const bool ran = window ? stream->QueryExecute(title, query, window, true) : stream->QueryExecuteSilently(silentTimeoutMs);
  if (!ran) return false;
  OBuffer<BYTE> reply;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Emptied for each row, so a request without a reply cannot show the previous row's bytes.
    reply.Empty();
    stream->QueryResponseBinary(rows[i].name, reply);
    if (onReply) onReply(i, reply);
  }
  return true;
}
