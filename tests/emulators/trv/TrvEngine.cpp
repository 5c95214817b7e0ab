/*
 * Holds the label store, the selected label and the clock of the emulated printer, and gives the
 * handlers the means to read and change them. The constructor registers each message with a framer
 * and a handler: the framer works out from the leading bytes how long the payload is, and the
 * handler then picks its strings out by index. Stored files and the selected label's path are also
 * passed to Keep, so both should be changed through the methods here and not directly.
 */
#include "TrvEngine.h"

#include <cstdio>

#include "korvane/driver_core/ByteOrder.h"

namespace emu {

void PutString(Bytes& out, const std::string& s) {
  korvane::AppendBE32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Walks the length prefixes from the start, since a string's place depends on those before it. For
// 00 00 00 01 41 00 00 00 02 42 43 and index 1, it skips five bytes and returns "BC". An absent
// string and a present but empty one both give an empty result.
std::string TrvString(const TrvRequest& request, int index) {
  const Bytes& payload = request.payload;
  std::size_t pos = 0;
  for (int i = 0;; ++i) {
    if (pos + 4 > payload.size()) return {};
    const std::size_t n = korvane::ReadBE32(payload.data() + pos);
    // The check above ensures that this subtraction cannot wrap below zero.
    if (n > payload.size() - pos - 4) return {};
    if (i == index) return std::string(payload.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                                       payload.begin() + static_cast<std::ptrdiff_t>(pos + 4 + n));
    pos += 4 + n;
  }
}

TrvEngine::TrvEngine() {
  InstallTrvJobHandlers(*this);
  InstallTrvStatusHandlers(*this);
}

void TrvEngine::Handle(std::uint32_t identifier, Framer framer, Handler handler) {
  HandleAs<TrvEngine>(identifier, std::move(framer), std::move(handler));
}

// The framer gives no size until every length prefix has arrived. The size it then returns may
// exceed the bytes at hand: Strings(3, 1) with lengths 2, 3 and 4 gives 6 + 7 + 8 + 1 = 22.
TrvEngine::Framer TrvEngine::Strings(int count, std::size_t trailingBytes) {
  return [count, trailingBytes](const std::uint8_t* p, std::size_t length) -> std::optional<std::size_t> {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
      if (pos + 4 > length) return std::nullopt;
      pos += 4 + std::size_t{korvane::ReadBE32(p + pos)};
    }
    return pos + trailingBytes;
  };
}

const StoredFile* TrvEngine::Find(const std::string& path) const {
  auto it = store_.find(path);
  return it == store_.end() ? nullptr : &it->second;
}

void TrvEngine::StoreFile(const std::string& path, const StoredFile& file) {
  store_[path] = file;
  Keep(path, file.content);
}

void TrvEngine::SelectLabel(const std::string& path) {
  // Selecting the current label again does not write the mirror file again.
  if (path == selectedLabel) return;
  selectedLabel = path;
  const std::string text = path + "\n";
  Keep(kTrvSelectedFile, Bytes(text.begin(), text.end()));
}

std::string TrvEngine::Summary() const {
  std::string out = "stored files: " + std::to_string(store_.size()) + "\n";
  for (const auto& [path, file] : store_) {
    out += "  " + path + "  " + std::to_string(file.content.size()) + " bytes, content type " +
           std::to_string(file.contentType) + "\n";
  }
  out += "selected label: " + (selectedLabel.empty() ? std::string("(none)") : selectedLabel) + "\n";
  if (clock) {
    const auto& c = *clock;
    char line[128];
    std::snprintf(line, sizeof line, "printer clock: %04d-%02d-%02d %02d:%02d:%02d\n", c[0], c[1], c[2], c[3], c[4],
                  c[5]);
    out += line;
  }
  return out;
}

}  // namespace emu
