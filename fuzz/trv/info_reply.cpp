// Fuzz target: the replies to the printer-information requests as TrvQuery reads them. The input
// is a run of replies, each a selector byte (which request it answers), a 16-bit length and
// the reply bytes (header and payload).
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "TrvQuery.h"

namespace {

// Every request the query sends, and one it does not know.
constexpr DWORD kMessages[] = {
    TrvQuery::kPrinterIdentity, TrvQuery::kHoursRemaining,     TrvQuery::kInkLevel,
    TrvQuery::kSolventLevel,    TrvQuery::kInkState,           TrvQuery::kDefaultLabelStore,
    TrvQuery::kNameList5041,    TrvQuery::kNameList11601,      TrvQuery::kStoreLabels,
    0x40001,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  TrvQuery query(nullptr, nullptr, nullptr);
  while (in.Left() > 0) {
    const DWORD message = kMessages[in.Byte() % std::size(kMessages)];
    const std::vector<BYTE> reply = in.Take(in.Word());
    query.InterpretResponse(message, reply.data(), reply.size());

    // The same bytes read as a bare name list: every name taken must lie within them.
    OStringArray names;
    TrvQuery::ExtractNameList(reply.data(), reply.size(), names);
    std::size_t bytes = 4;
    for (const OString& name : names) bytes += 4 + name.Narrow().size();
    FUZZ_CHECK(names.GetSize() == 0 || bytes <= reply.size());
  }

  // The store's label request carries the store name read from a reply (as the printer sent it),
  // its length field saying how long it is.
  OBuffer<BYTE> request;
  query.BuildRequest(request, TrvQuery::kStoreLabels);
  FUZZ_CHECK(request.GetSize() >= 12 && korvane::ReadBE32(request.GetData() + 4) == request.GetSize() - 12);
  FUZZ_CHECK(query.DefaultLabelStore().IsEmpty() == (request.GetSize() == 12));
  return 0;
}
