// Laser parameter sets: the model-default set and the sets stored in the printer's registry
// (key "PARAMETERSET:" + manufacturer + "\", one subkey per set), their ids (CRC-32 of the
// name) and the list a job loads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/driver_core/ONamedList.h"
#include "korvane/driver_core/OString.h"

class ORegistry;
class PrinterModel;

class ParameterSet : public ONamedNode {
public:
  static constexpr const char* DefaultName = "Default Parameter Set";

  // The plain set: built-in defaults, named "Default Parameter Set".
  ParameterSet();
  // The model-default set: the numbers and laser type from the model.
  explicit ParameterSet(const PrinterModel* model);
  ParameterSet(const ParameterSet& other) = default;
  // Copies the name, the id, the texts, every number and both flags (ParameterSetStore.cpp).
  ParameterSet& operator=(const ParameterSet& other);

  // The set's name becomes name, and its id the CRC-32 of it.
  void SetParameterSetName(const OString& name);
  // Writes the sixteen stored values under the registry's current key; false when a write fails.
  bool WriteParameterSet(ORegistry& registry) const;
  // Bounds the values by the model's limits (ParameterSetLimits.h).
  void ClampParameterSet(const PrinterModel* model);
  // The key a set is found by: the CRC-32 of its name while it is kept, else 0.
  std::uint32_t Key() const;

  std::uint32_t Id;
  std::int32_t StepPeriod = 30;
  std::int32_t JumpDelay = 100;
  std::int32_t MarkDelay = 100;
  std::int32_t PolygonDelay = 20;
  std::int32_t LaserOnDelay = 70;
  std::int32_t LaserOffDelay = 110;
  std::int32_t LaserPower = 90;
  std::int32_t MaxVector = 250;
  std::int32_t JumpSpeed = 7000;
  std::int32_t MarkSpeed = 6000;
  std::int32_t Waveform = 0;
  std::int32_t Frequency = 33333;
  bool MultiPass = false;
  bool MultiPassAlternate = false;
  std::int32_t MultiPassCount = 0;
  std::int32_t MultiPassLengthLimit = 0;
  OString Description;
  OString LaserType;
  bool IsDefault = true;
  bool IsKept = true;
};

// The id of a set name: CRC-32 started at 0 over the name.
std::uint32_t ParameterSetId(const OString& name);

// Reads a set from the registry's current key (the set's subkey); false, and the set left as it
// is, for an empty name.
bool ReadParameterSet(ParameterSet& set, const PrinterModel* model, ORegistry& registry, const OString& name);

class ParameterSetList : public ONamedList_T<ParameterSet> {
public:
  ParameterSetList() = default;
  ~ParameterSetList() override;

  void SetModel(const PrinterModel* model) { Model = model; }
  // c = seed, then for every kept set in list order c = CRC-32 of its name started from c.
  virtual std::uint32_t GetCombinedId(std::uint32_t seed) const;

  // The set with that id among the kept sets (a set not kept has the id 0), else the
  // model-default set (null before a load).
  ParameterSet* Find(std::uint32_t id) const;

  // What the configuration module does with the list (ParameterSetStore.cpp).
  // Appends every kept set, in list order.
  void CollectKeptParameterSets(std::vector<ParameterSet*>& sets) const;
  // The first set whose key (ParameterSet::Key) equals id, else the model-default set.
  ParameterSet* FindParameterSetById(std::uint32_t id) const;
  // The scratch set, made on first use from the model (not a default set); the list owns it.
  ParameterSet* GetScratchParameterSet();
  // Resolves a clash of set's name with another set of the list: a removed set of that name is
  // taken out (the new set takes its place) when takeOverRemoved, else left alone; a kept one
  // makes set's name the entry name + " #" + n, for the first n whose name no set holds, letter
  // case ignored.
  void MakeParameterSetNameUnique(ParameterSet* set, bool takeOverRemoved = true);
  // Whether set may carry its name: not empty, no backslash, no other kept set's name that
  // differs in letter case only. False with a message for a person.
  bool IsParameterSetNameAllowed(const ParameterSet* set, OString* message) const;
  // Writes the kept sets and deletes the removed ones when anything changed since the list was
  // loaded or last saved; true when it wrote. False when nothing changed, in printerless mode,
  // or when the store could not be written (SaveError says why; the next save tries again).
  bool SaveParameterSets();
  // The list as it stands counts as saved (LoadParameterSets calls it).
  void MarkSaved();
  bool HasUnsavedChanges() const;

  const PrinterModel* Model = nullptr;  // not owned
  ParameterSet* ModelDefault = nullptr;
  ParameterSet* Scratch = nullptr;
  std::uint32_t SavedCombinedId = 0;  // the combined id after the last save
  std::uint32_t SelectedId = 0;       // the key of the set selected on the manage page
  std::string SaveError;              // why the last save failed; empty otherwise

private:
  std::string Snapshot() const;
  std::string saved_;  // the list as last loaded or saved
};

// The base key of a model's stored sets: "PARAMETERSET:" + manufacturer + "\".
OString ParameterSetBaseKey(const PrinterModel* model);
// Loads the list from its model and the printer's registry (see ParameterSet.cpp).
void LoadParameterSets(ParameterSetList& list);
