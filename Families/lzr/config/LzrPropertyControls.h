// The six LZR print-ticket property controls. Each reads its field of the LZR job-configuration
// record when it initialises and writes it back when it commits: where to put the project
// ("DownloadOption"), the day of the week as a code ("PrintDayOfWeekAsCode"), and the laser
// parameter set of texts, 1D barcodes, 2D barcodes and drawings.
#pragma once
#include <cstdint>

#include "ExtPrintPropertyControl.h"

class extconfig;

// "DownloadOption": store, load and mark (0), or store only (1).
class PropertyControl_PrintOption : public ExtPrintPropertyControl_DownloadOption<extconfig> {
public:
  PropertyControl_PrintOption();
  ~PropertyControl_PrintOption() override;
  static PropertyControl_PrintOption* Create();
};

// "PrintDayOfWeekAsCode": bit 0 of the option flags; the other bits are left alone.
class PropertyControl_PrintDayOfWeekAsCode : public ExtPrintPropertyControl_CheckBox {
public:
  ~PropertyControl_PrintDayOfWeekAsCode() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  void Initialize_Derived() override;
  void Commit_Derived() override;
  static PropertyControl_PrintDayOfWeekAsCode* Create();
};

// A parameter-set drop list: the model-default set (text 10455) and every stored set, by id.
// An id that names no stored set selects the model-default entry. Ids are CRC-32 values; the
// options carry them as int (the same 32 bits).
class ExtParameterSetDropList : public ExtPrintPropertyControl_DropList {
public:
  void Initialize_Derived() override;
  void Commit_Derived() override;

protected:
  // The record's field of the control.
  virtual std::uint32_t* Field(extconfig& config) const = 0;
};

class PropertyControl_TextParameterSets : public ExtParameterSetDropList {
public:
  ~PropertyControl_TextParameterSets() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  static PropertyControl_TextParameterSets* Create();

protected:
  std::uint32_t* Field(extconfig& config) const override;
};

class PropertyControl_Barcode1DParameterSets : public ExtParameterSetDropList {
public:
  ~PropertyControl_Barcode1DParameterSets() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  static PropertyControl_Barcode1DParameterSets* Create();

protected:
  std::uint32_t* Field(extconfig& config) const override;
};

class PropertyControl_Barcode2DParameterSets : public ExtParameterSetDropList {
public:
  ~PropertyControl_Barcode2DParameterSets() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  static PropertyControl_Barcode2DParameterSets* Create();

protected:
  std::uint32_t* Field(extconfig& config) const override;
};

class PropertyControl_DrawingParameterSets : public ExtParameterSetDropList {
public:
  ~PropertyControl_DrawingParameterSets() override;
  void GetControlConfiguration(PrintPropertyControlConfig& config) override;
  static PropertyControl_DrawingParameterSets* Create();

protected:
  std::uint32_t* Field(extconfig& config) const override;
};

// The LZR part of the control's record (null when the control has none).
extconfig* LzrConfigOf(const PrintPropertyControl& control);
