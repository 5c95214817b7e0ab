// The TRV printer-information queries: Intercomm5 read requests sent through the output stream's
// query calls, and their replies read into a property set and name lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Intercomm5.h"
#include "korvane/win32.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OPropertySet.h"
#include "korvane/driver_core/OString.h"

class prtstream;

class TrvQuery {
public:
  // Message identifiers (type << 16 | command) of the requests this query sends.
  static constexpr DWORD kStoreLabels = intercomm5::kLabelNames;              // 4/1003
  static constexpr DWORD kDefaultLabelStore = intercomm5::kDefaultLabelStore;  // 4/1050
  static constexpr DWORD kPrinterIdentity = intercomm5::kPrinterIdentity;      // 4/3073
  static constexpr DWORD kNameList5041 = intercomm5::kNameList5041;            // 4/5041
  static constexpr DWORD kInkLevel = intercomm5::kInkLevel;                    // 4/10078
  static constexpr DWORD kSolventLevel = intercomm5::kSolventLevel;            // 4/10079
  static constexpr DWORD kInkState = intercomm5::kInkState;                    // 4/10080
  static constexpr DWORD kHoursRemaining = intercomm5::kHoursRemaining;        // 4/10100
  static constexpr DWORD kNameList11601 = intercomm5::kNameList11601;          // 4/11601

  struct Request {
    DWORD message;
    UINT stringId;  // the text that names the request in the query
  };
  // The information requests, in the order they are sent and read.
  static const Request InformationQueryTable[8];

  static constexpr UINT kTitleId = 552;
  static constexpr UINT kStoreLabelsId = 10413;
  static constexpr DWORD kSilentTimeoutMs = 30000;

  using StringSource = std::function<OString(UINT id)>;

  // window null: the queries run silently, bounded by kSilentTimeoutMs.
  TrvQuery(prtstream* stream, HWND window, StringSource strings);

  // Sends the information requests and reads every reply; false when the query did not run.
  bool QueryPrinterInformation();
  // Reads the label names of the default store (nothing when no store name is known).
  void QueryStoreLabels();

  // The request packet for a message, packet number 0.
  void BuildRequest(OBuffer<BYTE>& buffer, DWORD message) const;
  // One reply (header and payload) into the property set or a list.
  void InterpretResponse(DWORD message, const BYTE* reply, std::size_t length);
  void InterpretResponse(DWORD message, const OBuffer<BYTE>& reply) {
    InterpretResponse(message, reply.GetData(), reply.GetLength());
  }
  // A list of strings (32-bit count, then per item a 32-bit length and its bytes) into list.
  static void ExtractNameList(const BYTE* payload, std::size_t length, OStringArray& list);

  // The model name for a printer-identity model code, or null for an unknown code.
  static const char* ModelName(BYTE code);

  const OPropertySet& Results() const { return results_; }
  const OStringArray& LabelNames() const { return labelNames_; }
  const OStringArray& Names11601() const { return names11601_; }
  const OStringArray& Names5041() const { return names5041_; }
  const OString& DefaultLabelStore() const { return defaultStore_; }

private:
  OString Text(UINT id) const { return strings_ ? strings_(id) : OString(); }

  prtstream* stream_;
  HWND window_;
  StringSource strings_;
  OPropertySet results_;
  OStringArray labelNames_;
  OStringArray names11601_;
  OStringArray names5041_;
  OString defaultStore_;
  std::string defaultStoreBytes_;  // as the printer sent it
};
