// Laser parameter sets: defaults, loading from the printer's registry store, lookup, ids and
// the "CParamDelays" element.
#include <gtest/gtest.h>

#include "LzrModelKit.h"
#include "ParameterSet.h"
#include "extconfig.h"
#include "extstream.h"

#include "korvane/driver_core/ORegistry.h"
#include "korvane/driver_core/Utility.h"
#include "korvane/testkit/Golden.h"

namespace {

using korvane::testkit::MatchesGolden;
using lzrkit::Model;
using lzrkit::PrinterSection;
using lzrkit::ScratchStore;

// Each entry covers a case. Fine holds plain numbers, bold has a value of the wrong type and the
// largest DWORD, Only description leaves nearly everything to defaults, and the key under Other
// belongs to another manufacturer, so an Acme model must not load it.
const char* kStore = R"({"korvane-registry": 1, "keys": {
  "PARAMETERSET:Acme\\Fine": {"Description": {"string": "fine"}, "Laser Power": {"dword": 60},
                              "Frequency": {"dword": 25000}, "Max Vector": {"dword": 1234}},
  "PARAMETERSET:Acme\\bold": {"Multi Pass": {"bool": true}, "Multi Pass Alternate": {"bool": true},
                              "Multi Pass Count": {"dword": 3}, "Multi Pass Length Limit": {"dword": 1999},
                              "Jump Speed": {"string": "fast"}, "Waveform": {"dword": 4294967295}},
  "PARAMETERSET:Acme\\Only description": {"Description": {"string": "x<y"}},
  "PARAMETERSET:Other\\Elsewhere": {}
}})";

// Keeps the list's own order, so comparing the result checks the order as well as the names.
std::vector<std::string> Names(const ParameterSetList& list) {
  std::vector<std::string> out;
  for (const ParameterSet* s : list) out.push_back(s->GetName().ToUtf8());
  return out;
}

TEST(ParameterSets, ModelDefaultsAndTheirFallbacks) {
  // Built without a model, so these are the built-in values. The frequency of 33333 matches the
  // period of 30 in the table of the next test.
  const ParameterSet plain;
  EXPECT_EQ(plain.GetName().ToUtf8(), "Default Parameter Set");
  EXPECT_EQ(plain.Id, ParameterSetId("Default Parameter Set"));
  EXPECT_EQ(plain.Frequency, 33333);
  EXPECT_TRUE(plain.IsDefault && plain.IsKept);

  auto bare = Model(PrinterSection(""));
  // A model that sets none of the laser keys must lead to the same values as no model at all.
  const ParameterSet fromBare(bare.get());
  EXPECT_EQ(fromBare.LaserType.ToUtf8(), "CO2Generic");
  EXPECT_EQ(fromBare.Frequency, 33333);
  EXPECT_EQ(fromBare.MaxVector, 250);

  // A period of 0 must give a frequency of 0, neither a division by zero nor the fallback of
  // 33333. The laser type holds markup characters and ends in CR LF; the characters must be kept
  // unescaped and the line end dropped.
  auto model = Model(PrinterSection("") +
                     "[Features]\n~LaserMarker.Period.default=0\n~LaserMarker.OnDelay.default=5\n"
                     "~LaserMarker.LaserType=Fibre <20W> & \"x\"\r\n");
  const ParameterSet fromModel(model.get());
  EXPECT_EQ(fromModel.Frequency, 0);
  EXPECT_EQ(fromModel.LaserOnDelay, 5);
  EXPECT_EQ(fromModel.LaserType.ToUtf8(), "Fibre <20W> & \"x\"");
}

TEST(ParameterSets, FrequencyFromAPeriod) {
  // The result is 1000000 divided by the period, rounded to the nearest whole number. A period of
  // 1999999 gives just over 0.5 and so 1, while 2000001 gives just under 0.5 and so 0. A period of
  // 0 answers 0, and the sign is kept.
  const struct { int period, frequency; } rows[] = {{30, 33333}, {0, 0}, {1, 1000000}, {3, 333333}, {-30, -33333},
                                                    {2000001, 0}, {1999999, 1}};
  for (const auto& r : rows) EXPECT_EQ(FrequencyFromPeriod(r.period), r.frequency) << r.period;
}

TEST(ParameterSets, LoadsTheStoredSetsInRegistryOrder) {
  ScratchStore store("load");
  store.Write(kStore);
  auto model = Model(PrinterSection(store.Folder()));
  ParameterSetList list;
  LoadParameterSets(list);  // no model: nothing
  EXPECT_EQ(list.ModelDefault, nullptr);
  list.SetModel(model.get());
  LoadParameterSets(list);
  ASSERT_NE(list.ModelDefault, nullptr);
  // The store lists Fine first, and capitals sort before small letters by character code, so this
  // order shows that names are sorted without regard to case. Elsewhere is missing because it is
  // not under Acme.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"bold", "Fine", "Only description"}));

  const ParameterSet* bold = list.GetHead();
  EXPECT_FALSE(bold->IsDefault);
  EXPECT_TRUE(bold->MultiPass && bold->MultiPassAlternate);
  EXPECT_EQ(bold->JumpSpeed, 7000);  // a string where a DWORD belongs reads as missing
  EXPECT_EQ(bold->Waveform, -1);     // every DWORD is a signed 32-bit number
  const ParameterSet* only = list.Find(ParameterSetId("Only description"));
  EXPECT_EQ(only->Description.ToUtf8(), "x<y");
  EXPECT_FALSE(only->MultiPass || only->MultiPassAlternate);
  // Values the stored set leaves out come from the defaults, here a step period of 30 and a mark
  // speed of 6000.
  EXPECT_EQ(only->StepPeriod, 30);
  EXPECT_EQ(only->MarkSpeed, 6000);

  LoadParameterSets(list);  // loading again replaces the sets
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(ParameterSets, MissingOrDamagedStoresGiveOnlyTheModelDefault) {
  ScratchStore damaged("damaged");
  // After the C++ escapes this is well-formed JSON, but the key holds an array where the other
  // stores have an object of values.
  damaged.Write("{\"korvane-registry\": 1, \"keys\": {\"PARAMETERSET:Acme\\\\A\": [1, 2]}}");
  // Three ways to have no sets: no folder given, a folder that does not exist, and a damaged
  // store.
  for (const std::string& folder : {std::string(), std::string("/nonexistent/lzr-store"), damaged.Folder()}) {
    auto model = Model(PrinterSection(folder));
    ParameterSetList list;
    list.SetModel(model.get());
    LoadParameterSets(list);
    EXPECT_EQ(list.GetCount(), 0) << folder;
    // An id that matches nothing answers the model default, not null, so callers still get a set
    // to work with.
    EXPECT_EQ(list.Find(12345), list.ModelDefault);
  }
  std::string error;
  // Loading passes over the damage without a word; CheckStore is what reports it, and its message
  // must name the folder.
  EXPECT_FALSE(ORegistry::CheckStore(damaged.Folder(), &error));
  EXPECT_NE(error.find(damaged.Folder()), std::string::npos) << error;
}

TEST(ParameterSets, PrinterlessModelsReadViewTwo) {
  ScratchStore store("printerless");
  store.Write(kStore);
  auto model = Model(PrinterSection("", true));
  ParameterSetList list;
  list.SetModel(model.get());
  // The model names no registry folder here, so the sets can only come from this store. The
  // setting is shared by the whole process, so the previous one is put back right after loading,
  // or later tests would read this folder.
  const OString previous = ORegistry::SetPrinterlessStore(store.Folder());
  LoadParameterSets(list);
  ORegistry::SetPrinterlessStore(previous);
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(ParameterSets, FindNameAndCombinedId) {
  ScratchStore store("find");
  store.Write(kStore);
  auto model = Model(PrinterSection(store.Folder()));
  extstream stream;
  stream.SetModel(model.get());
  stream.ParameterSets.SetModel(model.get());
  LoadParameterSets(stream.ParameterSets);

  EXPECT_EQ(ParameterSetNameById(stream, ParameterSetId("Fine")).ToUtf8(), "Fine");
  // Id 0, the default set's own id and unknown ids all give the short name "Default", not the
  // set's full name "Default Parameter Set".
  EXPECT_EQ(ParameterSetNameById(stream, EmptyNameParameterSetId()).ToUtf8(), "Default");
  EXPECT_EQ(ParameterSetNameById(stream, ParameterSetId("Default Parameter Set")).ToUtf8(), "Default");
  EXPECT_EQ(ParameterSetNameById(stream, ParameterSetId("fine")).ToUtf8(), "Default");  // ids are exact
  EXPECT_EQ(EmptyNameParameterSetId(), 0u);

  // The pointer leads to the set inside the list, so clearing IsKept through it changes what the
  // later lookups and the combined id see.
  ParameterSet* fine = FindParameterSet(stream, ParameterSetId("Fine"));
  fine->IsKept = false;  // a set that is not kept answers only the id 0
  EXPECT_EQ(FindParameterSet(stream, ParameterSetId("Fine")), stream.ParameterSets.ModelDefault);
  EXPECT_EQ(FindParameterSet(stream, 0), fine);

  // The combined id chains the names of the kept sets in list order. Fine was just marked as not
  // kept, so the sum starts from the id of bold and goes on with "Only description".
  CRC32_Calculator expected(ParameterSetId("bold"));
  expected.CRC32(OString("Only description"));
  EXPECT_EQ(stream.ParameterSets.GetCombinedId(0), expected.GetValue());
  ParameterSetList empty;
  // With no sets the starting value comes back unchanged.
  EXPECT_EQ(empty.GetCombinedId(77), 77u);
}

// One "Parameter-Set" element per row: the model's optional values on and off, multi-pass with
// and without.
TEST(ParameterSets, ParamDelaysElements) {
  ScratchStore store("element");
  store.Write(kStore);
  std::string all;
  // The first pass leaves the optional laser values off and the second turns them on. Each pass
  // writes four elements, the last for a name that is not in the store and so falls to the model
  // default.
  for (const char* features : {"", "~LaserMarker.LaserPower=1\n~LaserMarker.Waveform=1\n~LaserMarker.Period=1\n"}) {
    auto model = Model(PrinterSection(store.Folder()) + "[Features]\n" + features);
    extstream stream;
    stream.SetModel(model.get());
    stream.ParameterSets.SetModel(model.get());
    LoadParameterSets(stream.ParameterSets);
    for (const char* name : {"Fine", "bold", "Only description", "Default Parameter Set"})
      WriteParameterSetElement(stream, ParameterSetId(name));
    std::u16string out;
    for (const auto& child : stream.ProjectRoot.Children) {
      // Cleared for each child, so that each golden line holds one element.
      out.clear();
      child->Serialize(out, OString(), 0);
      all += OString(out).ToUtf8() + "\n";
    }
  }
  EXPECT_TRUE(MatchesGolden(all, "param_delays.txt"));
}

}  // namespace
