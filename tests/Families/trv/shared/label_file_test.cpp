// The TRV job data the stream writes: file header, label and image file units, select commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extstream.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/ByteOrder.h"
#include "korvane/testkit/Golden.h"

using korvane::testkit::HexDump;
using korvane::testkit::MatchesGolden;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The range is not checked here, so at least four bytes must follow the offset; the label test
// asserts the unit's size before it reads the length.
std::uint32_t LittleEndian32(const Bytes& bytes, std::size_t at) {
  return korvane::ReadLE32(bytes.data() + at);
}

// A stream whose units land in a vector.
struct Capture {
  Capture() { stream.SetUnitSink(&sink); }
  // Comparing the number of units before and after shows whether EndUnit handed one over. If it
  // did not, the result is empty rather than a unit left by an earlier call; a second write
  // through the same Capture goes from 1 unit to 2 and returns the second.
  template <typename F>
  Bytes Unit(F write) {
    const std::size_t before = sink.units.size();
    stream.BeginUnit(0);
    write(stream);
    stream.EndUnit();
    return sink.units.size() > before ? sink.units.back() : Bytes();
  }
  extstream stream;
  VectorUnitSink sink;
};

// An array and not a pointer, so that sizeof counts the text plus its terminating zero, which is
// part of the header's bytes.
const char kHeaderABC[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><intercomm_file_header><storage_location>"
    "\\[DefaultStore]\\Labels</storage_location><file_name>ABC.lbl</file_name><content_type>1"
    "</content_type></intercomm_file_header>";

}  // namespace

TEST(TrvFileHeader, CompactXmlWithItsZeroByte) {
  OBuffer<BYTE> out;
  // Bytes already in the buffer must not survive: a writer that appended instead of replacing
  // would leave "stale" in front and fail the comparison of the whole buffer.
  out.Append(reinterpret_cast<const BYTE*>("stale"), 5);
  extstream::WriteIntercommFileHeader({1, "\\[DefaultStore]\\Labels", "ABC.lbl"}, out);
  const std::string expected(kHeaderABC, sizeof kHeaderABC);  // with the zero byte
  EXPECT_EQ(std::string(out.GetData(), out.GetData() + out.GetSize()), expected);

  // What the header says comes back when read.
  IntercommFileHeader back;
  back.ReadFromXml(reinterpret_cast<const char*>(out.GetData()), static_cast<DWORD>(out.GetSize()));
  EXPECT_EQ(back.ContentType, 1);
  EXPECT_EQ(back.FileName, OString("ABC.lbl"));
  EXPECT_EQ(back.StorageLocation, OString("\\[DefaultStore]\\Labels"));
}

TEST(TrvLabelFile, UnitIsLengthHeaderAndLabelXmlWithoutTerminator) {
  Capture capture;
  // Any values other than the reset ones will do; they make the reset checked at the end visible.
  capture.stream.PageMinY = 3;
  capture.stream.PageMaxY = 20;
  const Bytes unit = capture.Unit([](extstream& s) {
    s.BeginLabelDocument("ABC");
    s.WriteLabelFile("ABC");
  });
  ASSERT_GT(unit.size(), 4u);
  // The first four bytes hold the header's length, lowest byte first and with the zero byte
  // counted, so the label XML starts at offset 4 + n.
  const std::uint32_t n = LittleEndian32(unit, 0);
  EXPECT_EQ(n, sizeof kHeaderABC);
  EXPECT_EQ(AsText(Bytes(unit.begin() + 4, unit.begin() + 4 + n)), std::string(kHeaderABC, sizeof kHeaderABC));
  EXPECT_NE(unit.back(), 0);
  EXPECT_TRUE(MatchesGolden(AsText(unit), "label_unit_empty_ABC.bin"));

  // The document is gone and the page's extent reset.
  EXPECT_FALSE(capture.stream.LabelDocument);
  // A minimum at the largest int and a maximum at the smallest describe an empty extent. The
  // smallest is written as a subtraction because 2147483648 does not fit an int before the minus
  // sign is applied.
  EXPECT_EQ(capture.stream.PageMinY, 2147483647);
  EXPECT_EQ(capture.stream.PageMaxY, -2147483647 - 1);
}

TEST(TrvLabelFile, RootAttributesAndMetadataComeFirst) {
  extstream stream;
  stream.BeginLabelDocument("A&B");
  // A second document replaces the first.
  stream.BeginLabelDocument("Label 1");
  ASSERT_TRUE(stream.LabelDocument);
  const tinyxml2::XMLElement* root = stream.LabelDocument->RootElement();
  ASSERT_TRUE(root);
  std::string attributes;
  // Joining the attributes in document order makes the comparison check their order as well as
  // their values.
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a; a = a->Next())
    attributes += std::string(a->Name()) + "=" + a->Value() + "|";
  EXPECT_EQ(attributes,
            "xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance|schemaVersion=1|"
            "xmlns=http://www.example.com/common/CILF|labelVersion=1|"
            "xsi:schemaLocation=http://www.example.com/common/CILF ..\\Schema\\CILFSchema.xsd|"
            "name=Label 1|");
  EXPECT_STREQ(root->FirstChildElement()->Name(), "metadata");
  EXPECT_EQ(root->FirstChildElement(), root->LastChildElement());
}

TEST(TrvLabelFile, NamespaceComesFromTheModelFile) {
  PrinterInfo info;
  ASSERT_TRUE(PrinterInfo::LoadFromText("[Printer]\nFamily=TRV\n[Model]\n~CILF.Namespace=http://labels.example.org/common/CILF\n", info));
  PrinterModel model;
  model.InitializeFromInfo(info, 1);
  extstream stream;
  // The model has to be set before the document is begun, because the root element already carries
  // its namespace when BeginLabelDocument returns.
  stream.SetModel(&model);
  stream.BeginLabelDocument("X");
  const tinyxml2::XMLElement* root = stream.LabelDocument->RootElement();
  EXPECT_STREQ(root->Attribute("xmlns"), "http://labels.example.org/common/CILF");
  EXPECT_STREQ(root->Attribute("xsi:schemaLocation"),
               "http://labels.example.org/common/CILF ..\\Schema\\CILFSchema.xsd");
}

TEST(TrvLabelFile, NameOutsideAsciiIsTheSameUtf8EverywhereItReachesThePrinter) {
  const OString name("Caf\xE9 \x80");  // Windows-1252: e-acute and the euro sign
  // The single byte E9 becomes C3 A9 and 80 becomes E2 82 AC, so a name of 6 characters takes 9
  // bytes.
  const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC";
  Capture capture;
  const Bytes unit = capture.Unit([&](extstream& s) {
    s.BeginLabelDocument(name);
    s.WriteLabelFile(name);
  });
  const std::uint32_t n = LittleEndian32(unit, 0);
  const std::string header = AsText(Bytes(unit.begin() + 4, unit.begin() + 4 + n));
  const std::string label = AsText(Bytes(unit.begin() + 4 + n, unit.end()));
  EXPECT_NE(header.find("<file_name>" + utf8 + ".lbl</file_name>"), std::string::npos) << header;
  EXPECT_NE(label.find("name=\"" + utf8 + "\""), std::string::npos) << label;
  tinyxml2::XMLDocument parsed;
  EXPECT_EQ(parsed.Parse(label.c_str(), label.size()), tinyxml2::XML_SUCCESS);

  const Bytes select = capture.Unit([&](extstream& s) { s.SendSelectLabelCommand(name + ".lbl"); });
  // The name follows 34 fixed bytes, the last of which is its length in UTF-8 bytes and not in
  // characters: 9 + 4 for the extension gives 13, and 47 bytes in all.
  ASSERT_EQ(select.size(), 34 + utf8.size() + 4);
  EXPECT_EQ(select[33], utf8.size() + 4);
  EXPECT_EQ(AsText(Bytes(select.begin() + 34, select.end())), utf8 + ".lbl");
}

TEST(TrvCommands, SelectAndPreSelectBytes) {
  Capture capture;
  const Bytes select = capture.Unit([](extstream& s) { s.SendSelectLabelCommand("ABC.lbl"); });
  EXPECT_EQ(select.size(), 41u);
  EXPECT_TRUE(MatchesGolden(HexDump(select), "select_ABC.hex"));
  const Bytes preselect = capture.Unit([](extstream& s) { s.SendPreSelectCommand(); });
  EXPECT_EQ(preselect, (Bytes{0x07, 0x00, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(MatchesGolden(HexDump(preselect), "preselect.hex"));
}

TEST(TrvImageFile, UnitCarriesTheBytesAndAnEmptyBufferWritesNothing) {
  Capture capture;
  OBuffer<BYTE> bytes;
  // The zero and the 0xFF in the middle would be cut off or changed if the image were handled as
  // text.
  const BYTE image[] = {'B', 'M', 0x00, 0xFF, 0x10};
  bytes.Append(image, sizeof image);
  const Bytes unit = capture.Unit([&](extstream& s) { s.WriteImageFile(bytes, "ABC_gfx.bmp"); });
  EXPECT_TRUE(MatchesGolden(HexDump(unit), "image_unit_ABC.hex"));
  const std::uint32_t n = LittleEndian32(unit, 0);
  EXPECT_EQ(unit.size(), 4 + n + sizeof image);

  const std::size_t units = capture.sink.units.size();
  // This call stands outside BeginUnit and EndUnit. An empty buffer must neither produce a unit
  // with only a header nor be counted as dropped data.
  capture.stream.WriteImageFile(OBuffer<BYTE>(), "empty.bmp");
  EXPECT_EQ(capture.sink.units.size(), units);
  EXPECT_EQ(capture.stream.GetDroppedBytes(), 0u);
}
