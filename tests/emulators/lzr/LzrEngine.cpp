/*
 * Cuts the incoming bytes into command lines, acts on them and sends back reply lines.
 * TakeRequests finds the CR LF ends, looks up the first word, takes an injected fault if one is
 * waiting, and hands the line to Answer, which reads or changes the maps and printer values. Reply
 * then adds the echo and line end, or spoils the reply as the fault asks. Projects depend on
 * order: SETXML sets the current document, SAVEPROJECT stores it under a name, LOADPROJECT picks a
 * saved name, and MARK START needs a loaded one.
 */
#include "LzrEngine.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>

namespace emu {
namespace {

struct Word {
  const char* word;
  std::uint32_t command;
};
// One row serves both directions, word to number and number to word. LzrUnknown has no row, so no
// word on the wire can produce it.
constexpr Word kWords[] = {
    {"UPLOADBINARY", LzrUploadBinary},   {"SETXML", LzrSetXml},
    {"SAVEPROJECT", LzrSaveProject},     {"LOADPROJECT", LzrLoadProject},
    {"MARK", LzrMark},                   {"GETSTATUS", LzrGetStatus},
    {"GETSYSTEMCOUNTER", LzrGetSystemCounter}, {"GETCURRENTPROJECT", LzrGetCurrentProject},
    {"GETVERSION", LzrGetVersion},       {"GETPRINTERID", LzrGetPrinterId},
    {"GETPARAM", LzrGetParam},           {"GETMARKMODE", LzrGetMarkMode},
    {"GETPRINTCOUNTER", LzrGetPrintCounter},
};

// A line may not grow without end while no CR LF comes: the marker drops what it cannot hold.
constexpr std::size_t kLongestLine = 64u << 20;

// Without a space, find gives npos and the whole line is the word, as for GETVERSION.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// The text between the first pair of double quotes; nullopt without one.
std::optional<std::string> Quoted(const std::string& line, std::size_t* after = nullptr) {
  const std::size_t open = line.find('"');
  if (open == std::string::npos) return std::nullopt;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  // Set only on success, to the index just past the closing quote, where UPLOADBINARY looks for
  // the space before its hex data.
  if (after) *after = close + 1;
  return line.substr(open + 1, close - open - 1);
}

// `"store:/NAME"` gives NAME.
std::optional<std::string> StoreName(const std::string& line) {
  auto quoted = Quoted(line);
  static const std::string kPrefix = "store:/";
  // The name may come back empty, as for "store:/" alone. SAVEPROJECT refuses that itself;
  // LOADPROJECT finds no such project.
  if (!quoted || quoted->compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  return quoted->substr(kPrefix.size());
}

std::string Counter(int index, unsigned long value) {
  char text[64];
  // The driver reads the value from index 26: "OK GETSYSTEMCOUNTER " takes 20 characters, the
  // five-digit index 5 and a space 1. A change of the padding would shift it.
  std::snprintf(text, sizeof text, "OK GETSYSTEMCOUNTER %05d %lu", index, value);
  return text;
}

}  // namespace

std::optional<std::uint32_t> LzrCommandByWord(const std::string& word) {
  for (const Word& w : kWords)
    if (word == w.word) return w.command;
  return std::nullopt;
}

const char* LzrCommandWord(std::uint32_t command) {
  for (const Word& w : kWords)
    if (command == w.command) return w.word;
  return "?";
}

// Accepts the exact words of kWords, capitals included. On false, command keeps its old value.
bool ParseLzrCommand(const std::string& text, std::uint32_t& command) {
  if (auto c = LzrCommandByWord(text)) {
    command = *c;
    return true;
  }
  return false;
}

bool DecodeLzrHex(const std::string& text, Bytes& out) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Empty text is refused, so an upload without data fails too. An odd length would leave half a
  // byte.
  if (text.empty() || text.size() % 2 != 0) return false;
  out.clear();
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    // A bad digit stops the decoding with the earlier bytes already in out, so callers must not
    // use out after false.
    if (hi < 0 || lo < 0) return false;
    // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79.
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return true;
}

void LzrEngine::TakeRequests(Bytes& input, std::uint64_t nowMs) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end + 1 < input.size() && !(input[end] == '\r' && input[end + 1] == '\n')) ++end;
    // No CR LF in the rest: it stays in the input for the next call. With "A\r\nB" the first pass
    // takes "A" and sets start to 3, then "B" is left waiting. A CR that ends the input waits for
    // its LF in the same way.
    if (end + 1 >= input.size()) break;
    const std::string line(input.begin() + static_cast<std::ptrdiff_t>(start),
                           input.begin() + static_cast<std::ptrdiff_t>(end));
    start = end + 2;
    // Only the first 200 characters are kept, so a long upload does not fill the memory twice; a
    // test that compares longer lines must allow for the cut.
    lines.push_back(line.size() > 200 ? line.substr(0, 200) : line);
    const auto command = LzrCommandByWord(FirstWord(line)).value_or(LzrUnknown);
    // A silent marker neither acts on the line nor takes a fault, so injected faults stay queued
    // until it answers again.
    if (Silent()) {
      Record(line.size() > 80 ? line.substr(0, 80) + "..." : line, "silent");
      continue;
    }
    const std::optional<Fault> fault = TakeFault(command);
    std::string outcome;
    // An injected ERROR refuses the line: the marker does not act on it.
    const bool refused = fault && static_cast<int>(fault->kind) == LzrFault::Error;
    // Answer runs before the reply is spoiled. With the other fault kinds the command has
    // therefore taken effect even if the driver gets a broken reply or none.
    const std::string reply = refused ? std::string() : Answer(command, line, outcome);
    if (refused) outcome = "refused: ERROR " + std::to_string(fault->code) + " (injected)";
    Record(line.size() > 80 ? line.substr(0, 80) + "..." : line, outcome);
    Reply(line, reply, nowMs, fault);
  }
  input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(start));
  // The complete lines are erased by now, so the limit measures a single unfinished line, not a
  // batch of many short ones.
  if (input.size() > kLongestLine) input.clear();
}

void LzrEngine::Reply(const std::string& line, const std::string& text, std::uint64_t nowMs,
                      const std::optional<Fault>& fault) {
  auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  Bytes head;
  if (echo) head = bytes(line + "\r\n");
  std::string reply = text + "\r\n";
  if (fault) {
    // The marker's own kinds are numbered from Fault::FamilyKinds up and belong to another enum,
    // hence the comparison as integers. Kinds not listed here pass unchanged to SendReply along
    // with the fault.
    switch (static_cast<int>(fault->kind)) {
      case LzrFault::Error:
        reply = "ERROR " + std::to_string(fault->code) + "\r\n";
        break;
      case LzrFault::CloseMidLine: {
        // The echo goes out whole and only the reply is halved: "OK\r\n" is 4 bytes, so "OK" is
        // sent and the connection closes. The return keeps SendReply from sending the reply again.
        Bytes half = head;
        const std::string part = reply.substr(0, reply.size() / 2);
        half.insert(half.end(), part.begin(), part.end());
        Emit(half, nowMs, true);
        return;
      }
      case LzrFault::NoLineEnd:
        reply = text;
        break;
      case LzrFault::LoneCR:
        reply = text + "\r";
        break;
      case LzrFault::OverLong:
        // The length counts "OK" but not the CR LF: a pieceSize of 10 gives "OK" and eight X. The
        // minimum of 3 keeps the unsigned subtraction from wrapping below zero.
        reply = "OK" + std::string(std::max<std::uint32_t>(fault->pieceSize, 3) - 2, 'X') + "\r\n";
        break;
      case LzrFault::DoubleEcho:
        // Sends two echoes even when echo is off.
        head = bytes(line + "\r\n" + line + "\r\n");
        break;
      default:
        break;
    }
  }
  SendReply(head, bytes(reply), nowMs, fault);
}

std::string LzrEngine::Answer(std::uint32_t command, const std::string& line, std::string& outcome) {
  // Sets the log outcome and builds the reply from the same reason, so the two cannot differ.
  auto refuse = [&](const std::string& why) {
    outcome = "refused: " + why;
    return "ERROR " + why;
  };
  outcome = "OK";
  switch (command) {
    case LzrUploadBinary: {
      std::size_t after = 0;
      const auto path = Quoted(line, &after);
      if (!path || path->empty()) return refuse("no file name");
      // Anything but a space after the closing quote leaves hex empty, which the decoder then
      // refuses.
      const std::string hex = after < line.size() && line[after] == ' ' ? line.substr(after + 1) : std::string();
      Bytes content;
      if (!DecodeLzrHex(hex, content)) return refuse("bad hex data");
      graphics[*path] = content;
      Keep(*path, content);
      outcome = "stored " + *path + ", " + std::to_string(content.size()) + " bytes";
      return "OK";
    }
    case LzrSetXml: {
      const std::string document = line.size() > 7 ? line.substr(7) : std::string();
      tinyxml2::XMLDocument doc;
      // The root element is checked as well because tinyxml2 accepts a document that holds only a
      // comment. The text is kept as received, not as the parser would print it, and a refused
      // document leaves the current one in place.
      if (line.compare(0, 7, "SETXML ") != 0 ||
          doc.Parse(document.data(), document.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return refuse("document does not parse");
      currentProject = document;
      outcome = "project set, " + std::to_string(document.size()) + " bytes";
      return "OK";
    }
    case LzrSaveProject: {
      const auto name = StoreName(line);
      if (!name || name->empty()) return refuse("no project name");
      if (currentProject.empty()) return refuse("no project set");
      // Saves the document of the last SETXML, whichever project is loaded; LOADPROJECT does not
      // change currentProject. Saving under a used name replaces that project.
      projects[*name] = currentProject;
      Keep("projects/" + *name + ".xml", Bytes(currentProject.begin(), currentProject.end()));
      outcome = "saved " + *name;
      return "OK";
    }
    case LzrLoadProject: {
      const auto name = StoreName(line);
      if (!name || projects.count(*name) == 0) return refuse("unknown project");
      loadedProject = *name;
      outcome = "loaded " + *name;
      return "OK";
    }
    case LzrMark:
      if (line != "MARK START") return refuse("unknown mark command");
      if (loadedProject.empty()) return refuse("no project loaded");
      // Counts per project name, so saving a new document under the same name continues the old
      // count.
      ++markings[loadedProject];
      ++printer.printCounter;
      ++printer.overallPrints;
      ++printer.printsSinceReset;
      outcome = "marked " + loadedProject;
      return "OK";
    case LzrGetStatus: {
      char text[64];
      // The state must stay a single digit at index 17, after the 17 characters "OK GETSTATUS 1 =
      // ". The message is appended outside the buffer, so its length has no limit here.
      std::snprintf(text, sizeof text, "OK GETSTATUS 1 = %d %lu ", printer.state, printer.error);
      return text + printer.message;
    }
    case LzrGetSystemCounter: {
      const std::string which = line.size() > 17 ? line.substr(17) : std::string();
      if (which == "1") return Counter(1, printer.controllerRuntime);
      if (which == "2") return Counter(2, printer.laserRuntime);
      if (which == "3") {
        // Looked up with find so that asking does not create an entry; a project never marked, or
        // none loaded, gives 0.
        auto it = markings.find(loadedProject);
        return Counter(3, it == markings.end() ? 0 : it->second);
      }
      if (which == "4") return Counter(4, printer.overallPrints);
      if (which == "5") return Counter(5, printer.printsSinceReset);
      return refuse("unknown counter");
    }
    case LzrGetCurrentProject:
      return loadedProject.empty() ? std::string("OK none") : "OK \"store:/" + loadedProject + "\"";
    case LzrGetVersion:
      return "OK VERSION=" + printer.version;
    case LzrGetPrinterId:
      return "OK PRINTERID " + printer.printerId;
    case LzrGetParam: {
      const std::string name = line.size() > 9 ? line.substr(9) : std::string();
      if (name == "serialnocontroller") return "OK PARAM serialnocontroller " + printer.serialController;
      if (name == "serialnolaser") return "OK PARAM serialnolaser " + printer.serialLaser;
      if (name == "serialnoscanner") return "OK PARAM serialnoscanner " + printer.serialScanner;
      return refuse("unknown parameter");
    }
    case LzrGetMarkMode:
      return "OK MARKMODE " + printer.markMode;
    case LzrGetPrintCounter:
      return "OK PRINTCOUNTER " + std::to_string(printer.printCounter);
    default:
      return refuse("unknown command");
  }
}

std::string LzrEngine::Summary() const {
  std::string out = "graphics files: " + std::to_string(graphics.size()) + "\n";
  for (const auto& [path, content] : graphics) out += "  " + path + "  " + std::to_string(content.size()) + " bytes\n";
  out += "projects: " + std::to_string(projects.size()) + "\n";
  for (const auto& [name, document] : projects) {
    // Projects without an entry in markings were saved but never marked, and are listed with 0.
    auto it = markings.find(name);
    out += "  " + name + "  " + std::to_string(document.size()) + " bytes, marked " +
           std::to_string(it == markings.end() ? 0 : it->second) + " times\n";
  }
  out += "loaded project: " + (loadedProject.empty() ? std::string("(none)") : loadedProject) + "\n";
  return out;
}

}  // namespace emu
