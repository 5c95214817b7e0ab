// Fuzz target: a THP printer's reply to a settings request, parsed into the settings block; and
// the block's registry copy read back from any 240 bytes. A refused reply leaves its slot alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ThpOnlineConfig.h"
#include "extstream.h"
#include "korvane/config_base/prtui.h"

namespace {

// Answers the query calls the configuration makes on its stream without any printer: each step
// reports success, so the parser always gets as far as QueryResponseBinary, which hands it the
// fuzz bytes. The handle 1 is only a non-null marker.
struct OneReply : IQuerySink {
  HANDLE QueryStart(const OString&) override { return reinterpret_cast<HANDLE>(1); }
  bool QueryRequest(const OString&, const OString&, bool) override { return true; }
  bool QueryWrite(const void*, std::size_t) override { return true; }
  bool QueryEnd() override { return true; }
  bool QueryExecute(const OString&, HANDLE, HWND, bool) override { return true; }
  bool QueryExecuteSilently(DWORD) override { return true; }
  bool QueryResponseBinary(const OString&, OBuffer<BYTE>& out) override {
    out.Empty();
    out.Append(reply.data(), reply.size());
    return true;
  }
  std::vector<std::uint8_t> reply;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  // The remainder keeps any first byte inside SettingTable; the same index picks the slot to watch
  // and the id to request.
  const std::size_t slot = in.Byte() % SettingCount;
  OneReply sink;
  sink.reply = in.Rest();
  extstream stream;
  stream.SetQuerySink(&sink);
  prtui ui;
  ui.m_stream = &stream;
  ThpOnlineConfig config;
  config.SetPrtUi(&ui);
  config.SetDefaultSettings();
  // This has to be a copy, because the parse may write to the slot that the reference below looks
  // at.
  const SettingSlot before = config.m_parameters.slots[slot];
  const bool ok = config.ParseSettingsReply(OString("label"), SettingTable[slot].id);
  const SettingSlot& after = config.m_parameters.slots[slot];
  if (ok) {
    FUZZ_CHECK(std::isfinite(after.value) && std::isfinite(after.minimum) && std::isfinite(after.maximum) &&
               std::isfinite(after.scale));
  } else {
    FUZZ_CHECK(std::memcmp(&before, &after, sizeof before) == 0);
  }
  // SetBlockBytes gets a pointer and no length, so a shorter input must not reach it.
  if (sink.reply.size() >= SettingBlockBytes) {
    ThpOnlineConfig copy;
    if (copy.SetBlockBytes(sink.reply.data()))
      for (const SettingSlot& s : copy.m_parameters.slots) FUZZ_CHECK(std::isfinite(s.value) && std::isfinite(s.scale));
  }
  // The stream is a local object, so the pointer is cleared before the destructor of ui runs.
  ui.m_stream = nullptr;
  return 0;
}
