/*
 * Connects the print-ticket controls to the LZR job-configuration record: initialising copies a
 * record field into the control's state, and committing writes that state back. The check box maps
 * to one flag bit, while the drop lists share one load and commit path and differ only in the
 * record field that Field returns. Both paths reach the record through LzrConfigOf and must handle
 * a null result.
 */
#include "LzrPropertyControls.h"

#include "ParameterSet.h"
#include "extconfig.h"
#include "korvane/config_base/UControls.h"

extconfig* LzrConfigOf(const PrintPropertyControl& control) { return ExtConfigOf<extconfig>(control); }

// --- DownloadOption ---

PropertyControl_PrintOption::PropertyControl_PrintOption()
    : ExtPrintPropertyControl_DownloadOption({10424, 10422, 10448, 10449}) {}
PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;
PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

// --- PrintDayOfWeekAsCode ---

PropertyControl_PrintDayOfWeekAsCode::~PropertyControl_PrintDayOfWeekAsCode() = default;
PropertyControl_PrintDayOfWeekAsCode* PropertyControl_PrintDayOfWeekAsCode::Create() {
  return new PropertyControl_PrintDayOfWeekAsCode;
}

void PropertyControl_PrintDayOfWeekAsCode::GetControlConfiguration(PrintPropertyControlConfig& config) {
  ConfigureControl(config, "PrintDayOfWeekAsCode", 10428, 10422);
}

// Without a record, m_checked keeps the value it already had.
void PropertyControl_PrintDayOfWeekAsCode::Initialize_Derived() {
  if (const extconfig* config = LzrConfigOf(*this)) m_checked = (config->OptionFlags & extconfig::kPrintDayOfWeekAsCode) != 0;
}

void PropertyControl_PrintDayOfWeekAsCode::Commit_Derived() {
  extconfig* config = LzrConfigOf(*this);
  if (config == nullptr) return;
  // Only this option's bit changes, since OptionFlags is shared: with bit 0 as the mask, flags of
  // 6 become 7 when checked, and 7 goes back to 6 when cleared.
  if (m_checked)
    config->OptionFlags |= extconfig::kPrintDayOfWeekAsCode;
  else
    config->OptionFlags &= ~extconfig::kPrintDayOfWeekAsCode;
}

// --- the parameter-set drop lists ---

void ExtParameterSetDropList::Initialize_Derived() {
  ParameterSetList sets;
  sets.SetModel(DriverObjects().GetModel());
  LoadParameterSets(sets);
  // The default entry needs an id even when the model has no default set, so the id is then
  // computed from DefaultName.
  const std::uint32_t defaultKey = sets.ModelDefault != nullptr ? ParameterSetId(sets.ModelDefault->GetName())
                                                                : ParameterSetId(ParameterSet::DefaultName);
  AddListItem(ULocale::GetString(10455), static_cast<int>(defaultKey));
  std::vector<ParameterSet*> kept;
  sets.CollectKeptParameterSets(kept);
  extconfig* config = LzrConfigOf(*this);
  // 0 stands for no configured set, also when there is no record, and is never matched against the
  // list below.
  const std::uint32_t configured = config != nullptr ? *Field(*config) : 0;
  std::uint32_t selected = defaultKey;
  for (const ParameterSet* set : kept) {
    const std::uint32_t id = ParameterSetId(set->GetName());
    AddListItem(set->GetName(), static_cast<int>(id));
    if (configured != 0 && id == configured) selected = id;
  }
  SetSelectedOption(static_cast<int>(selected));
}

// The cast restores the unsigned id: 0x80000001 is held in the option as -2147483647 and comes
// back as 0x80000001. If Initialize_Derived fell back to the default entry, committing that
// selection replaces the unmatched id in the record with the default's id.
void ExtParameterSetDropList::Commit_Derived() {
  if (extconfig* config = LzrConfigOf(*this)) *Field(*config) = static_cast<std::uint32_t>(GetSelectedOption());
}

// The member argument ties a control to its record field, so a wrong one would compile yet load
// and save another control's set.
#define LZR_SET_CONTROL(Class, key, nameId, member)                                                        \
  Class::~Class() = default;                                                                               \
  Class* Class::Create() { return new Class; }                                                             \
  void Class::GetControlConfiguration(PrintPropertyControlConfig& config) {                                \
    ConfigureControl(config, key, nameId, 10413);                                                                 \
  }                                                                                                        \
  std::uint32_t* Class::Field(extconfig& config) const { return &config.member; }

LZR_SET_CONTROL(PropertyControl_TextParameterSets, "TextParameterSets", 10414, TextParameterSets)
LZR_SET_CONTROL(PropertyControl_Barcode1DParameterSets, "Barcode1DParameterSets", 10415, Barcode1DParameterSets)
LZR_SET_CONTROL(PropertyControl_Barcode2DParameterSets, "Barcode2DParameterSets", 10426, Barcode2DParameterSets)
LZR_SET_CONTROL(PropertyControl_DrawingParameterSets, "DrawingParameterSets", 10427, DrawingParameterSets)
