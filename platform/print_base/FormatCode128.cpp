#include "korvane/print_base/FormatCode128.h"

namespace {

enum Set { A = 0, B = 1, C = 2 };

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int DigitRun(const OString& text, int from) {
  int n = 0;
  while (from + n < text.GetLength() && IsDigit(text.GetAt(from + n))) ++n;
  return n;
}

// Set A holds the control characters, set B the lower-case ones; the first of either that comes
// decides. Text without either goes in set B.
Set ChooseAOrB(const OString& text, int from) {
  for (int i = from; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (c < 32) return A;
    if (c >= 96 && c <= 127) return B;
  }
  return B;
}

}  // namespace

FormatCode128::FormatCode128() {
  start_[0] = OString("<STARTA>");
  start_[1] = OString("<STARTB>");
  start_[2] = OString("<STARTC>");
  switch_[0] = OString("<CODEA>");
  switch_[1] = OString("<CODEB>");
  switch_[2] = OString("<CODEC>");
  fnc1_ = OString("<FNC1>");
  fnc2_ = OString("<FNC2>");
}

OString FormatCode128::Encode(const OString& text) const {
  OString out;
  const int len = text.GetLength();
  if (len == 0) return out;

  Set set;
  switch (startingCodeset_) {
    case CodesetA: set = A; break;
    case CodesetB: set = B; break;
    case CodesetC: set = C; break;
    default: {
      int first = 0;
      while (first < len && text.GetAt(first) == Fnc1Char) ++first;
      int run = DigitRun(text, first);
      bool allTwoDigits = run == 2 && first + run == len;
      set = (run >= 4 || allTwoDigits) ? C : ChooseAOrB(text, 0);
      break;
    }
  }
  out += start_[set];

  int i = 0;
  while (i < len) {
    char16_t c = text.GetAt(i);
    if (set == C) {
      if (c == Fnc1Char) {
        out += fnc1_;
        ++i;
      } else if (DigitRun(text, i) >= 2) {
        out += c;
        out += text.GetAt(i + 1);
        i += 2;
      } else {
        set = ChooseAOrB(text, i);
        out += switch_[set];
      }
      continue;
    }
    // Long digit runs go in set C: four or more that end the data, six or more elsewhere. An odd
    // run keeps its first digit in the current set.
    int run = DigitRun(text, i);
    if ((run >= 4 && i + run == len) || run >= 6) {
      if (run % 2 != 0) {
        out += c;
        ++i;
      }
      set = C;
      out += switch_[C];
      continue;
    }
    if (c == Fnc1Char) {
      out += fnc1_;
    } else if (c == Fnc2Char) {
      out += fnc2_;
    } else {
      if (set == A && c >= 96) {
        set = B;
        out += switch_[B];
      } else if (set == B && c < 32) {
        set = A;
        out += switch_[A];
      }
      out += c;
    }
    ++i;
  }
  return out;
}

bool FormatCode128::RemoveLeadingFNC1(OString& text) const {
  if (text.GetLength() > 0 && text.GetAt(0) == Fnc1Char) {
    text.Delete(0, 1);
    return true;
  }
  if (!fnc1_.IsEmpty() && text.Left(fnc1_.GetLength()) == fnc1_) {
    text.Delete(0, fnc1_.GetLength());
    return true;
  }
  return false;
}
