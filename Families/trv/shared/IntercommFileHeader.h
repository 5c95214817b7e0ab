// The file header that precedes every file the TRV print module sends: what the file holds and
// where the printer stores it. The configuration module's protocol object reads it back.
#pragma once
#include "korvane/win32.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/OString.h"

class IntercommFileHeader {
public:
  static constexpr BYTE ContentTypeLabel = 1;
  static constexpr BYTE ContentTypeImage = 5;

  IntercommFileHeader() = default;
  IntercommFileHeader(BYTE contentType, const OString& storageLocation, const OString& fileName)
      : ContentType(contentType), StorageLocation(storageLocation), FileName(fileName) {}
  virtual ~IntercommFileHeader() = default;

  // Reads the header back from its XML text (length bytes, a terminating zero byte allowed).
  // Text that does not start with "<?xml" or does not parse leaves every field empty or 0.
  void ReadFromXml(const char* text, DWORD length);

  BYTE ContentType = 0;
  OString StorageLocation;
  OString FileName;
};

// Replaces the contents of out with the header's compact XML text and its terminating zero byte.
// Names are written as UTF-8, as the declaration says.
void WriteIntercommFileHeader(const IntercommFileHeader& header, OBuffer<BYTE>& out);
