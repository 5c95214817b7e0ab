// An emulated MOB printer: the packet engine with every Intercomm0 message installed, a numbered
// message store, the selected message and what the printer reports about itself (MobPrinterInfo).
// The handlers keep their own copy of the message identifiers and payload layouts, so a wrong
// constant on the driver's side shows as a message this printer does not know or a payload it
// cannot read.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PacketEngine.h"

namespace emu {

using MobRequest = PacketRequest;
using MobReply = PacketReply;
using MobFault = PacketFault;

struct MobFaultEntry {
  std::uint16_t number = 0;
  std::uint8_t level = 0;  // answered to 4/98
};

// What the printer reports (status and information), changed by tests and by printer-emulator's
// options (MobFamily.cpp).
struct MobPrinterInfo {
  std::uint32_t state = 2003;
  std::vector<MobFaultEntry> faults;
  bool faultLevels = true;  // byte 0 of the fault list: whether the driver looks levels up
  std::uint32_t overallPrintCount = 0;
  std::map<std::uint16_t, std::uint32_t> printCounts;  // by message number
  // The selected message's number when set; otherwise the one last selected.
  std::optional<std::uint16_t> selectedNumber;
  std::string serialNumber = "MOB-0001";
  std::uint8_t nozzleCode = 2;
  std::uint16_t hoursRemaining = 1500;
  std::uint16_t inkLevel = 70;
  std::uint16_t makeupLevel = 60;
  std::uint8_t activeStore = 1;
  // Messages the printer does not know: answered with a general response (code 1).
  std::vector<std::uint32_t> unsupported;
};

struct StoredMessage {
  std::u16string name;
  Bytes document;  // as downloaded: byte 1 holds the message number
};

class MobEngine : public PacketEngine {
public:
  using Handler = std::function<MobReply(MobEngine& engine, const MobRequest& request)>;

  MobEngine();  // with every MOB message installed

  // Installs or replaces the handler of a message.
  void Handle(std::uint32_t identifier, Framer framer, Handler handler);

  std::map<std::uint16_t, StoredMessage>& Store() { return store_; }
  const StoredMessage* Find(std::uint16_t number) const;
  // The number of the message of that name, 0 when there is none.
  std::uint16_t NumberOf(const std::u16string& name) const;
  // The lowest number no message has (from 1), 0 when the store is full.
  std::uint16_t NextFree() const;
  void StoreMessage(std::uint16_t number, StoredMessage message);
  void Delete(std::uint16_t number);
  void Select(std::uint16_t number);

  std::uint16_t selected = 0;            // 0: none
  std::vector<std::uint8_t> preSelects;  // the number bytes of each pre-select
  std::uint16_t storeSize = 250;         // numbers 1 to storeSize
  MobPrinterInfo info;

  std::string Summary() const override;

private:
  std::map<std::uint16_t, StoredMessage> store_;
};

// The printer paths under which the emulator mirrors what it holds.
// "messages/NNN.bin"; a deleted message's file is left empty.
std::string MobMessagePath(std::uint16_t number);
inline const std::string kMobSelectedFile = "selected.txt";

// The UTF-8 text of a name, for logs and the summary.
std::string MobNameText(const std::u16string& name);

// Installers of the MOB messages, called by the constructor in this order.
void InstallMobStoreHandlers(MobEngine& engine);   // name lookup, delete, next free, download, selects
void InstallMobStatusHandlers(MobEngine& engine);  // status and information

// Options of printer-emulator's MOB family that set what the printer reports; each takes a value.
bool IsMobPrinterInfoOption(const std::string& option);
bool ApplyMobPrinterInfoOption(MobPrinterInfo& info, const std::string& option, const std::string& value,
                               std::string* error);

}  // namespace emu
