// Laser parameter sets: the model-default set and the sets stored in the printer's registry
// (key "PARAMETERSET:" + manufacturer + "\", one subkey per set), their ids (CRC-32 of the
// name) and the list a job loads.
#pragma once
#include <cstdint>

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

  const PrinterModel* Model = nullptr;  // not owned
  ParameterSet* ModelDefault = nullptr;
  ParameterSet* Scratch = nullptr;
};

// The base key of a model's stored sets: "PARAMETERSET:" + manufacturer + "\".
OString ParameterSetBaseKey(const PrinterModel* model);
// Loads the list from its model and the printer's registry (see ParameterSet.cpp).
void LoadParameterSets(ParameterSetList& list);
