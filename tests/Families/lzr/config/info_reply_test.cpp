// The LZR information replies: the version and the blank-separated tokens of the other rows.
#include <gtest/gtest.h>

#include <string>

#include "LzrQuery.h"

namespace {

// Pieces count from 0: in the first row OK is piece 0, PRINTERID piece 1 and the number piece 2.
// Two leading blanks make two empty pieces, so OK itself becomes piece 2. A reply that does not
// start with OK comes back whole, without its line end.
TEST(ReplyToken, Rows) {
  const OString missing("(n/a)");
  struct Row {
    const char* reply;
    int index;
    const char* result;
  } rows[] = {
      {"OK PRINTERID LZR-4711\r\n", 2, "LZR-4711"},
      {"OK PRINTERID\r\n", 2, "(n/a)"},  // two pieces only
      {"OK GETSYSTEMCOUNTER 00005 42\r\n", 3, "42"},
      {"OK GETSYSTEMCOUNTER 00005\r\n", 3, "(n/a)"},
      {"ERROR 17 unknown\r\n", 2, "ERROR 17 unknown"},
      {"ERRORS\r\n", 2, "ERRORS"},
      {"", 2, ""},
      {"OKNOBLANK\r\n", 2, ""},
      {"OK  PRINTERID X\r\n", 2, "PRINTERID"},  // neighbouring blanks give an empty piece
      {"  OK A B\r\n", 2, "OK"},
      {"ok printerid x\r\n", 2, "x"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(LzrQuery::ParseReplyToken(OString(r.reply), r.index, missing).ToUtf8(), r.result) << r.reply;
}

// The version is the text after the first equals sign, up to a blank or the next equals sign, so
// A=B=C gives B.
TEST(VersionReply, Rows) {
  struct Row {
    const char* reply;
    const char* version;
  } rows[] = {
      {"OK VERSION=4.2.1 build 17\r\n", "4.2.1"},
      {"OK VERSION=4.2.1\r\n", "4.2.1"},
      {"OK VERSION 4.2.1\r\n", ""},
      {"ERROR 5\r\n", "ERROR 5"},
      {"", ""},
      {"=", ""},
      {"OK A=B=C\r\n", "B"},
  };
  for (const Row& r : rows) {
    LzrQuery query([](int) { return OString(); }, nullptr);
    query.ParseVersionReply(OString(r.reply));
    // The default tells a version that was never stored from one stored as empty text.
    EXPECT_EQ(query.Results().GetString("Version", "(unset)").ToUtf8(), r.version) << r.reply;
  }
}

TEST(InformationQuery, WithoutAStreamFails) {
  LzrQuery query([](int) { return OString(); }, nullptr);
  EXPECT_FALSE(query.QueryPrinterInformation());
  EXPECT_EQ(query.Results().GetCount(), 0);
}

}  // namespace
