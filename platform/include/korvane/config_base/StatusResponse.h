// What a family's status parser reports about the printer: a list of status codes (the printer
// state and each active fault), the printer's message, the selected job and two print counters.
#pragma once
#include <vector>

#include "korvane/win32.h"
#include "korvane/driver_core/OString.h"

namespace CommunicationLayer {

class StatusResponse {
public:
  // Appends a code; SetStatus makes code the only one.
  void AddStatus(unsigned long code) { codes_.push_back(static_cast<DWORD>(code)); }
  void SetStatus(unsigned long code) { codes_.assign(1, static_cast<DWORD>(code)); }
  void SetCurrentSelectedJob(const OString& name) { CurrentSelectedJob = name; }

  const std::vector<DWORD>& GetStatusCodes() const { return codes_; }
  bool HasStatus(DWORD code) const;
  void Clear();

  OString StatusText;
  OString CurrentSelectedJob;
  DWORD OverallPrintCount = 0;
  DWORD SelectedJobPrintCount = 0;

private:
  std::vector<DWORD> codes_;
};

}  // namespace CommunicationLayer
