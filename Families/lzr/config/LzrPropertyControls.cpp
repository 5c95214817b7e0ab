#include "LzrPropertyControls.h"

#include "ParameterSet.h"
#include "extconfig.h"
#include "korvane/config_base/UControls.h"

using Korvane::PrintTicketLib::XmlString;

namespace {

void Configure(PrintPropertyControlConfig& config, const char* key, int nameId, int descriptionId) {
  config.Key = XmlString(key);
  config.NameId = nameId;
  config.DescriptionId = descriptionId;
}

}  // namespace

extconfig* LzrConfigOf(const PrintPropertyControl& control) {
  return static_cast<extconfig*>(control.DriverObjects().GetConfig());
}

// --- DownloadOption ---

PropertyControl_PrintOption::~PropertyControl_PrintOption() = default;
PropertyControl_PrintOption* PropertyControl_PrintOption::Create() { return new PropertyControl_PrintOption; }

void PropertyControl_PrintOption::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "DownloadOption", 10424, 10422);
}

void PropertyControl_PrintOption::Initialize_Derived() {
  AddListItem(ULocale::GetString(10448), 1);
  AddListItem(ULocale::GetString(10449), 0);
  if (const extconfig* config = LzrConfigOf(*this)) SetSelectedOption(config->DownloadOption);
}

void PropertyControl_PrintOption::Commit_Derived() {
  if (extconfig* config = LzrConfigOf(*this)) config->DownloadOption = static_cast<std::uint16_t>(GetSelectedOption());
}

// --- PrintDayOfWeekAsCode ---

PropertyControl_PrintDayOfWeekAsCode::~PropertyControl_PrintDayOfWeekAsCode() = default;
PropertyControl_PrintDayOfWeekAsCode* PropertyControl_PrintDayOfWeekAsCode::Create() {
  return new PropertyControl_PrintDayOfWeekAsCode;
}

void PropertyControl_PrintDayOfWeekAsCode::GetControlConfiguration(PrintPropertyControlConfig& config) {
  Configure(config, "PrintDayOfWeekAsCode", 10428, 10422);
}

void PropertyControl_PrintDayOfWeekAsCode::Initialize_Derived() {
  if (const extconfig* config = LzrConfigOf(*this)) m_checked = (config->OptionFlags & extconfig::kPrintDayOfWeekAsCode) != 0;
}

void PropertyControl_PrintDayOfWeekAsCode::Commit_Derived() {
  extconfig* config = LzrConfigOf(*this);
  if (config == nullptr) return;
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
  const std::uint32_t defaultKey = sets.ModelDefault != nullptr ? ParameterSetId(sets.ModelDefault->GetName())
                                                                : ParameterSetId(ParameterSet::DefaultName);
  AddListItem(ULocale::GetString(10455), static_cast<int>(defaultKey));
  std::vector<ParameterSet*> kept;
  sets.CollectKeptParameterSets(kept);
  extconfig* config = LzrConfigOf(*this);
  const std::uint32_t configured = config != nullptr ? *Field(*config) : 0;
  std::uint32_t selected = defaultKey;
  for (const ParameterSet* set : kept) {
    const std::uint32_t id = ParameterSetId(set->GetName());
    AddListItem(set->GetName(), static_cast<int>(id));
    if (configured != 0 && id == configured) selected = id;
  }
  SetSelectedOption(static_cast<int>(selected));
}

void ExtParameterSetDropList::Commit_Derived() {
  if (extconfig* config = LzrConfigOf(*this)) *Field(*config) = static_cast<std::uint32_t>(GetSelectedOption());
}

#define LZR_SET_CONTROL(Class, key, nameId, member)                                                        \
  Class::~Class() = default;                                                                               \
  Class* Class::Create() { return new Class; }                                                             \
  void Class::GetControlConfiguration(PrintPropertyControlConfig& config) {                                \
    Configure(config, key, nameId, 10413);                                                                 \
  }                                                                                                        \
  std::uint32_t* Class::Field(extconfig& config) const { return &config.member; }

LZR_SET_CONTROL(PropertyControl_TextParameterSets, "TextParameterSets", 10414, TextParameterSets)
LZR_SET_CONTROL(PropertyControl_Barcode1DParameterSets, "Barcode1DParameterSets", 10415, Barcode1DParameterSets)
LZR_SET_CONTROL(PropertyControl_Barcode2DParameterSets, "Barcode2DParameterSets", 10426, Barcode2DParameterSets)
LZR_SET_CONTROL(PropertyControl_DrawingParameterSets, "DrawingParameterSets", 10427, DrawingParameterSets)
