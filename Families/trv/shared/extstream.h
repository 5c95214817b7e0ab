// The TRV output stream: builds the label document of a page and writes the TRV job data —
// the label file unit, image file units and the pre-select and select commands. Each unit is
// written inside a Monitor page that the device opens and closes.
#pragma once
#include <climits>
#include <memory>

#include <tinyxml2.h>

#include "IntercommFileHeader.h"
#include "korvane/driver_core/prtstream.h"

class extstream : public prtstream {
public:
  // Where the printer keeps labels and their images.
  static constexpr const char* LabelStore = "\\[DefaultStore]\\Labels";
  static constexpr const char* ImageStore = "\\[DefaultStore]\\Labels\\IMAGE";
  // The model-file setting that names the CILF namespace, and its neutral default.
  static constexpr const char* NamespaceSection = "Model";
  static constexpr const char* NamespaceKey = "~CILF.Namespace";
  static constexpr const char* DefaultNamespace = "http://www.example.com/common/CILF";

  extstream();
  ~extstream() override;

  // A new label document with its declaration, root element and metadata; a previous one is
  // deleted first.
  void BeginLabelDocument(const OString& labelName);
  // The label file unit of the current document: length, file header, label XML. The document
  // is freed afterwards and the page's Y extent reset.
  void WriteLabelFile(const OString& labelName);
  // An image file unit; an empty buffer writes nothing.
  void WriteImageFile(const OBuffer<BYTE>& bytes, const OString& fileName);
  // Replaces out with the header's XML text and its terminating zero byte.
  static void WriteIntercommFileHeader(const IntercommFileHeader& header, OBuffer<BYTE>& out);
  // The command that selects the stored label file for printing.
  void SendSelectLabelCommand(const OString& fileName);
  // The command sent before a select when the batch count is reset.
  void SendPreSelectCommand();

  // Frees a left-over document (job reset).
  void DeleteLabelDocument();
  // The CILF namespace of the stream's model (the default without a model or setting).
  OString GetCilfNamespace() const;

  std::unique_ptr<tinyxml2::XMLDocument> LabelDocument;
  int PageMinY = INT_MAX;
  int PageMaxY = INT_MIN;
  int VerticalOffset = 0;

private:
  void WriteFileUnit(const IntercommFileHeader& header, const void* content, std::size_t size);
};
