// How the printer is connected: its port type ("TCP/IP" for a network printer, "USB", "FILE" ...).
#pragma once
#include "korvane/driver_core/OString.h"

// Framework classes are shared by every module in the process.
#pragma GCC visibility push(default)

class NetworkPolicy {
public:
  OString GetPortType() const { return portType_; }
  void SetPortType(const OString& type) { portType_ = type; }

private:
  OString portType_;
};

#pragma GCC visibility pop
