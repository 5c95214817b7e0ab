// An emulated TRV printer: the packet engine with the TRV messages installed (TrvJobHandlers.cpp,
// TrvStatusHandlers.cpp), a label store, the selected label and the printer clock. The handlers
// keep their own copy of the message identifiers and payload layouts, so a wrong constant on the
// driver's side shows as a message this printer does not know or a payload it cannot read.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PacketEngine.h"

namespace emu {

using TrvRequest = PacketRequest;
using TrvReply = PacketReply;
using TrvFault = PacketFault;

struct StoredFile {
  Bytes content;
  std::uint8_t contentType = 0;
};

class TrvEngine : public PacketEngine {
public:
  using Handler = std::function<TrvReply(TrvEngine& engine, const TrvRequest& request)>;

  TrvEngine();  // with every TRV message installed

  // Installs or replaces the handler of a message.
  void Handle(std::uint32_t identifier, Framer framer, Handler handler);
  // A framer for a payload of count strings (see PutString), then trailingBytes more.
  static Framer Strings(int count, std::size_t trailingBytes = 0);

  // The label store, by full path "\store\name".
  std::map<std::string, StoredFile>& Store() { return store_; }
  const StoredFile* Find(const std::string& path) const;
  void StoreFile(const std::string& path, const StoredFile& file);
  void SelectLabel(const std::string& path);

  std::string selectedLabel;  // full path of the selected label, empty when none
  int preSelects = 0;
  std::optional<std::vector<int>> clock;  // year, month, day, hour, minute, second once set

  std::string Summary() const override;

private:
  std::map<std::string, StoredFile> store_;
};

// The printer path under which the emulator mirrors the selected label's path.
inline const std::string kTrvSelectedFile = "selected.txt";

// TRV strings: a 32-bit length, then the bytes.
void PutString(Bytes& out, const std::string& s);
// The index-th string of the payload when the payload is a row of strings; empty when absent.
std::string TrvString(const TrvRequest& request, int index);

// Installers of the TRV messages, called by the constructor in this order.
void InstallTrvJobHandlers(TrvEngine& engine);     // file transfer, select, pre-select, clock
void InstallTrvStatusHandlers(TrvEngine& engine);  // status and information (TrvPrinterInfo.h)

}  // namespace emu
