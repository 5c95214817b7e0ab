// The status and information side of the emulated printer.
#include <algorithm>
#include <utility>

#include "TrvPrinterInfo.h"
#include "korvane/driver_core/ByteOrder.h"

namespace emu {
namespace {

// Each identifier is paired with its payload framer and reply function in
// InstallTrvStatusHandlers.
constexpr std::uint32_t kStoreLabels = 0x403EB;
constexpr std::uint32_t kSelectedJob = 0x403F7;
constexpr std::uint32_t kPrintCounters = 0x40404;
constexpr std::uint32_t kDefaultStore = 0x4041A;
constexpr std::uint32_t kIdentity = 0x40C01;
constexpr std::uint32_t kFaultList = 0x40FA0;
constexpr std::uint32_t kPrinterState = 0x40FAA;
// The low 16 bits hold the number used in the name: 0x13B1 is 5041, and 0x2D51 in kNames11601 is
// 11601.
constexpr std::uint32_t kNames5041 = 0x413B1;
constexpr std::uint32_t kInkLevel = 0x4275E;
constexpr std::uint32_t kSolventLevel = 0x4275F;
constexpr std::uint32_t kInkState = 0x42760;
constexpr std::uint32_t kHoursRemaining = 0x42774;
constexpr std::uint32_t kNames11601 = 0x42D51;

constexpr std::uint8_t kPropertyNotSupported = 1;

// A 32-bit count, then each name with its own length: "A" and "BC" take 4 + 5 + 6 = 15 bytes. An
// empty list is just the four zero bytes of the count.
Bytes NameList(const std::vector<std::string>& names) {
  Bytes out;
  korvane::AppendBE32(out, static_cast<std::uint32_t>(names.size()));
  for (const std::string& n : names) PutString(out, n);
  return out;
}

// A path without a backslash is returned whole; one that ends in a backslash gives an empty name.
std::string LastPart(const std::string& path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every handler first refuses messages the test made unknown to the printer.
TrvEngine::Handler Known(std::uint32_t id, Bytes (*reply)(TrvEngine&, const TrvRequest&)) {
  // The unsupported list is read on each request, not at installation, so a test can change it
  // while the engine runs. The id is captured because the reply functions do not know which
  // message they serve.
  return [id, reply](TrvEngine& engine, const TrvRequest& request) {
    const TrvPrinterInfo& info = TrvPrinterInfoOf(engine);
    if (std::find(info.unsupported.begin(), info.unsupported.end(), id) != info.unsupported.end())
      return TrvReply::General(kPropertyNotSupported);
    // The reply functions build only the payload; it becomes a full reply here.
    return TrvReply{std::nullopt, reply(engine, request), false};
  };
}

Bytes State(TrvEngine& e, const TrvRequest&) {
  Bytes out;
  korvane::AppendBE32(out, TrvPrinterInfoOf(e).state);
  return out;
}

// A count byte, then per fault its number, 13 bytes the driver does not read, and its level.
Bytes Faults(TrvEngine& e, const TrvRequest&) {
  const auto& faults = TrvPrinterInfoOf(e).faults;
  // The count is a single byte, so of 300 faults the first 255 are sent. Count and loop use the
  // same n and cannot disagree.
  const std::size_t n = std::min<std::size_t>(faults.size(), 255);
  Bytes out{static_cast<std::uint8_t>(n)};
  for (std::size_t i = 0; i < n; ++i) {
    // Each entry takes 2 + 13 + 2 = 17 bytes, so two faults make a payload of 35 bytes with the
    // count.
    korvane::AppendBE16(out, faults[i].number);
    out.insert(out.end(), 13, 0);
    korvane::AppendBE16(out, faults[i].level);
  }
  return out;
}

// 20 bytes: a reserved word, the overall count, the selected job's count, 8 reserved bytes.
Bytes Counters(TrvEngine& e, const TrvRequest&) {
  const TrvPrinterInfo& info = TrvPrinterInfoOf(e);
  Bytes out;
  korvane::AppendBE32(out, 0);
  korvane::AppendBE32(out, info.overallPrintCount);
  korvane::AppendBE32(out, info.selectedJobPrintCount);
  out.insert(out.end(), 8, 0);
  return out;
}

// Store path, file name and a third string, the job name, 13 bytes, and no 16-bit units.
Bytes SelectedJob(TrvEngine& e, const TrvRequest&) {
  const TrvPrinterInfo& info = TrvPrinterInfoOf(e);
  const std::string path = e.selectedLabel;
  // A job name set by the test replaces only the fourth string; the store path and file name still
  // come from the selected label.
  const std::string name = info.selectedJob ? *info.selectedJob : LastPart(path);
  const std::size_t slash = path.rfind('\\');
  Bytes out;
  // The label "\[DefaultStore]\Labels\a.txt" is split into "\[DefaultStore]\Labels" and "a.txt".
  // With no label selected there is no backslash, and both strings are sent empty.
  PutString(out, slash == std::string::npos ? "" : path.substr(0, slash));
  PutString(out, LastPart(path));
  PutString(out, "");
  PutString(out, name);
  out.insert(out.end(), 13, 0);
  korvane::AppendBE32(out, 0);
  return out;
}

// The two forms differ in layout: a text carries its 32-bit length, a model code is one bare byte.
Bytes Identity(TrvEngine& e, const TrvRequest&) {
  const TrvPrinterInfo& info = TrvPrinterInfoOf(e);
  Bytes out;
  if (info.identityText)
    PutString(out, *info.identityText);
  else
    out.push_back(info.modelCode);
  return out;
}

Bytes Hours(TrvEngine& e, const TrvRequest&) {
  Bytes out;
  korvane::AppendBE16(out, TrvPrinterInfoOf(e).hoursRemaining);
  return out;
}

// The braces make a payload of one byte with this value, not a payload of that many bytes.
Bytes Ink(TrvEngine& e, const TrvRequest&) { return {TrvPrinterInfoOf(e).inkLevel}; }
Bytes Solvent(TrvEngine& e, const TrvRequest&) { return {TrvPrinterInfoOf(e).solventLevel}; }
Bytes InkState(TrvEngine& e, const TrvRequest&) { return {TrvPrinterInfoOf(e).inkState}; }

Bytes DefaultStore(TrvEngine& e, const TrvRequest&) {
  Bytes out;
  PutString(out, TrvPrinterInfoOf(e).defaultStore);
  return out;
}

// Payload: the store name, then 00 01 00 00.
Bytes StoreLabels(TrvEngine& e, const TrvRequest& request) {
  // A store that holds no files is not an error: its reply lists only the extra labels.
  return NameList(TrvStoreLabels(e, TrvString(request, 0)));
}

Bytes Names5041(TrvEngine& e, const TrvRequest&) { return NameList(TrvPrinterInfoOf(e).names5041); }
Bytes Names11601(TrvEngine& e, const TrvRequest&) { return NameList(TrvPrinterInfoOf(e).names11601); }

}  // namespace

// The options and the replies both reach the information through this function, so what one sets
// the other reports.
TrvPrinterInfo& TrvPrinterInfoOf(TrvEngine& engine) { return engine.Extension<TrvPrinterInfo>(); }

std::vector<std::string> TrvStoreLabels(TrvEngine& engine, const std::string& store) {
  std::vector<std::string> names;
  // The closing backslash keeps a store "\A" from matching files of a store "\AB".
  const std::string prefix = store + "\\";
  for (const auto& [path, file] : engine.Store()) {
    // Takes files directly in the store only: for "\[DefaultStore]\Labels", "a.txt" is listed, but
    // a file under its IMAGE folder has a further backslash and is left out.
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('\\', prefix.size()) == std::string::npos)
      names.push_back(path.substr(prefix.size()));
  }
  const auto& extra = TrvPrinterInfoOf(engine).extraLabels;
  // Extras follow the stored names, which come in path order. A name in both places is listed
  // twice.
  names.insert(names.end(), extra.begin(), extra.end());
  return names;
}

void InstallTrvStatusHandlers(TrvEngine& engine) {
  // Passing the id once for both the registration and the unsupported check keeps the two the
  // same. The engine reference is used only during installation; handlers get the engine with each
  // request.
  const auto handle = [&engine](std::uint32_t id, TrvEngine::Framer framer,
                                 Bytes (*reply)(TrvEngine&, const TrvRequest&)) {
    engine.Handle(id, std::move(framer), Known(id, reply));
  };
  handle(kPrinterState, TrvEngine::Fixed(0), State);
  handle(kFaultList, TrvEngine::Fixed(0), Faults);
  // The one payload byte here and in the selected job request is framed but not read.
  handle(kPrintCounters, TrvEngine::Fixed(1), Counters);
  handle(kSelectedJob, TrvEngine::Fixed(1), SelectedJob);
  handle(kIdentity, TrvEngine::Fixed(0), Identity);
  handle(kHoursRemaining, TrvEngine::Fixed(0), Hours);
  handle(kInkLevel, TrvEngine::Fixed(0), Ink);
  handle(kSolventLevel, TrvEngine::Fixed(0), Solvent);
  handle(kInkState, TrvEngine::Fixed(0), InkState);
  handle(kDefaultStore, TrvEngine::Fixed(0), DefaultStore);
  // One string and the four bytes after it, which must be counted for the request to be framed
  // whole.
  handle(kStoreLabels, TrvEngine::Strings(1, 4), StoreLabels);
  handle(kNames5041, TrvEngine::Fixed(0), Names5041);
  handle(kNames11601, TrvEngine::Fixed(0), Names11601);
}

}  // namespace emu
