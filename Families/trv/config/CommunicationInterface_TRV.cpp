/*
 * Prepares the status query once in Initialize, gives out the same bytes for each query and passes
 * replies to the TRV parser. Initialize must run before BuildStatusQuery, which otherwise has no
 * requests to hand over.
 */
#include "CommunicationInterface_TRV.h"

#include "TrvStatusReply.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"

bool CommunicationInterface_TRV::Initialize(const PrinterInfo& info) {
  bool ok = CommunicationInterface::Initialize(info);
  // Emptied first, so initializing again leaves 18 bytes, not 36.
  query_.Empty();
  query_.Append(StatusQuery, sizeof StatusQuery);
  return ok;
}

CommunicationInterface_TRV::~CommunicationInterface_TRV() { query_.Empty(); }

void CommunicationInterface_TRV::BuildStatusQuery(CommunicationLayer::QueryCommand& query) {
  query.SetBinary(query_.GetData(), static_cast<DWORD>(query_.GetLength()));
}

std::uint32_t CommunicationInterface_TRV::ParseStatusReply(const CommunicationLayer::QueryCommand&,
                                                           const CommunicationLayer::QueryResponse& reply,
                                                           CommunicationLayer::StatusResponse& status) {
  const long length = reply.GetLength();
  // The length is signed; a negative one would become a huge size in the cast below.
  if (length <= 0) return 0;
  return static_cast<std::uint32_t>(
      trv_status::ParseStatusReply(reply.GetData(), static_cast<std::uint64_t>(length), status));
}

void* CommunicationInterface_TRV::Create() { return new CommunicationInterface_TRV(); }
