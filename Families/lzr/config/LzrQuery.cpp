/*
 * Sends twelve text commands as one query through the stream and turns the reply lines into named
 * strings in results_. The constructors only settle where label texts come from.
 * QueryPrinterInformation walks the Rows table twice, first to queue the commands and then, once
 * the query has run, to fetch each reply under the same label text. The version reply goes through
 * ParseVersionReply, the others through ParseReplyToken.
 */
#include "LzrQuery.h"

#include <string>

#include "korvane/config_base/prtpage.h"
#include "korvane/driver_core/OBuffer.h"
#include "korvane/driver_core/prtstream.h"

// Row 0 must stay the version request: its reply is parsed on its own, and rows 1 to 11 are read
// by token index.
const LzrQuery::Row LzrQuery::Rows[12] = {
    {10514, "GETVERSION", "Version", Parser::Version, 0, false},
    {10515, "GETPRINTERID", "PrinterID", Parser::Token, 2, true},
    {10516, "GETPARAM serialnocontroller", "ControllerSerialNumber", Parser::Token, 3, true},
    {10517, "GETPARAM serialnolaser", "LaserSerialNumber", Parser::Token, 3, true},
    {10518, "GETPARAM serialnoscanner", "ScannerSerialNumber", Parser::Token, 3, true},
    {10519, "GETMARKMODE", "MarkMode", Parser::Token, 2, false},
    {10521, "GETPRINTCOUNTER", "PrintCounter", Parser::Token, 2, false},
    {10522, "GETSYSTEMCOUNTER 1", "ControllerRuntime", Parser::Token, 3, false},
    {10523, "GETSYSTEMCOUNTER 2", "LaserRuntime", Parser::Token, 3, false},
    {10524, "GETSYSTEMCOUNTER 3", "PrintsForSelectedMessage", Parser::Token, 3, false},
    {10525, "GETSYSTEMCOUNTER 4", "OverallPrints", Parser::Token, 3, false},
    {10526, "GETSYSTEMCOUNTER 5", "PrintsSinceReset", Parser::Token, 3, false},
};

// The lambda keeps the bare page pointer, so the page must outlive this object. A null page leaves
// text_ empty, and Text then gives empty strings.
LzrQuery::LzrQuery(const prtpage* page, prtstream* stream)
    : text_(page ? std::function<OString(int)>([page](int id) { return page->GetString(id); })
                 : std::function<OString(int)>()),
      stream_(stream) {}

LzrQuery::LzrQuery(std::function<OString(int)> text, prtstream* stream) : text_(std::move(text)), stream_(stream) {}

namespace {

bool BeginsWithError(const OString& reply) { return reply.Left(5) == OString("ERROR"); }

}  // namespace

bool LzrQuery::QueryPrinterInformation() {
  if (stream_ == nullptr) return false;
  const OString title = Text(TitleId);
  HANDLE query = stream_->QueryStart(title);
  for (const Row& row : Rows) {
    // The label text is also the key under which the reply is fetched below, so both places must
    // use the same text id.
    stream_->QueryRequest(Text(row.textId), OString());
    *stream_ << row.command;
    stream_->write_endl();
  }
  stream_->QueryEnd();
  if (!stream_->QueryExecute(title, query, nullptr, true)) return false;

  OString reply;
  if (stream_->QueryResponseString(Text(Rows[0].textId), reply)) ParseVersionReply(reply);
  const OString missing = OString("(") + Text(MissingId) + ")";
  for (int i = 1; i < 12; ++i) {
    const Row& row = Rows[i];
    // A row without a reply sets no key at all, which differs from a reply that parses to an empty
    // value.
    if (!stream_->QueryResponseString(Text(row.textId), reply)) continue;
    results_.SetString(row.key, ParseReplyToken(reply, row.token, row.bracketedMissing ? missing : OString()));
  }
  return true;
}

void LzrQuery::ParseVersionReply(const OString& reply) {
  if (BeginsWithError(reply)) {
    OString whole = reply;
    results_.SetString("Version", whole.Trim());
    return;
  }
  OString version;
  if (!reply.IsEmpty() && reply.Find(u'=') >= 0) {
    OStringArray parts;
    // For "A=1.2 B" parts[1] is "1.2 B" and its first piece "1.2" becomes the version.
    if (parts.Split(reply, "=") >= 2) {
      OStringArray pieces;
      if (pieces.Split(parts[1], " ") >= 1) version = pieces[0];
    }
  }
  results_.SetString("Version", version.Trim());
}

OString LzrQuery::ParseReplyToken(const OString& reply, int index, const OString& missing) {
  OString result;
  if (BeginsWithError(reply)) {
    result = reply;
  } else if (reply.IsEmpty() || reply.Find(u' ') < 0) {
    return OString();
  } else {
    OStringArray pieces;
    const int count = pieces.Split(reply, " ");
    // With index 2, "A B 17" gives "17", while "A B" has only two pieces and gives missing.
    result = index >= 0 && count > index ? pieces[index] : missing;
  }
  return result.Trim();
}
