// The packet-protocol machinery shared by the protocol objects of the families whose printers talk
// in 4-byte-header packets (TRV's Intercomm5, MOB's Intercomm0): the
// traffic modes, the last packet number and identifier, the reply queue, Send dispatch, the
// status packet exchange, reply-header matching and Receive. Bytes go out through the stand-in's
// write loop (WriteAll) and come in through its ReadBytes; what is left on the port is drained by
// the base's bounded DrainInput.
//
// A family class derives from this (and so still has CommunicationLayer::ProtocolInterface as its
// base) and supplies what its protocol needs: its packet object (numbering and identifiers), the
// completeness rule, the general-response handling, the success rule of an exchange, its job-unit
// path and, where it needs one, a per-reply step in the status exchange.
//
// The line (LZR) and raw (THP) protocols do not use this class: they use the stand-in's WriteAll
// and ReadUntil directly.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "korvane/config_base/CommunicationLayer.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/win32.h"

class PacketProtocol : public CommunicationLayer::ProtocolInterface {
public:
  // The four packets of the status query (4, 4, 5 and 5 bytes of the caller's 18).
  static constexpr DWORD StatusPacketSizes[4] = {4, 4, 5, 5};
  static constexpr DWORD HeaderSize = 4;
  static constexpr DWORD ReplyBufferSize = 40960;
  static constexpr DWORD HeaderTimeoutMs = 5000;
  static constexpr DWORD PayloadPollMs = 50;
  static constexpr DWORD PayloadGiveUpMs = 5000;
  // A reply longer than ReplyBufferSize is read on to its end (by the family's completeness rule)
  // and dropped, so that the next request reads its own reply; beyond this many bytes it is
  // drained instead.
  static constexpr DWORD OverlongSkipLimit = 16 * 1024 * 1024;
  // The general response: a reply to any request.
  static constexpr BYTE GeneralResponseType = 9;

  using Reply = OBuffer<BYTE>;

  explicit PacketProtocol(const char* family);
  ~PacketProtocol() override;

  // Query mode: SendPacket (its reply is fetched by the next Receive). Status mode:
  // ExchangeStatusPackets. Neither mode: the family's SendJobUnit.
  bool Send(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // Query mode: the reply to the last packet, header included, cut to size. Status mode: the
  // queued replies end to end while they fit; *read is set to the bytes copied by this call.
  // Neither mode: false.
  bool Receive(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  void OnPreQuery() override;   // query mode on
  void OnPostQuery() override;  // query mode off
  void OnPreStatus() override;  // status mode on; the reply queue is emptied
  void OnPostStatus() override; // status mode off
  bool SupportsQueries() override;  // true

  // For tests and the host: the state the exchanges leave behind.
  bool InQueryMode() const { return m_queryMode; }
  bool InStatusMode() const { return m_statusMode; }
  BYTE LastPacketNumber() const { return m_lastPacketNumber; }
  DWORD LastMessageId() const { return m_lastMessageId; }
  std::size_t QueuedReplies() const { return m_replies.size(); }

protected:
  // ---- what the family supplies ----

  // Its packet object. FillInPacketNumber writes the packet number into byte 1 and answers it
  // (throwing the family's PrinterException for a packet of 2 bytes or fewer); GetCommandID
  // answers the message identifier, type << 16 | command (throwing for fewer than 4 bytes).
  virtual BYTE FillInPacketNumber(BYTE* packet, DWORD length) = 0;
  virtual DWORD GetCommandID(const BYTE* packet, DWORD length) = 0;
  // Whether length payload bytes (header excluded) make the whole reply to identifier.
  virtual bool IsResponseComplete(const BYTE* payload, DWORD length, DWORD identifier) = 0;
  // A reply that the completeness rule cannot yet call whole, but whose layout makes it whole when
  // no further byte comes for this long (TRV's identity: one model-code byte 0 or the start of a
  // string). 0, the default: never.
  virtual DWORD QuietCompletionMs(const BYTE* /*payload*/, DWORD /*length*/, DWORD /*identifier*/) { return 0; }
  // Called after a general response with at least one payload byte was read (whole or not).
  virtual void OnGeneralResponse(const BYTE* payload, DWORD length) = 0;
  // Whether a matching reply (header and payload) confirms its request: SendAndConfirm's rule.
  virtual bool IsConfirmed(const Reply& reply) = 0;
  // A job unit, sent outside both modes.
  virtual bool SendJobUnit(const void* data, std::uint32_t size, std::uint32_t* written) = 0;
  // A reply the status exchange read for its last packet (always at least the header). The
  // default queues it; a family may look at it, send follow-up packets and queue their replies
  // first (QueueReply).
  virtual void OnStatusReply(std::unique_ptr<Reply> reply);
  // Called by SendPacket just before a numbered packet is written (default: nothing). A family
  // whose packets all carry one number drains the port here, so that a late reply to an earlier
  // request is not taken for this one's.
  virtual void BeforeRequest() {}

  // ---- the machinery, for the family's own exchanges ----

  // Copies the packet, numbers the copy and writes it; on success sets *written = size and the
  // last packet number and identifier. The identifier is taken before anything is written, so a
  // packet too short for it (or for its number) throws before any byte goes out and changes
  // nothing. A null packet with a size answers false.
  bool SendPacket(const void* data, std::uint32_t size, std::uint32_t* written);
  // Writes an already numbered packet (the last values stay) and reads its reply.
  bool SendAndReadReply(BYTE packetNumber, const Reply& packet, DWORD identifier, Reply& reply);
  // SendAndReadReply, then the family's IsConfirmed.
  bool SendAndConfirm(BYTE packetNumber, const Reply& packet, DWORD identifier);
  // Reads one reply: the 4 header bytes within HeaderTimeoutMs, matched against the request (type
  // + 1 or the general response, the same packet number, the same command), then the payload
  // until IsResponseComplete, all within PayloadGiveUpMs of the header. A general response is
  // whole once a poll brings nothing more. On success reply = header + payload; otherwise reply
  // is untouched. A reply longer than ReplyBufferSize is skipped to its end and answers false
  // (LastReplyCut() then tells so).
  bool ReadPrinterResponsePacket(Reply& reply, BYTE packetNumber, DWORD identifier);
  // Whether the last ReadPrinterResponsePacket dropped a reply longer than ReplyBufferSize.
  bool LastReplyCut() const { return m_lastReplyCut; }
  void QueueReply(std::unique_ptr<Reply> reply);
  void ClearStatusReplies();

private:
  // The four status packets, each answered before the next goes out; a failed write ends it.
  bool ExchangeStatusPackets(const void* data, std::uint32_t size, std::uint32_t* written);

  bool m_queryMode = false;
  bool m_statusMode = false;
  BYTE m_lastPacketNumber = 0;
  DWORD m_lastMessageId = 0;
  std::vector<std::unique_ptr<Reply>> m_replies;
  bool m_queryReplyDue = false;  // the last query-mode Send wrote its packet
  bool m_lastReplyCut = false;
};
