// The bytes of one query the framework sends to a printer (for example a family's status query).
#pragma once
#include <cstdint>
#include <vector>

#include "korvane/win32.h"

namespace CommunicationLayer {

class QueryCommand {
public:
  // Replaces the command with a copy of size bytes (nothing when data is null).
  void SetBinary(const void* data, DWORD size);
  void Empty() { bytes_.clear(); }

  const BYTE* GetData() const { return bytes_.data(); }
  DWORD GetLength() const { return static_cast<DWORD>(bytes_.size()); }
  const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
  std::vector<BYTE> bytes_;
};

}  // namespace CommunicationLayer
