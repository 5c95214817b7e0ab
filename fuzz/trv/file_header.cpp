// Fuzz target: the XML file header at the front of a job unit, as the protocol object reads it
// back. What was read must survive being written and read again unchanged.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "IntercommFileHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IntercommFileHeader header;
  header.ReadFromXml(reinterpret_cast<const char*>(data), static_cast<DWORD>(size));

  OBuffer<BYTE> text;
  WriteIntercommFileHeader(header, text);
  IntercommFileHeader again;
  again.ReadFromXml(reinterpret_cast<const char*>(text.GetData()), static_cast<DWORD>(text.GetSize()));
  FUZZ_CHECK(again.ContentType == header.ContentType);
  FUZZ_CHECK(again.StorageLocation == header.StorageLocation);
  FUZZ_CHECK(again.FileName == header.FileName);
  return 0;
}
