/*
 * Connects print-ticket controls to the family's parts, with one shared binding routine behind all
 * six control kinds. Each kind's BindDriverObjects calls BindExtDriverObjects, which fills the
 * driver objects and then the mix-in through BindExtUi. The pointers are borrowed from the extui,
 * so they hold only while it lives.
 */
#include "ExtPrintPropertyControl.h"

void ExtPrintPropertyControl::BindExtUi(prtui* ui) {
  m_controls = GetFamilyPropertyControls(ui);
  m_dialogPage = GetFamilyPrintTicketDialogPage(ui);
  m_onlineConfig = GetFamilyOnlineConfig(ui);
}

void ConfigureControl(PrintPropertyControlConfig& config, const char* key, int nameId, int descriptionId) {
  config.Key = Korvane::PrintTicketLib::XmlString(key);
  config.NameId = nameId;
  config.DescriptionId = descriptionId;
}

// Configuration, model and extui are read from the control at this moment, so it must have them
// already; a later change needs another call.
void BindExtDriverObjects(PrintPropertyControl& control, ExtPrintPropertyControl& mixin) {
  control.DriverObjects().SetExtConfig(control.GetConfig());
  control.DriverObjects().SetExtModel(control.GetModel());
  mixin.BindExtUi(control.GetPrtUi());
}

ExtPrintPropertyControl_Radio::~ExtPrintPropertyControl_Radio() = default;
// The same object is passed twice, once as its control base and once as its mix-in base.
void ExtPrintPropertyControl_Radio::BindDriverObjects() { BindExtDriverObjects(*this, *this); }

ExtPrintPropertyControl_CheckBox::~ExtPrintPropertyControl_CheckBox() = default;
void ExtPrintPropertyControl_CheckBox::BindDriverObjects() { BindExtDriverObjects(*this, *this); }

ExtPrintPropertyControl_DropList::~ExtPrintPropertyControl_DropList() = default;
void ExtPrintPropertyControl_DropList::BindDriverObjects() { BindExtDriverObjects(*this, *this); }

ExtPrintPropertyControl_Range::~ExtPrintPropertyControl_Range() = default;
void ExtPrintPropertyControl_Range::BindDriverObjects() { BindExtDriverObjects(*this, *this); }

ExtPrintPropertyControl_DecimalRange::~ExtPrintPropertyControl_DecimalRange() = default;
void ExtPrintPropertyControl_DecimalRange::BindDriverObjects() { BindExtDriverObjects(*this, *this); }

ExtPrintPropertyControl_MeasurementBox::~ExtPrintPropertyControl_MeasurementBox() = default;
void ExtPrintPropertyControl_MeasurementBox::BindDriverObjects() { BindExtDriverObjects(*this, *this); }
