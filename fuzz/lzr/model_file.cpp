// Fuzz target: a model file read into the printer description, then the LZR model built on it:
// its clock and dither capabilities, every property reader and the model-default parameter set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ParameterSet.h"
#include "extconfig.h"
#include "extmodel.h"
#include "korvane/driver_core/PrinterInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietDebug quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PrinterInfo info;
  OString error;
  if (!PrinterInfo::LoadFromText(text, info, &error)) {
    FUZZ_CHECK(!error.IsEmpty());
    return 0;
  }
  info.Registry = OString();  // no store: this target reads only the model
  auto model = std::make_unique<extmodel>();
  model->InitializeFromInfo(info, 1);
  PrinterClockCapabilities caps;
  PrinterClockCapabilitiesHolder holder{&caps};
  model->GetPrinterClockCapabilities(holder);
  FUZZ_CHECK(caps.ClockKinds == 15);
  DitherCapabilities dither;
  model->GetDitherCapabilities(dither);
  const ParameterSet set(model.get());
  FUZZ_CHECK(set.IsDefault && set.StepPeriod == 30);
  prtconfig* record = CreateExtConfig(model.get(), nullptr);
  ValidateExtConfig(record, model.get());
  FreeExtConfig(record);
  (void)GetTextProportionalSpacePct(model.get());
  return 0;
}
