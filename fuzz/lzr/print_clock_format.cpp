// Fuzz target: TranslateClockFormat on arbitrary formats (UTF-16 from the input's byte pairs).
// The result never holds a raw "<", ">", CR or LF (literal text is escaped, placeholders are
// written escaped), and its printed width is at most 9 per format character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "LzrFieldData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const bool dayAsCode = in.Byte() & 1;
  ClockData clock;
  std::u16string format;
  while (in.Left() > 0) {
    const std::uint8_t b = in.Byte();
    // Mostly ASCII (so "%" codes are common), sometimes any UTF-16 unit.
    format += b & 0x80 ? static_cast<char16_t>(((b & 0x7F) << 8) | in.Byte()) : static_cast<char16_t>(b);
  }
  clock.Format = OString(format);
  const ClockTranslation t = TranslateClockFormat(clock, "Clock 0", dayAsCode);
  for (char16_t c : t.text.Str()) FUZZ_CHECK(c != u'<' && c != u'>' && c != u'\r' && c != u'\n');
  FUZZ_CHECK(t.width >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(t.width) <= 9 * format.size());
  return 0;
}
