// Fuzz target: drawing records made from the input (plain texts, texts with text, counter and
// clock parts, 1D, 2D and composite barcodes, boxes, lines, bitmaps) rendered through the LZR
// device. The project unit must be exactly a "SETXML " line and a "SAVEPROJECT" line, the document
// must parse with tinyxml2, and every plain text must read back as the marker's escaping makes it
// ("<" and "\" doubled; a lone surrogate is U+FFFD). Inputs carry no NUL (tinyxml2 cannot), and a
// text of white space only may read back empty (tinyxml2 drops it).
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "extdev.h"
#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/print_base/DrawingRecords.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/PrintModuleEntry.h"

namespace {

// The model text is the same for every input, so only the job and its drawings vary. Its one
// stock, F, is also the current one and repeats the printer's 300 by 300 resolution.
const char kModel[] =
    "[Printer]\nFamily=LZR\nManufacturer=Acme\nXResolution=300\nYResolution=300\nMapResolution=2540\n"
    "Stocks=F\nCurrentStock=F\n[~Stock:F]\nForm.ID=256\nForm.X=100000\nForm.Y=50000\nResolution.X=300\nResolution.Y=300\n";

// Takes four bytes and can give any 32-bit pattern. The first word is widened to unsigned before
// the shift, because a word of 0x8000 or more shifted by 16 would overflow a signed int.
LONG Long(fuzz::Input& in) { return static_cast<LONG>((std::uint32_t{in.Word()} << 16) | in.Word()); }

// Gives 0 to 15 UTF-16 units. A zero byte becomes a space, which keeps NUL out of the document;
// other bytes below 0xF0 stand for themselves, control characters included.
OString Text(fuzz::Input& in) {
  std::u16string s;
  const std::size_t n = in.Byte() % 16;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = in.Byte();
    char16_t c = b == 0 ? u' ' : static_cast<char16_t>(b);
    // 0xF8 to 0xFB give the high halves D800 to DB00, and 0xFC to 0xFF the low halves DC00 to
    // DF00. Neighbouring bytes can therefore form a real pair: 0xF8 then 0xFC is U+10000.
    if (b >= 0xF8) c = static_cast<char16_t>(0xD800 + (b & 7) * 0x100);   // lone surrogates
    else if (b >= 0xF0) c = static_cast<char16_t>(0x4E00 + b);           // CJK
    s += c;
  }
  return OString(std::move(s));
}

// Builds 0 to 3 parts. An exhausted input reads as zero, so the description is then simply empty.
FieldDataDescription Parts(fuzz::Input& in) {
  FieldDataDescription d;
  const int parts = in.Byte() % 4;
  for (int i = 0; i < parts; ++i) {
    switch (in.Byte() % 3) {
      case 0: d.parts.push_back(FieldPartDescription::Text(Text(in))); break;
      case 1: {
        FieldPartDescription c = FieldPartDescription::Counter(Text(in), Long(in), in.Byte() % 6, in.Byte() & 1);
        c.ownAlphabet = Text(in);
        c.endValue = Text(in);
        d.parts.push_back(std::move(c));
        break;
      }
      default: {
        FieldPartDescription c = FieldPartDescription::Clock(Text(in));
        c.days = Long(in);
        d.parts.push_back(std::move(c));
      }
    }
  }
  return d;
}

// What a plain text reads as once the document is parsed.
std::string Expected(const OString& text) {
  std::u16string out;
  for (char16_t c : text.Str()) {
    out += c;
    if (c == u'<' || c == u'\\') out += c;
  }
  return OString(std::move(out)).ToUtf8();
}

// One drawing call and what the check after parsing needs to know of it. A text made of several
// parts has isText set but no plainText: its object must appear in the document, but its content
// is not compared.
struct Drawn {
  std::function<void(prtdev&)> draw;
  std::optional<std::string> plainText;  // texts of one plain part
  bool isText = false;
};

// Values 0 and 1 both make a text, so texts come up about twice as often as any other kind. Each
// closure holds its record by value, because it runs only after this function has returned.
Drawn Drawing(fuzz::Input& in) {
  switch (in.Byte() % 7) {
    case 0:
    case 1: {
      TextData t;
      t.x = Long(in); t.y = Long(in); t.width = Long(in); t.height = Long(in);
      t.rotation = in.Word(); t.fontSize = Long(in); t.widthFactor = static_cast<DWORD>(Long(in));
      t.fontHeight = Long(in); t.fontWidth = Long(in); t.fixedPitch = in.Byte() & 1; t.inverse = in.Byte() & 1;
      t.fontSelect = Text(in);
      Drawn d;
      d.isText = true;
      if (in.Byte() & 1) {
        const OString plain = Text(in);
        t.fieldData = FieldDataDescription::PlainText(plain);
        d.plainText = Expected(plain);
      } else {
        t.fieldData = Parts(in);
        // A single counter among the parts is enough to mark the whole text as serialized.
        for (const FieldPartDescription& p : t.fieldData.parts)
          if (p.kind == FieldPartDescription::Kind::Counter) t.serialized = 1;
      }
      d.draw = [t](prtdev& dev) { dev.Draw(t); };
      return d;
    }
    case 2: {
      BarcodeData1D b;
      b.barcode.symbology = in.Byte() % 41; b.barcode.checkDigit = in.Byte() & 1;
      b.barcode.supplementDigits = in.Byte() % 7; b.barcode.extensionHeight = static_cast<DWORD>(Long(in));
      b.barcode.checkDigitCount = in.Byte() % 4; b.barcode.x = Long(in); b.barcode.y = Long(in);
      b.barcode.rotation = in.Word(); b.width = Long(in); b.height = Long(in);
      b.code128Mode = in.Byte() % 7; b.code128UccEan = in.Byte() & 1;
      b.fieldData = Parts(in);
      return {[b](prtdev& dev) { dev.Draw(b); }, std::nullopt};
    }
    case 3: {
      BarcodeData2D b;
      // The index is a byte modulo 9, the length of this list; both must change together.
      const WORD symbologies[] = {15, 16, 18, 27, 29, 31, 32, 46, 99};
      b.barcode.symbology = symbologies[in.Byte() % 9];
      for (WORD& w : b.barcode.parameters) w = in.Word();
      b.barcode.x = Long(in); b.barcode.y = Long(in); b.barcode.rotation = in.Word();
      b.width = Long(in); b.height = Long(in); b.dataMatrixEcc = in.Byte() & 1 ? 200 : 0;
      b.compositeType = in.Byte() % 24; b.compositePrimaryLen = in.Word(); b.compositeSecondaryLen = in.Word();
      b.fieldData = Parts(in);
      return {[b](prtdev& dev) { dev.Draw(b); }, std::nullopt};
    }
    case 4: {
      UTBoxData b;
      b.x = Long(in); b.y = Long(in); b.width = Long(in); b.height = Long(in); b.lineWidth = Long(in);
      b.fill = in.Byte() & 1; b.shape = in.Byte() % 4;
      return {[b](prtdev& dev) { dev.DrawBox(b); }, std::nullopt};
    }
    case 5: {
      UTLineData l;
      l.x = Long(in); l.y = Long(in); l.length = Long(in); l.thickness = Long(in); l.vertical = in.Byte() & 1;
      l.diagonal = in.Byte() & 1; l.x2 = Long(in); l.y2 = Long(in);
      return {[l](prtdev& dev) { dev.DrawLine(l); }, std::nullopt};
    }
    default: {
      // Sides run from 0 to 39, so empty bitmaps occur too. Rows are padded to whole bytes: a
      // width of 39 needs 5 bytes a row, and 39 such rows need 195 bytes.
      const LONG w = in.Byte() % 40, h = in.Byte() % 40;
      std::vector<BYTE> bits = in.Take(static_cast<std::size_t>((w + 7) / 8 * h));
      // The remainder keeps the sign, so positions lie between -99999 and 99999.
      const LONG x = Long(in) % 100000, y = Long(in) % 100000;
      return {[w, h, bits, x, y](prtdev& dev) {
                SBITMAP bitmap;
                bitmap.sourceWidth = w;
                bitmap.sourceHeight = h;
                bitmap.sourceStride = (w + 7) / 8;
                bitmap.sourceBits = bits;
                // Take gives fewer bytes when the input runs out; the missing rows are filled with
                // zeros so that the buffer matches stride times height.
                bitmap.sourceBits.resize(static_cast<std::size_t>(bitmap.sourceStride * h));
                bitmap.x = x;
                bitmap.y = y;
                dev.Draw(bitmap);
              },
              std::nullopt};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  fuzz::Input in(data, size);
  PrinterInfo info;
  if (!PrinterInfo::LoadFromText(kModel, info)) return 0;
  PrinterModel* model = CreatePrinterModel(info);
  prtdev* device = CreatePrtDev(model);

  JobDescription job;
  job.documentName = Text(in);
  job.serialCount = in.Word();
  job.prescaler = in.Word();
  JobPage page;
  // One entry for each text drawn, in drawing order, with an empty one for a text of several
  // parts. The walk over the parsed document relies on this order.
  std::vector<std::optional<std::string>> texts;
  // Stops at 12 drawings or at the end of the input, so a page without drawings is possible.
  for (int i = 0; i < 12 && in.Left() > 0; ++i) {
    Drawn d = Drawing(in);
    page.draws.push_back(d.draw);
    if (d.isText) texts.push_back(d.plainText);
  }
  job.pages.push_back(page);
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);

  // The project unit is the second one the job hands to the sink; the first is not looked at.
  FUZZ_CHECK(sink.units.size() >= 2);
  const std::string unit(sink.units[1].begin(), sink.units[1].end());
  const std::size_t end = unit.find("\r\n");
  FUZZ_CHECK(unit.compare(0, 7, "SETXML ") == 0 && end != std::string::npos);
  FUZZ_CHECK(unit.find('\n') == end + 1);  // no line break inside the document
  FUZZ_CHECK(unit.find('\r') == end);
  FUZZ_CHECK(unit.compare(end + 2, 13, "SAVEPROJECT \"") == 0);
  // The second CR LF must be the last two bytes, so nothing may follow the SAVEPROJECT line.
  FUZZ_CHECK(unit.find("\r\n", end + 2) == unit.size() - 2);

  // Entities are decoded and white space is kept, as the texts are compared character by
  // character.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  // The document lies between the 7 characters of "SETXML " and the first CR LF.
  FUZZ_CHECK(doc.Parse(unit.data() + 7, end - 7) == tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Marking-Project");
  FUZZ_CHECK(root != nullptr);
  // k counts the text objects met so far and pairs each with its entry in texts. Objects of other
  // types are skipped without moving it.
  std::size_t k = 0;
  for (const tinyxml2::XMLElement* o = root->FirstChildElement("Marking-Object"); o; o = o->NextSiblingElement("Marking-Object")) {
    const char* type = o->Attribute("type");
    if (!type || std::string(type) != "CObjText") continue;
    // Must come before texts[k] is read: a surplus text object would index past the end.
    FUZZ_CHECK(k < texts.size());
    const tinyxml2::XMLElement* t = o->FirstChildElement("CObjText");
    FUZZ_CHECK(t && t->FirstChildElement("Text"));
    if (texts[k]) {
      // GetText answers null for an element without text, which counts as an empty string below.
      const char* got = t->FirstChildElement("Text")->GetText();
      // tinyxml2 drops a text of white space only; the document holds it.
      const bool blank = texts[k]->find_first_not_of(" \t\v\f") == std::string::npos;
      FUZZ_CHECK(std::string(got ? got : "") == *texts[k] || (blank && !got));
    }
    // Advances for texts of several parts as well, otherwise later plain texts would be compared
    // with the wrong entry.
    ++k;
  }
  // Catches texts that were drawn but are absent from the document.
  FUZZ_CHECK(k == texts.size());

  // The device was created from the model, so it is destroyed first.
  DestroyPrtDev(&device);
  DestroyPrinterModel(&model);
  return 0;
}
