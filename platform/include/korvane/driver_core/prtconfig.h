// The job-configuration record. Bytes 0-1023 are the framework's base part; the u32 at 1024
// is the family's signature (its low 16 bits are the record size); bytes 1028-1059 belong to
// the base as well; the family's fields (its extconfig) follow from byte 1060. The record is
// plain bytes: the framework copies it with memcpy at the size the family reports.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

class PrinterModel;
class prtstream;

class prtconfig {
public:
  static constexpr std::size_t kBaseSize = 1024;    // the base part before the signature
  static constexpr std::size_t kBaseEnd = 1060;     // first byte of the family's fields

  // Zeroes bytes 0-1059 (base part, signature, base-owned bytes).
  void Reset(const PrinterModel* model);
  // The base part has nothing to check.
  void Validate(const PrinterModel* model);
  // Writes the job's user text for the start (0) or the end (1) of the job to the stream;
  // nothing unless a user text is set (see SetUserTextProvider).
  void print_user(prtstream* stream, int which) const;
  void print_user(prtstream& stream, int which) const { print_user(&stream, which); }

  std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }

  // The user texts a job carries; the framework (and tests) install where they come from.
  using UserTextProvider = std::function<OString(const prtconfig& config, int which)>;
  static UserTextProvider SetUserTextProvider(UserTextProvider provider);

  std::uint8_t BaseData[kBaseSize];
  std::uint32_t ExtConfigSignature;
  std::uint8_t BaseOwned[32];
};
static_assert(sizeof(prtconfig) == prtconfig::kBaseEnd, "base part of the record is 1060 bytes");

// The five callbacks through which the framework creates or copies, frees, resets, validates
// and sizes a family's configuration record. GetExtConfigSize answers the record size + 8.
struct PrtConfigDependencies {
  prtconfig* (*CreateExtConfig)(const PrinterModel* model, const prtconfig* copyFrom) = nullptr;
  void (*FreeExtConfig)(prtconfig* config) = nullptr;
  void (*ResetExtConfig)(prtconfig* config, const PrinterModel* model) = nullptr;
  void (*ValidateExtConfig)(prtconfig* config, const PrinterModel* model) = nullptr;
  unsigned long (*GetExtConfigSize)() = nullptr;
};

// A printer's DEVMODE as seen through the family's configuration callbacks: the resolutions a
// job prints at.
class DevMode {
public:
  DevMode(const PrtConfigDependencies* deps, const DEVMODEW* devmode);
  int GetXResolution() const;
  int GetYResolution() const;

  // The stand-in's DEVMODE is opaque; the framework side registers where a DEVMODE's
  // resolutions come from (by default 0).
  using ResolutionSource = std::function<bool(const DEVMODEW* devmode, int& x, int& y)>;
  static ResolutionSource SetResolutionSource(ResolutionSource source);

private:
  const PrtConfigDependencies* deps_;
  const DEVMODEW* devmode_;
};
