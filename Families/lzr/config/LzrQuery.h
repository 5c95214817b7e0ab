// The LZR printer-information query: twelve command lines through the output stream's query
// route, each answered by one reply line, parsed into named values.
#pragma once
#include <functional>

#include "korvane/driver_core/OPropertySet.h"
#include "korvane/driver_core/OString.h"

class prtpage;
class prtstream;

class LzrQuery {
public:
  // How a reply row is read.
  enum class Parser { Version, Token };
  struct Row {
    int textId;          // the row's label, also the request's name within the query
    const char* command;
    const char* key;     // the result key
    Parser parser;
    int token;           // the blank-separated piece that holds the value
    bool bracketedMissing;  // a missing piece shows "(" + text 494 + ")"; otherwise nothing
  };
  static const Row Rows[12];
  static constexpr int TitleId = 552;
  static constexpr int MissingId = 494;

  // The page gives its texts; the stream runs the query (either may be null: the query fails).
  LzrQuery(const prtpage* page, prtstream* stream);
  // A query without a page: texts come from the function.
  LzrQuery(std::function<OString(int)> text, prtstream* stream);

  // Runs the twelve requests and fills the results; false when the query could not be executed.
  bool QueryPrinterInformation();
  // "Version" from the reply to "GETVERSION": a reply beginning "ERROR" whole; otherwise the
  // first blank-separated piece of what follows its first "=".
  void ParseVersionReply(const OString& reply);
  // A reply beginning "ERROR" whole (trimmed); empty for an empty reply or one without a blank;
  // otherwise the piece with that index, or missing when there are not enough pieces.
  static OString ParseReplyToken(const OString& reply, int index, const OString& missing);

  const OPropertySet& Results() const { return results_; }

private:
  OString Text(int id) const { return text_ ? text_(id) : OString(); }

  std::function<OString(int)> text_;
  prtstream* stream_;
  OPropertySet results_;
};
