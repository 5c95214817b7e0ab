// Fuzz target: a reply line of the marker as the information query reads it, for the version row
// and every token row.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "LzrQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reply is read as narrow text up to its first zero byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const OString reply(std::string(text.c_str()));
  LzrQuery query([](int id) { return OString::Formatted("S%d", id); }, nullptr);
  query.ParseVersionReply(reply);
  FUZZ_CHECK(query.Results().Has("Version"));
  for (const LzrQuery::Row& row : LzrQuery::Rows) {
    const OString value = LzrQuery::ParseReplyToken(reply, row.token, OString("(S494)"));
    FUZZ_CHECK(value.GetLength() <= reply.GetLength() || value == OString("(S494)"));
  }
  return 0;
}
