/*
 * Asks a THP printer for its status and translates the answer. A fixed request goes out, the reply
 * counts as complete at its closing ETB, and the decimal status number in it is looked up in a
 * table that yields the framework's code. No state is kept between calls.
 */
#include "CommunicationInterface_THP.h"

#include <limits>

// Several numbers share one code: 4004, 4005, 4007 and 4008 all give 0xC. Zero, the result of a
// reply without a number, falls to the default.
std::uint32_t PrinterStateMap(std::uint32_t printerStatus) {
  switch (printerStatus) {
    case 4001: return 0x10019;
    case 4002: return 0x3;
    case 4003: return 0x10034;
    case 4004:
    case 4005:
    case 4007:
    case 4008: return 0xC;
    case 4006: return 0xA1000000;
    case 4009: return 0x6;
    case 4010: return 0xE;
    case 4011: return 0x10010;
    case 4012:
    case 4013:
    case 4015:
    case 4102: return 0x2;
    case 4014: return 0x10030;
    case 4101: return 0x4;
    default: return 0x1;
  }
}

bool CommunicationInterface_THP::Initialize(const PrinterInfo& info) {
  return CommunicationLayer::CommunicationInterface::Initialize(info);
}

CommunicationInterface_THP::~CommunicationInterface_THP() = default;

void CommunicationInterface_THP::BuildStatusQuery(CommunicationLayer::QueryCommand& query) {
  // Sends all 26 bytes of the array, which has no closing zero.
  query.SetBinary(StatusQuery, sizeof StatusQuery);
}

std::uint32_t CommunicationInterface_THP::ParseStatusReply(const CommunicationLayer::QueryCommand&,
                                                           const CommunicationLayer::QueryResponse& reply,
                                                           CommunicationLayer::StatusResponse& status) {
  const long n = reply.GetLength();
  if (n < MinimumReply) return 0;
  // The number follows the first "=" after the first SOH; without either it reads as 0.
  long pos = n;
  const long soh = reply.Find(0x01);
  if (soh >= 0) {
    const long equals = reply.Find('=', soh + 1);
    if (equals >= 0) pos = equals + 1;
  }
  // Digits up to the first ","; anything else is skipped. A number beyond 32 bits is no state
  // the table knows.
  std::uint64_t number = 0;
  bool overflow = false;
  for (; pos < n; ++pos) {
    const BYTE b = reply[pos];
    if (b == ',') break;
    if (b < '0' || b > '9') continue;
    number = number * 10 + (b - '0');
    // Checked after each digit, so the 64-bit product cannot overflow. The flag stays set although
    // the number restarts at 0, so later digits cannot form a known state.
    if (number > std::numeric_limits<std::uint32_t>::max()) {
      overflow = true;
      number = 0;
    }
  }
  status.AddStatus(overflow ? 0x1 : PrinterStateMap(static_cast<std::uint32_t>(number)));
  // The whole reply counts as used even when its number is unknown.
  return static_cast<std::uint32_t>(n);
}

int CommunicationInterface_THP::IsQueryComplete(const CommunicationLayer::QueryCommand&,
                                                const CommunicationLayer::QueryResponse& reply) {
  return reply.IsLast(static_cast<BYTE>(0x17)) ? 1 : 0;
}

void* CreateCommunicationInterface() { return new CommunicationInterface_THP(); }
