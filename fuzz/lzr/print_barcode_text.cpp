// Fuzz target: the DataMatrix escapes (PrepareDataMatrixData) and the composite split
// (SplitCompositeData) on arbitrary texts and lengths. The escapes never make a text longer than
// 3/2 of it plus one; the split adds at most three characters ("0", "|", the check digit) and
// keeps every character of the text in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "field_barcode.h"

namespace {

OString Text(fuzz::Input& in, std::size_t n) {
  std::u16string s;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = in.Byte();
    s += b % 5 == 0 ? u'^' : static_cast<char16_t>(b ? b : 1);
  }
  return OString(std::move(s));
}

bool Keeps(const std::u16string& whole, const std::u16string& part) {
  std::size_t at = 0;
  for (char16_t c : whole)
    if (at < part.size() && c == part[at]) ++at;
  return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  {
    BarcodeData2D b;
    b.barcode.symbology = 16;
    b.dataMatrixEcc = 200;
    const int parts = in.Byte() % 4;
    for (int i = 0; i < parts; ++i) b.fieldData.parts.push_back(FieldPartDescription::Text(Text(in, in.Byte() % 24)));
    field_barcode field(b, nullptr, nullptr);
    int i = 0;
    std::vector<std::size_t> before;
    for (const FieldSubString* s : field.FieldData_.GetSubStrings()) before.push_back(s->m_Text.Str().size());
    field.Phase(-2);
    for (const FieldSubString* s : field.FieldData_.GetSubStrings()) {
      FUZZ_CHECK(s->m_Text.Str().size() <= before[static_cast<std::size_t>(i)] * 3 / 2 + 1);
      ++i;
    }
    FUZZ_CHECK(field.DataMatrixFormat == 0 || field.DataMatrixFormat == 1 || field.DataMatrixFormat == 3 ||
               field.DataMatrixFormat == 4);
  }
  {
    BarcodeData2D b;
    b.barcode.symbology = 32;
    b.compositeType = in.Byte() % 24;
    b.compositePrimaryLen = in.Word();
    b.compositeSecondaryLen = in.Word();
    const OString text = Text(in, in.Left());
    b.fieldData = FieldDataDescription::PlainText(text);
    field_barcode field(b, nullptr, nullptr);
    const std::u16string split = field.FieldData_.GetData().Str();
    FUZZ_CHECK(split.size() <= text.Str().size() + 3);
    FUZZ_CHECK(Keeps(split, text.Str()));
    FUZZ_CHECK(field.SymbologyWriter != nullptr);
  }
  return 0;
}
