// Fuzz target: drawing records made from the input (texts with their data, clocks and counters,
// 1D and 2D barcodes, boxes, lines, bitmaps, over one or two pages of any page type) rendered
// through the THP device. Every written page gives two units: the design header, whose quoted
// strings all close and which the page end goes on with, and the rest of the design command,
// whose quoted strings all close (a picture's BinaryData skipped by its length) and which ends in
// ETB, followed by the status request and nothing else.
#include <cstddef>
#include <cstdint>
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

constexpr std::uint8_t SOH = 0x01, STX = 0x02, ETX = 0x03, ETB = 0x17;

LONG Long(fuzz::Input& in) {
  const std::uint32_t v = (std::uint32_t{in.Word()} << 16) | in.Word();
  return static_cast<LONG>(v);
}

OString Text(fuzz::Input& in) {
  std::u16string s;
  const std::size_t n = in.Byte() % 12;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = in.Byte();
    s += b < 0xF0 ? static_cast<char16_t>(b) : static_cast<char16_t>(0x4E00 + b);  // a few beyond Windows-1252
  }
  return OString(std::move(s));
}

FieldDataDescription Data(fuzz::Input& in) {
  FieldDataDescription d;
  const std::uint8_t shape = in.Byte();
  d.prompted = (shape & 0x80) != 0;
  const int parts = shape % 4;
  for (int i = 0; i < parts; ++i) {
    switch (in.Byte() % 3) {
      case 0: d.parts.push_back(FieldPartDescription::Text(Text(in))); break;
      case 1: d.parts.push_back(FieldPartDescription::Counter(Text(in), Long(in), in.Byte() % 5, in.Byte() & 1)); break;
      default: {
        FieldPartDescription c = FieldPartDescription::Clock(Text(in));
        c.years = static_cast<std::int8_t>(in.Byte());
        c.months = static_cast<std::int8_t>(in.Byte());
        c.days = Long(in);
        d.parts.push_back(std::move(c));
      }
    }
  }
  return d;
}

std::function<void(prtdev&)> Drawing(fuzz::Input& in) {
  switch (in.Byte() % 6) {
    case 0: {
      TextData t;
      t.x = Long(in); t.y = Long(in); t.width = Long(in); t.height = Long(in);
      t.rotation = in.Word(); t.fontSize = Long(in); t.charWidth = Long(in);
      t.bold = in.Byte(); t.underline = in.Byte(); t.strikeout = in.Byte();
      t.fontSelect = Text(in); t.fileId = Text(in);
      t.fieldData = Data(in);
      return [t](prtdev& d) { d.Draw(t); };
    }
    case 1: {
      BarcodeData1D b;
      b.barcode.symbology = in.Byte() % 12; b.barcode.sizeWord = in.Word();
      b.barcode.x = Long(in); b.barcode.y = Long(in); b.barcode.rotation = in.Word();
      b.barcode.endFlag = in.Byte(); b.barcode.dataFlag = in.Byte();
      b.width = Long(in); b.height = Long(in); b.narrowBar = Long(in); b.wideBar = Long(in);
      b.code128Mode = in.Byte() % 7;
      b.fieldData = Data(in);
      return [b](prtdev& d) { d.Draw(b); };
    }
    case 2: {
      BarcodeData2D b;
      const WORD symbologies[] = {16, 18, 31, 37, 99};
      b.barcode.symbology = symbologies[in.Byte() % 5];
      for (WORD& w : b.barcode.parameters) w = in.Word();
      b.barcode.x = Long(in); b.barcode.y = Long(in); b.barcode.rotation = in.Word();
      b.barcode.sizeWord = in.Word(); b.barcode.dataFlag = in.Byte();
      b.width = Long(in); b.height = Long(in); b.moduleSize = Long(in);
      b.fieldData = Data(in);
      return [b](prtdev& d) { d.Draw(b); };
    }
    case 3: {
      UTBoxData b;
      b.x = Long(in); b.y = Long(in); b.width = Long(in); b.height = Long(in); b.lineWidth = Long(in);
      return [b](prtdev& d) { d.DrawBox(b); };
    }
    case 4: {
      UTLineData l;
      l.x = Long(in); l.y = Long(in); l.length = Long(in); l.thickness = Long(in); l.vertical = in.Byte();
      return [l](prtdev& d) { d.DrawLine(l); };
    }
    default: {
      const LONG w = in.Byte() % 40, h = in.Byte() % 40;
      std::vector<BYTE> bits = in.Take(static_cast<std::size_t>((w + 7) / 8 * h));
      const LONG x = Long(in) % 100000, y = Long(in) % 100000;
      return [w, h, bits, x, y](prtdev& d) {
        SBITMAP bitmap;
        bitmap.sourceWidth = w;
        bitmap.sourceHeight = h;
        bitmap.sourceStride = (w + 7) / 8;
        bitmap.sourceBits = bits;
        bitmap.sourceBits.resize(static_cast<std::size_t>(bitmap.sourceStride * h));
        bitmap.x = x;
        bitmap.y = y;
        d.Draw(bitmap);
      };
    }
  }
}

// Every quoted string from `from` on closes before a framing byte; a picture's data is skipped
// by its length. Answers where the first ETB outside strings stands (or the unit's end).
std::size_t CheckFields(const std::vector<std::uint8_t>& u, std::size_t from) {
  std::size_t i = from;
  static const std::string kBinary = "BinaryData,";
  while (i < u.size()) {
    const std::uint8_t b = u[i];
    if (b == STX) {
      ++i;
      while (i < u.size() && u[i] != ETX) {
        FUZZ_CHECK(u[i] != SOH && u[i] != STX && u[i] != ETB);
        ++i;
      }
      FUZZ_CHECK(i < u.size());  // the string closes
      ++i;
    } else if (b == ETB) {
      return i;
    } else if (u.size() - i > kBinary.size() && std::equal(kBinary.begin(), kBinary.end(), u.begin() + i)) {
      i += kBinary.size();
      std::size_t n = 0;
      while (i < u.size() && u[i] >= '0' && u[i] <= '9') n = n * 10 + (u[i++] - '0');
      FUZZ_CHECK(u.size() - i >= 3 && u[i] == ',' && u[i + 1] == '\r' && u[i + 2] == '\n');
      i += 3;
      FUZZ_CHECK(n <= u.size() - i);
      i += n;
    } else {
      FUZZ_CHECK(b != SOH);
      ++i;
    }
  }
  return i;
}

void CheckPage(const std::vector<std::uint8_t>& header, const std::vector<std::uint8_t>& rest) {
  static const std::string kStart = "\x01" "DesignNew=";
  FUZZ_CHECK(header.size() > kStart.size() && std::equal(kStart.begin(), kStart.end(), header.begin()));
  FUZZ_CHECK(CheckFields(header, kStart.size()) == header.size());  // not ended: the page end goes on
  const std::size_t end = CheckFields(rest, 0);
  FUZZ_CHECK(end < rest.size());  // the design command ends in ETB
  static const std::string kTail = "\x17\r\n\x01RequestStatus=\x02\x03\x17\r\n";
  FUZZ_CHECK(rest.size() - end == kTail.size() && std::equal(kTail.begin(), kTail.end(), rest.begin() + end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  PrinterInfo info;
  OString error;
  const int dpi = 1 + in.Byte() * 3;
  PrinterInfo::LoadFromText("[Printer]\nFamily=THP\nStocks=S\nCurrentStock=S\n[~Stock:S]\nForm.X=100000\n"
                            "Form.Y=50000\nResolution.X=" + std::to_string(dpi) + "\nResolution.Y=" +
                                std::to_string(dpi) + "\n",
                            info, &error);
  JobDescription job;
  job.documentName = Text(in);
  job.copies = static_cast<std::uint32_t>(Long(in));
  job.serialCount = static_cast<std::uint32_t>(Long(in));
  job.batchFlags[0] = in.Byte() & 1;
  int written = 0;
  const int pages = 1 + in.Byte() % 2;
  for (int p = 0; p < pages; ++p) {
    JobPage page;
    page.pageType = in.Byte() % 3;
    if (page.pageType != 2) ++written;
    const int draws = in.Byte() % 8;
    for (int d = 0; d < draws && in.Left() > 0; ++d) page.draws.push_back(Drawing(in));
    job.pages.push_back(std::move(page));
  }

  PrinterModel* model = CreatePrinterModel(info);
  FUZZ_CHECK(model != nullptr);
  prtdev* device = CreatePrtDev(model);
  VectorUnitSink sink;
  JobRunner::Run(*device, job, &sink);
  DestroyPrtDev(&device);
  DestroyPrinterModel(&model);

  FUZZ_CHECK(sink.units.size() == static_cast<std::size_t>(2 * written));
  for (std::size_t i = 0; i + 1 < sink.units.size(); i += 2) CheckPage(sink.units[i], sink.units[i + 1]);
  return 0;
}
