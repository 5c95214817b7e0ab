/*
 * Builds one label document in memory and turns it, the images and the printer commands into bytes
 * for the stream's write. BeginLabelDocument must come before WriteLabelFile, which prints the
 * tree, frees it and resets the page's Y extent. Label and image files share WriteFileUnit for
 * their framing, while the two commands are written as bare packets.
 */
#include "extstream.h"

#include <cstring>
#include <string>

#include "Intercomm5Packets.h"
#include "korvane/driver_core/PrinterModel.h"

extstream::extstream() = default;

extstream::~extstream() = default;

OString extstream::GetCilfNamespace() const {
  if (const PrinterModel* model = GetModel())
    return model->GetPropertyString(NamespaceSection, NamespaceKey, DefaultNamespace);
  return OString(DefaultNamespace);
}

void extstream::BeginLabelDocument(const OString& labelName) {
  // The assignment destroys an earlier document with all its nodes, so element pointers kept from
  // it are no longer valid.
  LabelDocument = std::make_unique<tinyxml2::XMLDocument>();
  tinyxml2::XMLDocument& document = *LabelDocument;
  // tinyxml2 puts this text between "<?" and "?>" as it stands, which is why it starts with xml
  // and holds its own quotes.
  document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\" "));

  // The std::string keeps the UTF-8 bytes alive for both attributes made from them.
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
  // The leading DWORD counts the header text alone, including its terminating zero byte: a header
  // of 300 bytes gives 300, then those bytes, then the content, which is not part of the count.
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
    // The printer collects the text in its own buffer, so the text outlives the document.
    LabelDocument->Accept(&printer);
    // The document is several times the size of its text: it goes before the text is copied.
    DeleteLabelDocument();
    // The label text goes without its terminating zero byte.
    WriteFileUnit(header, printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
  }
  // The reversed limits stand for an empty page: a minimum and maximum taken with a first y of 40
  // both become 40. The reset also happens when there was no document.
  PageMaxY = INT_MIN;
  PageMinY = INT_MAX;
}

void extstream::WriteImageFile(const OBuffer<BYTE>& bytes, const OString& fileName) {
  if (bytes.IsEmpty()) return;
  const IntercommFileHeader header(IntercommFileHeader::ContentTypeImage, ImageStore, fileName);
  WriteFileUnit(header, bytes.GetData(), bytes.GetSize());
}

// The name is passed on without an extension being added here, whereas WriteLabelFile stores label
// A as "A.lbl".
void extstream::SendSelectLabelCommand(const OString& fileName) {
  // The protocol object fills in the packet number.
  const intercomm5::Packet command = intercomm5::SelectLabelPacket(LabelStore, fileName.ToUtf8());
  write(command.data(), command.size());
}

void extstream::SendPreSelectCommand() {
  const intercomm5::Packet command = intercomm5::PreSelectPacket();
  write(command.data(), command.size());
}

// Harmless when there is no document; otherwise every element pointer into it becomes invalid.
void extstream::DeleteLabelDocument() { LabelDocument.reset(); }
