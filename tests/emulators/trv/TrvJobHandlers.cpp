// The job side of the emulated printer: files into the label store, label selection, pre-select
// and the printer clock.
#include "TrvEngine.h"
#include "korvane/driver_core/ByteOrder.h"

namespace emu {
namespace {

constexpr std::uint32_t kFileTransfer = 0x703FF;
constexpr std::uint32_t kSelectLabel = 0x703F1;
constexpr std::uint32_t kPreSelect = 0x70405;
constexpr std::uint32_t kSetClock = 0x60BD1;

bool KnownStore(const std::string& store) {
  return store == "\\[DefaultStore]\\Labels" || store == "\\[DefaultStore]\\Labels\\IMAGE";
}

// Payload: store path, file name, content (three strings), then the content type byte.
TrvReply FileTransfer(TrvEngine& engine, const TrvRequest& request) {
  const std::string store = TrvString(request, 0);
  const std::string name = TrvString(request, 1);
  if (!KnownStore(store) || name.empty()) return TrvReply::Refuse(1);
  std::size_t pos = 8 + store.size() + name.size();
  const std::size_t length = korvane::ReadBE32(request.payload.data() + pos);
  pos += 4;
  StoredFile file;
  file.content.assign(request.payload.begin() + static_cast<std::ptrdiff_t>(pos),
                      request.payload.begin() + static_cast<std::ptrdiff_t>(pos + length));
  file.contentType = request.payload.back();
  engine.StoreFile(store + "\\" + name, file);
  return TrvReply::Confirm();
}

// Payload: store path and file name; refused when the label is not in the store.
TrvReply SelectLabel(TrvEngine& engine, const TrvRequest& request) {
  const std::string path = TrvString(request, 0) + "\\" + TrvString(request, 1);
  if (!engine.Find(path)) return TrvReply::Refuse(1);
  engine.SelectLabel(path);
  return TrvReply::Confirm();
}

TrvReply PreSelect(TrvEngine& engine, const TrvRequest&) {
  ++engine.preSelects;
  return TrvReply::Confirm();
}

// Payload: year (16 bits), month, day, hour, minute, second.
TrvReply SetClock(TrvEngine& engine, const TrvRequest& request) {
  const auto& p = request.payload;
  const int year = (p[0] << 8) | p[1];
  if (p[2] < 1 || p[2] > 12 || p[3] < 1 || p[3] > 31 || p[4] > 23 || p[5] > 59 || p[6] > 59) return TrvReply::Refuse(1);
  engine.clock = std::vector<int>{year, p[2], p[3], p[4], p[5], p[6]};
  return TrvReply::Confirm();
}

}  // namespace

void InstallTrvJobHandlers(TrvEngine& engine) {
  engine.Handle(kFileTransfer, TrvEngine::Strings(3, 1), FileTransfer);
  engine.Handle(kSelectLabel, TrvEngine::Strings(2), SelectLabel);
  engine.Handle(kPreSelect, TrvEngine::Fixed(5), PreSelect);
  engine.Handle(kSetClock, TrvEngine::Fixed(7), SetClock);
}

}  // namespace emu
