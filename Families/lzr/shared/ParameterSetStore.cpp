// What the LZR configuration module does with the parameter sets: assignment, renaming, the
// name rules, bounding by the model's limits, and writing the list back into the printer's
// registry store.
#include <algorithm>
#include <string>

#include "ParameterSet.h"
#include "ParameterSetLimits.h"
#include "extconfig.h"
#include "korvane/driver_core/ORegistry.h"
#include "korvane/driver_core/PrinterModel.h"

namespace {

// A null model yields the fallback, so the limits below work without a model.
int Feature(const PrinterModel* model, const char* key, int fallback) {
  return model != nullptr ? model->GetPropertyInt(OString("Features"), OString(key), fallback) : fallback;
}
bool FeatureFlag(const PrinterModel* model, const char* key) {
  return model != nullptr && model->GetPropertyBool(OString("Features"), OString(key), false);
}

// The maximum is applied last and wins if the limits are crossed: 50 with minimum 200 and maximum
// 100 becomes 200, then 100. With the usual on-delay limits of 30 and 500, a value of 20 becomes
// 30.
void Clamp(std::int32_t& value, int minimum, int maximum) {
  value = std::max<std::int32_t>(value, minimum);
  value = std::min<std::int32_t>(value, maximum);
}

}  // namespace

// These flags only report presence. The limit readers below don't consult them, so a limit is
// returned even where the flag is false.
bool HasLaserMarker(const PrinterModel* m) { return FeatureFlag(m, "~LaserMarker"); }
bool HasLaserMarkerWaveform(const PrinterModel* m) { return FeatureFlag(m, "~LaserMarker.Waveform"); }
bool HasLaserMarkerLaserPower(const PrinterModel* m) { return FeatureFlag(m, "~LaserMarker.LaserPower"); }
bool HasLaserMarkerPeriod(const PrinterModel* m) { return FeatureFlag(m, "~LaserMarker.Period"); }

int GetLaserMarkerWaveformMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.Waveform.min", 0); }
int GetLaserMarkerWaveformMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.Waveform.max", 127); }
int GetLaserMarkerLaserPowerMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.LaserPower.min", 0); }
int GetLaserMarkerLaserPowerMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.LaserPower.max", 100); }
int GetLaserMarkerJumpDelayMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.JumpDelay.min", 0); }
int GetLaserMarkerJumpDelayMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.JumpDelay.max", 500); }
int GetLaserMarkerJumpSpeedMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.JumpSpeed.min", 100); }
int GetLaserMarkerJumpSpeedMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.JumpSpeed.max", 16000); }
int GetLaserMarkerMarkDelayMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MarkDelay.min", 0); }
int GetLaserMarkerMarkDelayMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MarkDelay.max", 500); }
int GetLaserMarkerMarkSpeedMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MarkSpeed.min", 100); }
int GetLaserMarkerMarkSpeedMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MarkSpeed.max", 16000); }
int GetLaserMarkerOnDelayMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.OnDelay.min", 30); }
int GetLaserMarkerOnDelayMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.OnDelay.max", 500); }
int GetLaserMarkerOffDelayMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.OffDelay.min", 30); }
int GetLaserMarkerOffDelayMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.OffDelay.max", 500); }
int GetLaserMarkerPolygonDelayMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.PolygonDelay.min", 0); }
int GetLaserMarkerPolygonDelayMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.PolygonDelay.max", 500); }
int GetLaserMarkerPassCountMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.PassCount.min", 0); }
int GetLaserMarkerPassCountMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.PassCount.max", 10); }
// The longest period gives the lowest frequency, so the ".max" key feeds the minimum. With the two
// keys exchanged, the default limits would be 250000 and 1000, and Clamp would turn every
// frequency into 1000.
int GetLaserMarkerFrequencyMinimum(const PrinterModel* m) {
  return FrequencyFromPeriod(Feature(m, "~LaserMarker.Period.max", 1000));
}
int GetLaserMarkerFrequencyMaximum(const PrinterModel* m) {
  return FrequencyFromPeriod(Feature(m, "~LaserMarker.Period.min", 4));
}
int GetLaserMarkerMaxVectorMinimum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MaxVector.min", 0); }
int GetLaserMarkerMaxVectorMaximum(const PrinterModel* m) { return Feature(m, "~LaserMarker.MaxVector.max", 100000); }
int GetLaserMarkerPassLengthLimitMinimum(const PrinterModel* m) {
  return Feature(m, "~LaserMarker.PassLengthLimit.min", 0);
}
int GetLaserMarkerPassLengthLimitMaximum(const PrinterModel* m) {
  return Feature(m, "~LaserMarker.PassLengthLimit.max", 100000);
}

// --- ParameterSet ---

ParameterSet& ParameterSet::operator=(const ParameterSet& other) {
  // Written out by hand, while the copy constructor is defaulted: a field added to the class is
  // copied here only if it gets its own line.
  if (this == &other) return *this;
  // The base part has to be assigned explicitly, or the set would keep its old name beside the
  // copied Id.
  ONamedNode::operator=(other);
  Id = other.Id;
  Description = other.Description;
  LaserType = other.LaserType;
  StepPeriod = other.StepPeriod;
  JumpDelay = other.JumpDelay;
  MarkDelay = other.MarkDelay;
  PolygonDelay = other.PolygonDelay;
  LaserOnDelay = other.LaserOnDelay;
  LaserOffDelay = other.LaserOffDelay;
  LaserPower = other.LaserPower;
  MaxVector = other.MaxVector;
  JumpSpeed = other.JumpSpeed;
  MarkSpeed = other.MarkSpeed;
  Waveform = other.Waveform;
  Frequency = other.Frequency;
  MultiPassCount = other.MultiPassCount;
  MultiPassLengthLimit = other.MultiPassLengthLimit;
  MultiPass = other.MultiPass;
  MultiPassAlternate = other.MultiPassAlternate;
  IsDefault = other.IsDefault;
  IsKept = other.IsKept;
  return *this;
}

// Renaming through SetName alone would leave Id at the CRC of the old name.
void ParameterSet::SetParameterSetName(const OString& name) {
  SetName(name);
  Id = ParameterSetId(name);
}

// Computed from the current name on each call, by the same rule as ParameterSetList::Find. All
// removed sets share the key 0, so it doesn't tell them apart.
std::uint32_t ParameterSet::Key() const { return IsKept ? ParameterSetId(GetName()) : 0u; }

bool ParameterSet::WriteParameterSet(ORegistry& r) const {
  // LaserType and StepPeriod are not written; ReadParameterSet takes them from the model and a
  // constant. A value added here also belongs in ReadParameterSet and in Snapshot, or it would not
  // be read back, or a change to it alone would not trigger a save.
  bool ok = r.SetString("Description", Description);
  // The write stands before "&& ok" so that it still runs after an earlier one has failed; the
  // other order would skip the remaining values.
  ok = r.SetBool("Multi Pass", MultiPass) && ok;
  ok = r.SetBool("Multi Pass Alternate", MultiPassAlternate) && ok;
  ok = r.SetDWORD("On Delay", LaserOnDelay) && ok;
  ok = r.SetDWORD("Off Delay", LaserOffDelay) && ok;
  ok = r.SetDWORD("Mark Speed", MarkSpeed) && ok;
  ok = r.SetDWORD("MarkDelay", MarkDelay) && ok;
  ok = r.SetDWORD("Jump Speed", JumpSpeed) && ok;
  ok = r.SetDWORD("Jump Delay", JumpDelay) && ok;
  ok = r.SetDWORD("Polygon OnDelay", PolygonDelay) && ok;
  ok = r.SetDWORD("Laser Power", LaserPower) && ok;
  ok = r.SetDWORD("Waveform", Waveform) && ok;
  ok = r.SetDWORD("Frequency", Frequency) && ok;
  ok = r.SetDWORD("Max Vector", MaxVector) && ok;
  ok = r.SetDWORD("Multi Pass Count", MultiPassCount) && ok;
  ok = r.SetDWORD("Multi Pass Length Limit", MultiPassLengthLimit) && ok;
  return ok;
}

// Changes the set in place. StepPeriod and the two multi-pass flags are not bounded, and a null
// model means the built-in limits.
void ParameterSet::ClampParameterSet(const PrinterModel* m) {
  Clamp(LaserOnDelay, GetLaserMarkerOnDelayMinimum(m), GetLaserMarkerOnDelayMaximum(m));
  Clamp(LaserOffDelay, GetLaserMarkerOffDelayMinimum(m), GetLaserMarkerOffDelayMaximum(m));
  Clamp(MarkSpeed, GetLaserMarkerMarkSpeedMinimum(m), GetLaserMarkerMarkSpeedMaximum(m));
  Clamp(MarkDelay, GetLaserMarkerMarkDelayMinimum(m), GetLaserMarkerMarkDelayMaximum(m));
  Clamp(JumpSpeed, GetLaserMarkerJumpSpeedMinimum(m), GetLaserMarkerJumpSpeedMaximum(m));
  Clamp(JumpDelay, GetLaserMarkerJumpDelayMinimum(m), GetLaserMarkerJumpDelayMaximum(m));
  Clamp(PolygonDelay, GetLaserMarkerPolygonDelayMinimum(m), GetLaserMarkerPolygonDelayMaximum(m));
  Clamp(Waveform, GetLaserMarkerWaveformMinimum(m), GetLaserMarkerWaveformMaximum(m));
  Clamp(MaxVector, GetLaserMarkerMaxVectorMinimum(m), GetLaserMarkerMaxVectorMaximum(m));
  Clamp(LaserPower, GetLaserMarkerLaserPowerMinimum(m), GetLaserMarkerLaserPowerMaximum(m));
  Clamp(Frequency, GetLaserMarkerFrequencyMinimum(m), GetLaserMarkerFrequencyMaximum(m));
  Clamp(MultiPassCount, GetLaserMarkerPassCountMinimum(m), GetLaserMarkerPassCountMaximum(m));
  Clamp(MultiPassLengthLimit, GetLaserMarkerPassLengthLimitMinimum(m), GetLaserMarkerPassLengthLimitMaximum(m));
}

// --- ParameterSetList ---

void ParameterSetList::CollectKeptParameterSets(std::vector<ParameterSet*>& sets) const {
  // Nothing is cleared first, so sets already in the vector stay. The pointers are the list's own
  // objects, not copies.
  for (ParameterSet* set : *this)
    if (set->IsKept) sets.push_back(set);
}

ParameterSet* ParameterSetList::FindParameterSetById(std::uint32_t id) const {
  // Removed sets have the key 0, so an id of 0 gives the first of them, if there is one, rather
  // than ModelDefault.
  for (ParameterSet* set : *this)
    if (set->Key() == id) return set;
  return ModelDefault;
}

// The scratch set stays outside the list, so neither the combined id nor the snapshot sees it. Its
// pointer holds until LoadParameterSets or the destructor deletes it.
ParameterSet* ParameterSetList::GetScratchParameterSet() {
  if (Scratch == nullptr) {
    Scratch = new ParameterSet(Model);
    Scratch->IsDefault = false;
  }
  return Scratch;
}

// Takes the set's current name as the wish and compares it with the other sets; set itself is
// skipped, so it may already be in the list.
void ParameterSetList::MakeParameterSetNameUnique(ParameterSet* set, bool takeOverRemoved) {
  if (set == nullptr) return;
  const OString entry = set->GetName();
  // The first set other than set with that name: exactly, or ignoring case for the suffixed ones.
  auto holder = [&](const OString& name, bool ignoreCase) -> ParameterSet* {
    for (ParameterSet* other : *this) {
      if (other == set) continue;
      if (ignoreCase ? other->GetName().CompareNoCase(name) == 0 : other->GetName().Compare(name) == 0) return other;
    }
    return nullptr;
  };
  // This comparison is exact, so "fast" does not clash with "Fast" here; IsParameterSetNameAllowed
  // is the check that refuses such a pair.
  ParameterSet* clash = holder(entry, false);
  if (clash == nullptr) return;
  if (!clash->IsKept) {
    // A removed set waiting for the save: the new set takes its place (and its subkey).
    if (takeOverRemoved) Remove(clash);
    return;
  }
  // The suffix is added to the entry name on each try, not to the previous try: if "Fast" and
  // "Fast #2" are held, the result is "Fast #3". The list is finite, so a free number turns up.
  for (int n = 2;; ++n) {
    const OString name = entry + " #" + OString::Formatted("%d", n);
    // Removed sets count as holders too, and case is ignored, so an existing "fast #2" also rules
    // out "Fast #2".
    if (holder(name, true) == nullptr) {
      set->SetParameterSetName(name);
      return;
    }
  }
}

bool ParameterSetList::IsParameterSetNameAllowed(const ParameterSet* set, OString* message) const {
  // Stores the reason if the caller wants one and returns false, so each check can refuse in one
  // statement. When the name is allowed, message is left untouched.
  auto refuse = [&](const OString& why) {
    if (message) *message = why;
    return false;
  };
  if (set == nullptr) return refuse("no parameter set");
  const OString& name = set->GetName();
  if (name.IsEmpty()) return refuse("A parameter set needs a name.");
  // The name is appended to the base key to form the subkey, where a backslash separates key
  // levels; one inside the name would point to a nested key.
  if (name.Find(u'\\') >= 0) return refuse(OString("The name \"") + name + "\" holds a backslash.");
  for (const ParameterSet* other : *this) {
    if (other == set || !other->IsKept) continue;
    // Only a difference in case is refused, such as "fast" beside "Fast". An exact duplicate
    // passes here and is the business of MakeParameterSetNameUnique.
    if (other->GetName().CompareNoCase(name) == 0 && other->GetName().Compare(name) != 0)
      return refuse(OString("The name \"") + name + "\" differs from the set \"" + other->GetName() +
                    "\" in letter case only.");
  }
  return true;
}

// Flattens the list into one string so that a plain comparison detects changes in values, order,
// or kept and removed state. It covers the sixteen stored values, the name and IsKept.
std::string ParameterSetList::Snapshot() const {
  std::string s;
  for (const ParameterSet* set : *this) {
    s += set->IsKept ? "K" : "R";
    s += set->GetName().ToUtf8();
    // The zero byte keeps neighbouring texts apart: name "A" with description "BC" must not look
    // like "AB" with "C".
    s += '\0';
    s += set->Description.ToUtf8();
    s += '\0';
    const std::int32_t numbers[] = {set->LaserOnDelay, set->LaserOffDelay, set->MarkSpeed,  set->MarkDelay,
                                    set->JumpSpeed,    set->JumpDelay,     set->PolygonDelay, set->LaserPower,
                                    set->Waveform,     set->Frequency,     set->MaxVector,  set->MultiPassCount,
                                    set->MultiPassLengthLimit, set->MultiPass, set->MultiPassAlternate};
    // The plain set's numbers read "70,110,6000,100,7000,100,20,90,0,33333,250,0,0,0,0,"; the two
    // flags count as 0 or 1.
    for (std::int32_t v : numbers) s += std::to_string(v) + ",";
    s += '\n';
  }
  return s;
}

void ParameterSetList::MarkSaved() {
  saved_ = Snapshot();
  SavedCombinedId = GetCombinedId(0);
}

// Compares content rather than tracking edits, so a value changed and then set back counts as
// unchanged.
bool ParameterSetList::HasUnsavedChanges() const { return Snapshot() != saved_; }

bool ParameterSetList::SaveParameterSets() {
  // Cleared first, so a false result with an empty SaveError means there was nothing to do, not
  // that the save failed.
  SaveError.clear();
  if (Model == nullptr || Model->IsPrinterlessMode() || !HasUnsavedChanges()) return false;
  PrinterRegistry registry(Model->GetRegistry());
  OAutoLock lock(registry.GetSynchronizer(), 0);
  // Without the exclusive lock nothing has been touched yet, and the snapshot stays as it was.
  if (!lock.IsExclusive()) {
    SaveError = lock.Error();
    return false;
  }
  const OString base = ParameterSetBaseKey(Model);
  registry.BeginBatch();
  bool ok = true;
  for (const ParameterSet* set : *this) {
    if (set->IsKept) {
      // A kept set is written inside its own subkey, while a removed one is deleted by name from
      // the base key, so the current key is set anew for each set.
      registry.SetCurrentKey(base + set->GetName());
      ok = set->WriteParameterSet(registry) && ok;
    } else {
      registry.SetCurrentKey(base);
      ok = registry.Delete(set->GetName(), true) && ok;
    }
  }
  // Commit is reached only if every write and delete succeeded.
  ok = ok && registry.Commit();
  if (!ok) {
    // The registry's own message is preferred; the general text naming the store is used only when
    // that message is empty.
    const std::string why = registry.GetError();
    SaveError = why.empty() ? "the printer's registry store " + Model->GetRegistry().ToUtf8() + " could not be written"
                            : why;
    return false;
  }
  // Only a successful commit moves the snapshot forward. After a failure the list still differs
  // from it, so the next call tries again.
  MarkSaved();
  return true;
}
