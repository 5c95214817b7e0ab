// What each configuration module's family supplies to the layer all configuration modules share.
// The shared layer is one source; every family module defines these functions once, beside its
// extui. They are declared weak so that a program which links the shared layer's archive without
// the family's objects (a test of the platform alone) still links; a module always has them.
#pragma once

class prtui;
class prtconfig;
class PrinterModel;
class PrintTicketDialogPage;
struct PrtConfigDependencies;
struct ExtPropertyControls;  // the family's control table
struct ExtOnlineConfig;      // the family's online-configuration part (only where the family has one)

#define KORVANE_FAMILY_HOOK __attribute__((weak))

// A new family extui (base prtui), owned by the caller.
KORVANE_FAMILY_HOOK prtui* NewFamilyUi();
// The family's five job-configuration callbacks.
KORVANE_FAMILY_HOOK const PrtConfigDependencies& FamilyConfigDependencies();
// The family's clamps, applied after prtconfig::Validate whenever a page initialises.
KORVANE_FAMILY_HOOK void ApplyFamilyClamps(prtconfig* config, const PrinterModel* model);

// The parts of a family extui that its pages and controls point at (null for another object).
KORVANE_FAMILY_HOOK ExtPropertyControls* GetFamilyPropertyControls(prtui* ui);
KORVANE_FAMILY_HOOK PrintTicketDialogPage* GetFamilyPrintTicketDialogPage(prtui* ui);
KORVANE_FAMILY_HOOK ExtOnlineConfig* GetFamilyOnlineConfig(prtui* ui);
