/*
 * Splits a raster name from left to right into its fields. The first four characters sit at fixed
 * positions, and the letters after them run up to the next digit. "1L16HQ0510" gives digit 1,
 * technology 0, 16 dots, "HQ", a pitch of 5 microns and a length of 10 tenths, which is 1 mm.
 */
#include "TrvRaster.h"

#include <climits>

namespace {

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// The decimal number of the leading digits of text[start, end); no digit gives 0. Saturates
// instead of overflowing on absurdly long digit runs.
long LeadingNumber(const OString& text, int start, int end) {
  long value = 0;
  for (int i = start; i < end && i < text.GetLength() && IsDigit(text.GetAt(i)); ++i) {
    const long digit = text.GetAt(i) - u'0';
    // Tests before multiplying, so value never passes INT_MAX: 214748364 followed by 7 still fits,
    // followed by 8 it returns INT_MAX.
    if (value > (INT_MAX - digit) / 10) return INT_MAX;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

TrvRaster::TrvRaster(const OString& rasterName) { Parse(rasterName); }

void TrvRaster::Parse(const OString& rasterName) {
  // A shorter name leaves the defaults in place: an empty name, 0 dots and valid false.
  if (rasterName.GetLength() < 9) return;
  name = rasterName;
  switch (rasterName.GetAt(1)) {
    case u'K': technology = 1; break;
    case u'L': technology = 0; break;
    case u'O': technology = 2; break;
    case u'R': technology = 3; break;
    case u'T': technology = 4; break;
    // Returns before the dot count is read, so an unknown letter leaves it 0.
    default: technology = -1; valid = false; return;
  }
  leadingDigit = static_cast<int>(rasterName.GetAt(0)) - static_cast<int>(u'0');
  dotCount = static_cast<int>(LeadingNumber(rasterName, 2, 4));

  int i = 4;
  OString letters;
  while (i < rasterName.GetLength() && !IsDigit(rasterName.GetAt(i))) letters += rasterName.GetAt(i++);
  if (i >= rasterName.GetLength()) {
    valid = false;
    return;
  }
  qualityCode = letters;
  qualityName = letters == OString("HQ") ? OString("High Quality") : letters;

  pitch = Measurement::FromMicrons(LeadingNumber(rasterName, i, i + 2));
  length = Measurement::FromMM10(LeadingNumber(rasterName, i + 2, rasterName.GetLength()));

  valid = leadingDigit != 0 && dotCount != 0 && pitch.Microns() != 0 && length.MM10() != 0 &&
          !qualityCode.IsEmpty();
}

std::shared_ptr<TrvRaster> MakeRaster(const OString& rasterName) {
  return std::make_shared<TrvRaster>(rasterName);
}
