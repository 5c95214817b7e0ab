// The LZR output stream. It owns the laser project document of a page ("Marking-Project"),
// the job's laser parameter sets, the page size in map units and the page's object counters,
// and writes the "SETXML " and "SAVEPROJECT" lines.
#pragma once
#include <cstdint>
#include <memory>

#include "LzrXml.h"
#include "ParameterSet.h"

#include "korvane/driver_core/prtstream.h"

class extconfig;

class extstream : public prtstream {
public:
  // The page's object counters, in their order.
  enum Counter {
    Lines = 0,
    Rectangles,
    Ellipses,  // circles and ellipses
    Texts,
    Barcodes1D,
    Barcodes2D,
    Spare,     // raised by nothing
    Images,
    Clocks,
    CounterElements,
    CounterCount
  };

  extstream();
  ~extstream() override;

  // The current value of a counter, which is then raised by one.
  std::int32_t TakeNumber(Counter c) { return ObjectCounters[c]++; }
  std::int32_t Count(Counter c) const { return ObjectCounters[c]; }
  void ZeroCounters();
  // The page size in map units from the stream's page in dots and the model's map resolution.
  void ComputePageSize();

  LZRXml::XmlString ProjectRoot{"Marking-Project"};
  std::uint32_t FontDownloadFlags = 0;
  ParameterSetList ParameterSets;
  std::int32_t PageWidth = 0;   // map units
  std::int32_t PageHeight = 0;  // map units
  std::int32_t ObjectCounters[CounterCount] = {};
};

// Clears the root, sets its "title" (escaped) and "version" attributes and appends the
// "OfflineEditorData" header.
void BuildProjectHeader(extstream& stream, const OString& projectName);
// Appends "Override" with the marking field of the page.
void WriteOverrideElement(extstream& stream);
// Appends "Override" and the parameter sets the page's objects use, writes the "SETXML " and
// "SAVEPROJECT" lines and clears the root.
void WriteProjectDocument(extstream& stream, const OString& projectName, const extconfig& config);

// The set of that id (see ParameterSetList::Find).
ParameterSet* FindParameterSet(extstream& stream, std::uint32_t id);
// "Default" for the model-default set or none, else the set's name.
OString ParameterSetNameById(extstream& stream, std::uint32_t id);
// Appends a "Parameter-Set" element for the set of that id, unless it is the default.
void WriteParameterSetElement(extstream& stream, std::uint32_t id);

// The values an object gives its common data block "CObjBaseData".
struct BaseDataValues {
  OString objName;
  OString paramDelaysName;
  bool invers = false;
  OString offset;   // "x y"
  OString scaleX;
  OString scaleY;
  OString radiantX;
  OString radiantY;
  bool mirrorX = true;
  bool mirrorY = true;
  const char* xCenterMode = "min";
  const char* yCenterMode = "min";
};
// Texts write the block's children in an order of their own.
enum class BaseDataOrder { Text, Other };
std::unique_ptr<LZRXml::XmlString> MakeBaseDataElement(const BaseDataValues& values, BaseDataOrder order);
// "Marking-Object" with its "type" attribute.
std::unique_ptr<LZRXml::XmlString> MakeObjectFrame(const char* type);
