// What each configuration module's family supplies to the layer all configuration modules share.
// The shared layer is one source, compiled into every family's configuration core; every family
// module defines these functions once, beside its extui.
#pragma once

class prtui;
class prtconfig;
class PrinterModel;
class PrintTicketDialogPage;
struct PrtConfigDependencies;
struct ExtPropertyControls;  // the family's control table
struct ExtOnlineConfig;      // the family's online-configuration part (only where the family has one)

// A new family extui (base prtui), owned by the caller.
prtui* NewFamilyUi();
// The family's five job-configuration callbacks.
const PrtConfigDependencies& FamilyConfigDependencies();
// The family's clamps, applied after prtconfig::Validate whenever a page initialises.
void ApplyFamilyClamps(prtconfig* config, const PrinterModel* model);

// The parts of a family extui that its pages and controls point at (null for another object).
ExtPropertyControls* GetFamilyPropertyControls(prtui* ui);
PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui);
ExtOnlineConfig* GetFamilyOnlineConfig(prtui* ui);
