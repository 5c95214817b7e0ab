// Fuzz target: replies to the MOB information requests as MobQuery::InterpretResponse reads
// them. The first byte picks the table row (or the download dialogue's identifiers); the rest is
// the reply, header included.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MobQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  static const DWORD kExtra[] = {0x7003B, 0x70147, 0x7003F, 0x70014};
  const std::size_t rows = std::size(MobQuery::InformationQueryTable);
  const std::size_t pick = in.Byte() % (rows + std::size(kExtra));
  const DWORD id = pick < rows ? MobQuery::InformationQueryTable[pick].message : kExtra[pick - rows];
  const auto reply = in.Rest();
  OPropertySet set;
  MobQuery::InterpretResponse(set, id, reply.data(), reply.size());
  FUZZ_CHECK(set.GetCount() <= 1);
  (void)set.GetString("Serial_Number").ToUtf8();
  return 0;
}
