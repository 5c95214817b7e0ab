/*
 * Builds laser parameter sets from the model's defaults or from registry values, and fills a
 * ParameterSetList with them. LoadParameterSets drops what the list held, makes the model-default
 * set, then turns each readable subkey under the base key into one set. The model's defaults also
 * stand in for stored values that are missing. A set is identified by the CRC-32 of its name, so a
 * name and its Id have to change together.
 */
#include "ParameterSet.h"

#include "extconfig.h"

#include "korvane/driver_core/ORegistry.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Utility.h"

std::uint32_t ParameterSetId(const OString& name) {
  CRC32_Calculator crc(0);
  crc.CRC32(name);
  return crc.GetValue();
}

ParameterSet::ParameterSet() : ONamedNode(DefaultName), Id(ParameterSetId(DefaultName)) {}

// The delegated constructor runs first and supplies the name, Id, StepPeriod and flags; IsDefault
// therefore stays true here.
ParameterSet::ParameterSet(const PrinterModel* model) : ParameterSet() {
  LaserType = GetLaserMarkerLaserType(model);
  JumpDelay = GetLaserMarkerJumpDelayDefault(model);
  MarkDelay = GetLaserMarkerMarkDelayDefault(model);
  PolygonDelay = GetLaserMarkerPolygonDelayDefault(model);
  LaserOnDelay = GetLaserMarkerOnDelayDefault(model);
  LaserOffDelay = GetLaserMarkerOffDelayDefault(model);
  LaserPower = GetLaserMarkerLaserPowerDefault(model);
  MaxVector = GetLaserMarkerMaxVectorDefault(model);
  JumpSpeed = GetLaserMarkerJumpSpeedDefault(model);
  MarkSpeed = GetLaserMarkerMarkSpeedDefault(model);
  Waveform = GetLaserMarkerWaveformDefault(model);
  Frequency = GetLaserMarkerFrequencyDefault(model);
  MultiPassCount = GetLaserMarkerPassCountDefault(model);
  MultiPassLengthLimit = GetLaserMarkerPassLengthLimitDefault(model);
}

// The caller must have made the set's subkey current already; name only supplies the set's name
// and Id.
bool ReadParameterSet(ParameterSet& set, const PrinterModel* model, ORegistry& r, const OString& name) {
  if (name.IsEmpty()) return false;
  set.SetName(name);
  set.Id = ParameterSetId(name);
  set.LaserType = GetLaserMarkerLaserType(model);
  // StepPeriod and LaserType are not among the stored values, so they are set afresh on each read.
  set.StepPeriod = 30;
  set.Description = r.GetString("Description", OString());
  set.MultiPass = r.GetBool("Multi Pass", false);
  set.MultiPassAlternate = r.GetBool("Multi Pass Alternate", false);
  // The value names, uneven spacing included ("MarkDelay", "Polygon OnDelay"), must match
  // WriteParameterSet, or a saved number would come back as the model's default.
  set.LaserOnDelay = r.GetDWORD("On Delay", GetLaserMarkerOnDelayDefault(model));
  set.LaserOffDelay = r.GetDWORD("Off Delay", GetLaserMarkerOffDelayDefault(model));
  set.MarkSpeed = r.GetDWORD("Mark Speed", GetLaserMarkerMarkSpeedDefault(model));
  set.MarkDelay = r.GetDWORD("MarkDelay", GetLaserMarkerMarkDelayDefault(model));
  set.JumpSpeed = r.GetDWORD("Jump Speed", GetLaserMarkerJumpSpeedDefault(model));
  set.JumpDelay = r.GetDWORD("Jump Delay", GetLaserMarkerJumpDelayDefault(model));
  set.PolygonDelay = r.GetDWORD("Polygon OnDelay", GetLaserMarkerPolygonDelayDefault(model));
  set.LaserPower = r.GetDWORD("Laser Power", GetLaserMarkerLaserPowerDefault(model));
  set.Waveform = r.GetDWORD("Waveform", GetLaserMarkerWaveformDefault(model));
  set.Frequency = r.GetDWORD("Frequency", GetLaserMarkerFrequencyDefault(model));
  set.MaxVector = r.GetDWORD("Max Vector", GetLaserMarkerMaxVectorDefault(model));
  set.MultiPassCount = r.GetDWORD("Multi Pass Count", GetLaserMarkerPassCountDefault(model));
  set.MultiPassLengthLimit = r.GetDWORD("Multi Pass Length Limit", GetLaserMarkerPassLengthLimitDefault(model));
  set.IsDefault = false;
  return true;
}

ParameterSetList::~ParameterSetList() {
  // ModelDefault and Scratch are never added to the list, so they need their own delete.
  delete ModelDefault;
  delete Scratch;
  RemoveAll();
}

// Each CRC starts from the previous result, so the order of the kept sets matters as well as their
// names. With no kept set the seed comes back unchanged.
std::uint32_t ParameterSetList::GetCombinedId(std::uint32_t seed) const {
  std::uint32_t c = seed;
  for (const ParameterSet* set : *this) {
    if (!set->IsKept) continue;
    CRC32_Calculator crc(c);
    crc.CRC32(set->GetName());
    c = crc.GetValue();
  }
  return c;
}

ParameterSet* ParameterSetList::Find(std::uint32_t id) const {
  for (ParameterSet* set : *this) {
    // The key is computed from the name, not read from Id. An id of 0 matches the first removed
    // set before ModelDefault is considered.
    const std::uint32_t key = set->IsKept ? ParameterSetId(set->GetName()) : 0u;
    if (key == id) return set;
  }
  return ModelDefault;
}

OString ParameterSetBaseKey(const PrinterModel* model) {
  return OString("PARAMETERSET:") + (model ? model->GetManufacturerName() : OString()) + "\\";
}

namespace {

void ReadSets(ParameterSetList& list, ORegistry& registry, const OString& base) {
  OStringArray names;
  registry.EnumKeys(base, names);
  for (const OString& name : names) {
    if (name.IsEmpty()) continue;
    registry.SetCurrentKey(base + name);
    auto* set = new ParameterSet();
    if (ReadParameterSet(*set, list.Model, registry, name))
      list.AddTail(set);
    else
      delete set;
  }
}

}  // namespace

// Without a model nothing happens. Otherwise the old sets go, the model-default set is made,
// and the stored sets are read in the registry's order: under the printer registry's lock, or
// from the printerless store (view 2) without one.
void LoadParameterSets(ParameterSetList& list) {
  if (!list.Model) return;
  // Pointers to the old ModelDefault or Scratch are invalid from here on. Nulling the members
  // keeps the destructor from deleting them twice if building the new set throws.
  delete list.ModelDefault;
  list.ModelDefault = nullptr;
  delete list.Scratch;
  list.Scratch = nullptr;
  list.RemoveAll();
  list.ModelDefault = new ParameterSet(list.Model);
  const OString base = ParameterSetBaseKey(list.Model);
  if (!list.Model->IsPrinterlessMode()) {
    PrinterRegistry registry(list.Model->GetRegistry());
    OAutoLock lock(registry.GetSynchronizer(), 0);
    ReadSets(list, registry, base);
  } else {
    ORegistry registry;
    registry.SetView(ORegistry::PrinterlessView);
    ReadSets(list, registry, base);
  }
  // This comes last so that the snapshot holds the sets just read and HasUnsavedChanges starts out
  // false.
  list.MarkSaved();
}
