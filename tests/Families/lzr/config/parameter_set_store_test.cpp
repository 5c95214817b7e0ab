// The parameter-set store as the configuration module uses it: bounding by the model's limits,
// name clashes and the name rules, lookup by id, and saving the list back into the printer's
// registry store (what changed is written, removed sets are deleted, a failed save is retried).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../shared/LzrModelKit.h"
#include "ParameterSet.h"
#include "ParameterSetLimits.h"
#include "korvane/driver_core/ORegistry.h"

namespace {

using lzrkit::Model;
using lzrkit::PrinterSection;
using lzrkit::ScratchStore;

// Takes parameter sets through clamping, naming, lookup and saving, partly in memory and partly
// against a scratch registry folder. The save tests write this JSON into the folder, load it into
// a ParameterSetList through a model whose section points there, edit the list and call
// SaveParameterSets. The model is given to the list before LoadParameterSets, and the loaded state
// is the baseline for later saves. SaveParameterSets answers false both when there is nothing to
// write and when writing fails, so SaveError is what tells the two apart.
const char* kTwoSets = R"({"korvane-registry": 1, "keys": {
  "PARAMETERSET:Acme\\A": {"Description": {"string": "first"}, "Laser Power": {"dword": 60}},
  "PARAMETERSET:Acme\\B": {"Mark Speed": {"dword": 9000}}
}})";

// Returns the raw bytes without parsing them, so a store that is no longer valid JSON can still be
// compared.
std::string ReadStore(const ScratchStore& store) {
  std::ifstream in(store.path / "registry.json", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const ParameterSetList& list) {
  std::vector<std::string> out;
  for (const ParameterSet* s : list) out.push_back(s->GetName().ToUtf8() + (s->IsKept ? "" : " (removed)"));
  return out;
}

// The sets stored in the folder, by name.
std::vector<std::string> Stored(const ScratchStore& store) {
  // Opened anew on each call, so the names come from the folder and not from the list under test.
  // They come back without the prefix: the key for Acme\A gives "A".
  ORegistry registry(OString(store.Folder()));
  OStringArray names;
  registry.EnumKeys("PARAMETERSET:Acme\\", names);
  std::vector<std::string> out;
  for (const OString& n : names) out.push_back(n.ToUtf8());
  return out;
}

TEST(ClampParameterSet, BoundsEachValueByTheModel) {
  auto bare = Model(PrinterSection(""));
  auto keyed = Model(PrinterSection("") +
                     "[Features]\n~LaserMarker.OnDelay.min=50\n~LaserMarker.OnDelay.max=40\n"
                     "~LaserMarker.Period.min=0\n~LaserMarker.LaserPower.max=80\n~LaserMarker.PassCount.max=30\n");
  // The member pointer lets one loop drive every field. Each row holds the value put in and the
  // results expected under the built-in limits and under the model's own keys: a pass count of 25
  // is cut to 10 by default but stays 25 once the key raises the maximum to 30.
  struct Row {
    const char* name;
    std::int32_t ParameterSet::*member;
    std::int32_t value;
    std::int32_t bare, keyed;
  } rows[] = {
      {"OnDelayBelowTheMinimum", &ParameterSet::LaserOnDelay, 10, 30, 40},  // min above max: max wins
      {"OffDelayAboveTheMaximum", &ParameterSet::LaserOffDelay, 900, 500, 500},
      {"MarkSpeed", &ParameterSet::MarkSpeed, 50, 100, 100},
      {"JumpSpeed", &ParameterSet::JumpSpeed, 20000, 16000, 16000},
      {"PolygonDelay", &ParameterSet::PolygonDelay, -5, 0, 0},
      {"Waveform", &ParameterSet::Waveform, 200, 127, 127},
      {"MaxVector", &ParameterSet::MaxVector, 200000, 100000, 100000},
      {"LaserPower", &ParameterSet::LaserPower, 90, 90, 80},
      {"FrequencyBelowTheLongestPeriod", &ParameterSet::Frequency, 500, 1000, 0},  // period.min 0: max 0
      {"FrequencyAboveTheShortestPeriod", &ParameterSet::Frequency, 300000, 250000, 0},
      {"PassCount", &ParameterSet::MultiPassCount, 25, 10, 25},
      {"PassLength", &ParameterSet::MultiPassLengthLimit, -1, 0, 0},
  };
  for (const Row& r : rows) {
    // Clamping changes the set in place, so each model gets its own set holding the same unbounded
    // value.
    ParameterSet a, b;
    a.*r.member = r.value;
    b.*r.member = r.value;
    a.ClampParameterSet(bare.get());
    b.ClampParameterSet(keyed.get());
    EXPECT_EQ(a.*r.member, r.bare) << r.name;
    EXPECT_EQ(b.*r.member, r.keyed) << r.name;
  }
  // Frequency limits run opposite to the period limits: the longest period gives the minimum and
  // the shortest the maximum. They are answered even for a model where HasLaserMarker is false.
  EXPECT_EQ(GetLaserMarkerFrequencyMinimum(bare.get()), 1000);
  EXPECT_EQ(GetLaserMarkerFrequencyMaximum(bare.get()), 250000);
  EXPECT_FALSE(HasLaserMarker(bare.get()));
}

TEST(ParameterSetNames, ClashesGetASuffixOrTakeOverARemovedSet) {
  ScratchStore store("names");
  auto model = Model(PrinterSection(store.Folder()));
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  // The sets are allocated with new and handed to the list, and the test does not delete them. The
  // name is set before AddTail, without any clash check, so the test can build the exact list it
  // needs.
  auto add = [&](const char* name, bool kept = true) {
    auto* s = new ParameterSet(model.get());
    s->SetParameterSetName(name);
    s->IsKept = kept;
    list.AddTail(s);
    return s;
  };
  add("Fine");
  add("fine #2");  // taken ignoring case: the suffix skips it
  ParameterSet fresh;
  fresh.SetParameterSetName("Fine");
  // "Fine" is taken and so is "fine #2", so the first free suffix is 3. The new set itself is not
  // in the list.
  list.MakeParameterSetNameUnique(&fresh);
  EXPECT_EQ(fresh.GetName().ToUtf8(), "Fine #3");
  // The id follows the final name, so a rename has to refresh it or lookups by id would miss the
  // set.
  EXPECT_EQ(fresh.Id, ParameterSetId("Fine #3"));

  add("Old", false);
  ParameterSet taking;
  taking.SetParameterSetName("Old");
  list.MakeParameterSetNameUnique(&taking, false);  // leaving the name field: nothing is taken out
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Fine", "fine #2", "Old (removed)"}));
  list.MakeParameterSetNameUnique(&taking, true);  // OK: the new set takes the removed one's place
  EXPECT_EQ(taking.GetName().ToUtf8(), "Old");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Fine", "fine #2"}));

  OString why;
  struct Rule {
    const char* name;
    // An exact repeat such as "Fine" is allowed because MakeParameterSetNameUnique settles it with
    // a suffix, while "FINE", differing only in case, is refused. The backslash is refused too; it
    // is the separator in the registry keys.
    bool allowed;
  } rules[] = {{"", false}, {"a\\b", false}, {"FINE", false}, {"Fine", true}, {"Coarse", true}};
  for (const Rule& r : rules) {
    ParameterSet s;
    s.SetParameterSetName(r.name);
    EXPECT_EQ(list.IsParameterSetNameAllowed(&s, &why), r.allowed) << r.name << ": " << why;
  }
}

TEST(ParameterSetList, FindByIdAndScratchAndAssignment) {
  auto model = Model(PrinterSection(""));
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  auto* a = new ParameterSet(model.get());
  a->SetParameterSetName("A");
  a->IsKept = false;
  auto* b = new ParameterSet(model.get());
  b->SetParameterSetName("B");
  list.AddTail(a);
  list.AddTail(b);
  // Lookup compares against 0 for a removed set, so A is found by 0 and no longer by the id of its
  // name. An id that matches no set falls back to ModelDefault instead of null.
  EXPECT_EQ(list.FindParameterSetById(0), a);  // removed sets have the key 0
  EXPECT_EQ(list.FindParameterSetById(ParameterSetId("A")), list.ModelDefault);
  EXPECT_EQ(list.FindParameterSetById(ParameterSetId("B")), b);
  std::vector<ParameterSet*> kept;
  list.CollectKeptParameterSets(kept);
  EXPECT_EQ(kept, std::vector<ParameterSet*>{b});

  ParameterSet* scratch = list.GetScratchParameterSet();
  // Repeated calls return the same object, so a caller that fills it overwrites what an earlier
  // caller left there.
  EXPECT_EQ(list.GetScratchParameterSet(), scratch);
  EXPECT_FALSE(scratch->IsDefault);
  // These values are set on B first so that the assignment below has something to carry over.
  b->MarkSpeed = 1234;
  b->Description = "d";
  b->MultiPass = true;
  *scratch = *b;
  EXPECT_EQ(scratch->GetName().ToUtf8(), "B");
  EXPECT_EQ(scratch->MarkSpeed, 1234);
  EXPECT_TRUE(scratch->MultiPass && scratch->IsKept);
  EXPECT_EQ(scratch->GetList(), nullptr);  // a copy belongs to no list
}

TEST(SaveParameterSets, WritesWhatChangedSinceTheLoad) {
  ScratchStore store("save");
  store.Write(kTwoSets);
  auto model = Model(PrinterSection(store.Folder()));
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  // Without this baseline, opening and closing the configuration would rewrite the store each
  // time.
  EXPECT_FALSE(list.SaveParameterSets());  // a loaded list counts as saved

  // A value edit without a change of names is written too.
  list.GetHead()->LaserPower = 75;
  ASSERT_TRUE(list.SaveParameterSets()) << list.SaveError;
  // A successful save moves the baseline, so the same state is not written twice.
  EXPECT_FALSE(list.SaveParameterSets());
  {
    // A second list loaded from the same folder shows what was really stored. The untouched
    // description must survive next to the changed power.
    ParameterSetList again;
    again.SetModel(model.get());
    LoadParameterSets(again);
    EXPECT_EQ(again.GetHead()->LaserPower, 75);
    EXPECT_EQ(again.GetHead()->Description.ToUtf8(), "first");
  }

  // Added, renamed and removed sets.
  auto* c = new ParameterSet(model.get());
  c->SetParameterSetName("C");
  c->IsDefault = false;
  list.AddTail(c);
  list.GetHead()->IsKept = false;  // A goes
  ASSERT_TRUE(list.SaveParameterSets());
  // One save both deletes A's subkey and adds C's, while B stays.
  EXPECT_EQ(Stored(store), (std::vector<std::string>{"B", "C"}));

  // Every set removed: every subkey deleted.
  for (ParameterSet* s : list) s->IsKept = false;
  ASSERT_TRUE(list.SaveParameterSets());
  EXPECT_TRUE(Stored(store).empty());
}

TEST(SaveParameterSets, AFailedSaveIsReportedAndTriedAgain) {
  ScratchStore store("fail");
  store.Write(kTwoSets);
  auto model = Model(PrinterSection(store.Folder()));
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  // This edit gives the save something to write; on an unchanged list it would answer false
  // without showing a failure.
  list.GetHead()->MarkSpeed = 5000;
  store.Write("{ damaged");
  EXPECT_FALSE(list.SaveParameterSets());
  // The text in SaveError proves that this false is a failure and not "nothing changed".
  EXPECT_NE(list.SaveError.find("damaged"), std::string::npos) << list.SaveError;
  EXPECT_EQ(ReadStore(store), "{ damaged");  // never overwritten
  store.Write(kTwoSets);
  // Nothing is edited between the two saves, so this passes only if the failed one left the change
  // pending.
  EXPECT_TRUE(list.SaveParameterSets()) << list.SaveError;
  EXPECT_TRUE(list.SaveError.empty());
}

TEST(SaveParameterSets, PrinterlessWritesNothing) {
  ScratchStore store("printerless");
  store.Write(kTwoSets);
  // The second argument makes the section printerless, although its folder holds a valid store.
  auto model = Model(PrinterSection(store.Folder(), true));
  ParameterSetList list;
  list.SetModel(model.get());
  LoadParameterSets(list);
  auto* c = new ParameterSet(model.get());
  c->SetParameterSetName("C");
  list.AddTail(c);
  EXPECT_FALSE(list.SaveParameterSets());
  // With a new set in the list there is something to save, so false with an empty error means the
  // write was skipped, not that it failed.
  EXPECT_TRUE(list.SaveError.empty());
}

}  // namespace
