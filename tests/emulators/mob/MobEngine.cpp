/*
 * Keeps the numbered messages and the selection, and mirrors both through Keep as they change. The
 * constructor installs the handlers, which Handle wraps with a check for messages set as
 * unsupported. StoreMessage, Delete and Select update the state and its mirrored copy together, so
 * changing the map or selected directly leaves the mirror behind.
 */
#include "MobEngine.h"

#include <cstdio>

namespace emu {

std::string MobNameText(const std::u16string& name) {
  std::string out;
  for (char16_t c : name) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes up to 0x7FF: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string MobMessagePath(std::uint16_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "messages/%03u.bin", static_cast<unsigned>(number));
  return name;
}

MobEngine::MobEngine() {
  InstallMobStoreHandlers(*this);
  InstallMobStatusHandlers(*this);
}

// Every handler first refuses messages the test made unknown to the printer.
void MobEngine::Handle(std::uint32_t identifier, Framer framer, Handler handler) {
  HandleAs<MobEngine>(identifier, std::move(framer),
                      [identifier, handler = std::move(handler)](MobEngine& engine, const MobRequest& request) {
                        // The list is read at each request, so a test can change it after the
                        // handlers are installed.
                        for (std::uint32_t id : engine.info.unsupported)
                          if (id == identifier) return MobReply::General(1);
                        return handler(engine, request);
                      });
}

const StoredMessage* MobEngine::Find(std::uint16_t number) const {
  auto it = store_.find(number);
  return it == store_.end() ? nullptr : &it->second;
}

std::uint16_t MobEngine::NumberOf(const std::u16string& name) const {
  // The map is ordered by number, so the lowest number wins when names repeat.
  for (const auto& [number, message] : store_)
    if (message.name == name) return number;
  return 0;
}

std::uint16_t MobEngine::NextFree() const {
  // The counter is wider than the numbers: with a storeSize of 65535 a 16-bit one would wrap and
  // never end the loop.
  for (std::uint32_t n = 1; n <= storeSize; ++n)
    if (!store_.count(static_cast<std::uint16_t>(n))) return static_cast<std::uint16_t>(n);
  return 0;
}

void MobEngine::StoreMessage(std::uint16_t number, StoredMessage message) {
  // Must come before the move, which takes the document away.
  Keep(MobMessagePath(number), message.document);
  store_[number] = std::move(message);
}

void MobEngine::Delete(std::uint16_t number) {
  store_.erase(number);
  Keep(MobMessagePath(number), {});
  // Deselecting also rewrites the selection file, which would otherwise still name the deleted
  // message.
  if (selected == number) Select(0);
}

void MobEngine::Select(std::uint16_t number) {
  selected = number;
  const StoredMessage* message = Find(number);
  // A number without a stored message is accepted and written without a name; 0 leaves just the
  // line end.
  const std::string text =
      number == 0 ? std::string("\n") : std::to_string(number) + " " + (message ? MobNameText(message->name) : "") + "\n";
  Keep(kMobSelectedFile, Bytes(text.begin(), text.end()));
}

std::string MobEngine::Summary() const {
  std::string out = "stored messages: " + std::to_string(store_.size()) + "\n";
  for (const auto& [number, message] : store_)
    out += "  " + std::to_string(number) + "  " + MobNameText(message.name) + "  " +
           std::to_string(message.document.size()) + " bytes\n";
  const StoredMessage* current = Find(selected);
  out += "selected message: " +
         (selected == 0 ? std::string("(none)") : std::to_string(selected) + (current ? " " + MobNameText(current->name) : "")) +
         "\n";
  out += "pre-selects: " + std::to_string(preSelects.size()) + "\n";
  return out;
}

}  // namespace emu
