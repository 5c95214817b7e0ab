// An emulated laser marker: command lines ended by CR LF, each answered by one reply line that
// begins "OK" or "ERROR". It keeps the uploaded graphics files, the project document set last
// ("SETXML"), the saved projects, the loaded project and its markings, and answers the status
// and information lines. Its command words, reply forms and state coding are its own copy, so a
// wrong constant on the driver's side shows as a line this marker does not know.
//
// Reply forms (the driver reads fixed positions of them):
//   GETSTATUS 1          OK GETSTATUS 1 = S E MESSAGE   (S at index 17: the state as a digit, E the error number)
//   GETSYSTEMCOUNTER n   OK GETSYSTEMCOUNTER 0000n VALUE (VALUE from index 26)
//   GETCURRENTPROJECT    OK "store:/NAME"                (OK none when nothing is loaded)
//   GETVERSION           OK VERSION=TEXT
//   GETPRINTERID         OK PRINTERID TEXT
//   GETPARAM NAME        OK PARAM NAME TEXT
//   GETMARKMODE          OK MARKMODE TEXT
//   GETPRINTCOUNTER      OK PRINTCOUNTER N
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineBase.h"

namespace emu {

// The marker's command words, numbered for faults (--fault KIND@WORD).
enum LzrCommand : std::uint32_t {
  LzrUnknown = 0,
  LzrUploadBinary,
  LzrSetXml,
  LzrSaveProject,
  LzrLoadProject,
  LzrMark,
  LzrGetStatus,
  LzrGetSystemCounter,
  LzrGetCurrentProject,
  LzrGetVersion,
  LzrGetPrinterId,
  LzrGetParam,
  LzrGetMarkMode,
  LzrGetPrintCounter,
};
// The word of a command number and back; nullopt for a word the marker does not know.
std::optional<std::uint32_t> LzrCommandByWord(const std::string& word);
const char* LzrCommandWord(std::uint32_t command);

// Fault kinds of the marker's own.
struct LzrFault {
  enum Kind : std::uint8_t {
    Error = Fault::FamilyKinds,  // "ERROR <code>" instead of the reply
    CloseMidLine,                // half the reply, then the connection is closed
    NoLineEnd,                   // the reply without its CR LF
    LoneCR,                      // the reply ended by CR alone
    OverLong,                    // a reply line of pieceSize bytes (65536 and more: too long to read)
    DoubleEcho,                  // the line echoed twice before the reply
  };
};

// What the marker reports.
struct LzrPrinterInfo {
  int state = 1;                 // the state digit of GETSTATUS
  unsigned long error = 0;
  std::string message = "Ready";
  std::string version = "4.2.1 build 17";
  std::string printerId = "LZR-100-0042";
  std::string serialController = "C-10001";
  std::string serialLaser = "L-20002";
  std::string serialScanner = "S-30003";
  std::string markMode = "EXTERNAL";
  unsigned long controllerRuntime = 5120;
  unsigned long laserRuntime = 2048;
  unsigned long printCounter = 0;  // GETPRINTCOUNTER: every marking
  unsigned long overallPrints = 0;
  unsigned long printsSinceReset = 0;
};

class LzrEngine : public EngineBase {
public:
  LzrEngine() = default;

  bool echo = false;  // every line is echoed before its reply
  LzrPrinterInfo printer;

  std::map<std::string, Bytes> graphics;         // by path "Graphics\NAME"
  std::string currentProject;                    // the document of the last SETXML
  std::map<std::string, std::string> projects;   // saved, by name
  std::string loadedProject;
  std::map<std::string, unsigned long> markings; // by project name
  std::vector<std::string> lines;                // every line taken, without CR LF

  std::string Summary() const override;

protected:
  void TakeRequests(Bytes& input, std::uint64_t nowMs) override;

private:
  // The reply line (without CR LF) and what became of the request.
  std::string Answer(std::uint32_t command, const std::string& line, std::string& outcome);
  void Reply(const std::string& line, const std::string& text, std::uint64_t nowMs, const std::optional<Fault>& fault);
};

// A command number and the rest of an "@..." fault target: a word or a decimal number.
bool ParseLzrCommand(const std::string& text, std::uint32_t& command);

// Decodes hexadecimal text (two digits a byte, either case); false for anything else.
bool DecodeLzrHex(const std::string& text, Bytes& out);

}  // namespace emu
