#include "extstream.h"

#include <cstring>
#include <string>

#include "korvane/driver_core/PrinterModel.h"

namespace {

void AppendBigEndian32(OBuffer<BYTE>& out, std::uint32_t value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value >> 24), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
  out.Append(bytes, 4);
}

}  // namespace

extstream::extstream() = default;

extstream::~extstream() = default;

OString extstream::GetCilfNamespace() const {
  if (const PrinterModel* model = GetModel())
    return model->GetPropertyString(NamespaceSection, NamespaceKey, DefaultNamespace);
  return OString(DefaultNamespace);
}

void extstream::BeginLabelDocument(const OString& labelName) {
  LabelDocument = std::make_unique<tinyxml2::XMLDocument>();
  tinyxml2::XMLDocument& document = *LabelDocument;
  document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\" "));

  const std::string cilf = GetCilfNamespace().ToUtf8();
  tinyxml2::XMLElement* root = document.NewElement("label");
  root->SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  root->SetAttribute("schemaVersion", "1");
  root->SetAttribute("xmlns", cilf.c_str());
  root->SetAttribute("labelVersion", "1");
  root->SetAttribute("xsi:schemaLocation", (cilf + " ..\\Schema\\CILFSchema.xsd").c_str());
  // The name as UTF-8, the same bytes as in the file header and the select command.
  root->SetAttribute("name", labelName.ToUtf8().c_str());
  document.InsertEndChild(root);

  tinyxml2::XMLElement* metadata = document.NewElement("metadata");
  metadata->InsertEndChild(document.NewElement("browserImage"));
  tinyxml2::XMLElement* imageFormat = document.NewElement("imageFormat");
  imageFormat->InsertEndChild(document.NewText("eBMP"));
  metadata->InsertEndChild(imageFormat);
  root->InsertEndChild(metadata);
}

void extstream::WriteIntercommFileHeader(const IntercommFileHeader& header, OBuffer<BYTE>& out) {
  ::WriteIntercommFileHeader(header, out);
}

void extstream::WriteFileUnit(const IntercommFileHeader& header, const void* content,
                              std::size_t size) {
  OBuffer<BYTE> headerText;
  WriteIntercommFileHeader(header, headerText);
  WriteDWORD(static_cast<DWORD>(headerText.GetSize()));
  write(headerText.GetData(), headerText.GetSize());
  if (size > 0) write(content, size);
}

void extstream::WriteLabelFile(const OString& labelName) {
  const IntercommFileHeader header(IntercommFileHeader::ContentTypeLabel, LabelStore,
                                   labelName + ".lbl");
  // Without a document there is no label to store.
  if (LabelDocument) {
    tinyxml2::XMLPrinter printer;
    LabelDocument->Accept(&printer);
    // The document is several times the size of its text: it goes before the text is copied.
    DeleteLabelDocument();
    // The label text goes without its terminating zero byte.
    WriteFileUnit(header, printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
  }
  PageMaxY = INT_MIN;
  PageMinY = INT_MAX;
}

void extstream::WriteImageFile(const OBuffer<BYTE>& bytes, const OString& fileName) {
  if (bytes.IsEmpty()) return;
  const IntercommFileHeader header(IntercommFileHeader::ContentTypeImage, ImageStore, fileName);
  WriteFileUnit(header, bytes.GetData(), bytes.GetSize());
}

void extstream::SendSelectLabelCommand(const OString& fileName) {
  // Intercomm5 message type 7, command 1009; the protocol object fills in the packet number.
  const std::string store(LabelStore);
  const std::string name = fileName.ToUtf8();
  OBuffer<BYTE> command;
  const BYTE head[4] = {0x07, 0x00, 0x03, 0xF1};
  command.Append(head, 4);
  AppendBigEndian32(command, static_cast<std::uint32_t>(store.size()));
  command.Append(reinterpret_cast<const BYTE*>(store.data()), store.size());
  AppendBigEndian32(command, static_cast<std::uint32_t>(name.size()));
  command.Append(reinterpret_cast<const BYTE*>(name.data()), name.size());
  write(command.GetData(), command.GetSize());
}

void extstream::SendPreSelectCommand() {
  // Intercomm5 message type 7, command 1029, five zero payload bytes.
  static const BYTE command[9] = {0x07, 0x00, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
  write(command, sizeof command);
}

void extstream::DeleteLabelDocument() { LabelDocument.reset(); }
