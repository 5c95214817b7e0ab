#include "unit_send.h"

#include <cstdio>

#include "commands.h"
#include "korvane/driver_core/OStdException.h"

namespace drvhost {

void SendUnits(const Family& family, const PrinterInfo& info, const PrinterAddress& printer,
               const std::vector<NamedUnit>& units, const std::string& moduleDir) {
  for (const NamedUnit& unit : units)
    if (unit.bytes.size() > 0xFFFFFFFFu) throw HostError(unit.name + " is too large");
  auto module = ConfigModule::Load(family, moduleDir);
  auto port = ConnectPrinter(printer);
  auto protocol = module->MakeProtocol(*port, info);

  std::string failure;
  protocol->OnStartJob();
  for (const NamedUnit& unit : units) {
    const std::string what = unit.name + " (" + DescribeUnit(family, unit.bytes) + ")";
    protocol->OnStartPage();
    std::uint32_t written = 0;
    bool sent = false;
    try {
      sent = protocol->Send(unit.bytes.data(), static_cast<std::uint32_t>(unit.bytes.size()), &written);
    } catch (const OStdException& e) {
      failure = what + ": " + e.what();
    }
    protocol->OnEndPage();
    if (!failure.empty()) break;
    if (!sent) {
      failure = what + ": " +
                (port->IsOpen() ? "the printer refused it or did not answer in time"
                                : "the printer closed the connection");
      break;
    }
    std::printf("sent %s, %zu bytes\n", what.c_str(), unit.bytes.size());
    if (family.afterUnitSent) {
      const std::string why = family.afterUnitSent(unit.bytes, static_cast<std::size_t>(&unit - units.data()), *port, info);
      if (!why.empty()) {
        failure = what + ": " + why;
        break;
      }
    }
  }
  protocol->OnEndJob();
  protocol->OnLastJob();
  if (!failure.empty()) throw HostError("send to " + printer.text + " failed at " + failure);
  std::printf("%zu units sent to %s\n", units.size(), printer.text.c_str());
}

}  // namespace drvhost
