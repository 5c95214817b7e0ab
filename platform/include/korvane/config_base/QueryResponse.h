// The bytes a printer answered to a query, as one array. Every accessor stays inside the bytes:
// positions outside the array read as absent, never past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

namespace CommunicationLayer {

class QueryResponse {
public:
  QueryResponse() = default;
  QueryResponse(const void* data, std::size_t size) { Append(data, size); }

  void Append(const void* data, std::size_t size);
  void SetData(const void* data, std::size_t size) { bytes_.clear(); Append(data, size); }
  void Empty() { bytes_.clear(); }

  long GetLength() const { return static_cast<long>(bytes_.size()); }
  const BYTE* GetData() const { return bytes_.data(); }
  const std::vector<BYTE>& Bytes() const { return bytes_; }
  // The byte at index, or 0 outside the array.
  BYTE GetAt(long index) const;
  BYTE operator[](long index) const { return GetAt(index); }

  // The index of the first byte equal to value at or after start, or -1 when there is none.
  long Find(BYTE value, long start = 0) const;
  // The bytes from start, at most length of them, as narrow (Windows-1252) text.
  OString StringField(long start, long length) const;
  // True when the reply ends with the given byte, or with the given narrow text.
  bool IsLast(BYTE value) const;
  bool IsLast(const char* text) const;

private:
  std::vector<BYTE> bytes_;
};

}  // namespace CommunicationLayer
