// The framework's route for a family without a protocol object (THP): status queries, query
// requests and job units go to the port as they are, and a reply is read until the family's
// communication interface says it is whole.
#pragma once
#include <cstdint>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"

namespace korvane {

class RawRoute : public CommunicationLayer::ProtocolInterface {
public:
  static constexpr std::uint32_t ReplyTimeoutMs = 5000;  // from the request on
  static constexpr std::uint32_t MaxReply = 65536;
  static constexpr std::uint32_t ReadPollMs = 10;

  // communication decides when a reply is whole; not owned, may be null (then any byte is).
  RawRoute(const char* family, CommunicationLayer::CommunicationInterface* communication);

  // Drains what is waiting (an earlier reply that came late), then writes every byte
  // (ProtocolInterface::WriteAll: 5000 ms without progress gives up). The request's clock starts.
  bool Send(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // Reads one byte at a time until IsQueryComplete answers 1 (later bytes stay in the port). False
  // when ReplyTimeoutMs passed since the request, the buffer (at most MaxReply) is full, or
  // CheckState stopped it; *read counts the bytes taken either way.
  bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  bool SupportsQueries() override { return true; }

  // Reads a reply (as Receive, at most cap bytes) into reply; the query is handed to
  // IsQueryComplete.
  bool ReadReply(const CommunicationLayer::QueryCommand& query, CommunicationLayer::QueryResponse& reply,
                 std::uint32_t cap = MaxReply);
  // Starts a reply's clock without sending (a reply asked for by a job unit).
  void StartReplyClock();

private:
  CommunicationLayer::CommunicationInterface* communication_;
  CommunicationLayer::QueryCommand lastQuery_;
  std::uint64_t requestAt_ = 0;
};

}  // namespace korvane
