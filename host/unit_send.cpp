/*
 * Sends a job's units to the printer, one page per unit, after the whole list has passed the check
 * and before any link is opened. Each unit goes through the protocol object made by the family's
 * module, and that object writes to the port opened here. A failed unit is kept as text instead of
 * being thrown at once, so the closing job calls and the last flush still run before the HostError
 * is raised.
 */
#include "unit_send.h"

#include <cstdio>

#include "commands.h"
#include "korvane/driver_core/OStdException.h"
#include "names.h"

namespace drvhost {

void CheckUnits(const Family& family, const std::vector<NamedUnit>& units) {
  for (const NamedUnit& unit : units) {
    // Send takes a 32-bit size, so this limit is what makes the narrowing cast in SendUnits
    // lossless.
    if (unit.bytes.size() > 0xFFFFFFFFu) throw HostError(Printable(unit.name) + " is too large");
    std::string why;
    // A family without a checkUnit function has its units accepted as they are.
    if (family.checkUnit && !family.checkUnit(unit.bytes, &why))
      throw HostError(Printable(unit.name) + " is not a unit of " + family.code + " job data (" + why +
                      "); nothing sent");
  }
}

void SendUnits(const Family& family, const PrinterInfo& info, const PrinterAddress& printer,
               const std::vector<NamedUnit>& units, const std::string& moduleDir, bool verbose) {
  CheckUnits(family, units);
  auto module = ConfigModule::Load(family, moduleDir);
  auto port = OpenLink(family, printer, verbose);
  auto protocol = module->MakeProtocol(*port, info);

  std::string failure;
  protocol->OnStartJob();
  for (const NamedUnit& unit : units) {
    const std::string what = Printable(unit.name + " (" + DescribeUnit(family, unit.bytes) + ")");
    protocol->OnStartPage();
    port->BeginStep();
    std::uint32_t written = 0;
    bool sent = false;
    try {
      // A unit without bytes (the image unit of a job without images) has nothing to send.
      sent = unit.bytes.empty() ||
             protocol->Send(unit.bytes.data(), static_cast<std::uint32_t>(unit.bytes.size()), &written);
    } catch (const OStdException& e) {
      failure = what + ": " + e.what();
    }
    // The page is closed and flushed for a failed unit too, before the loop is left.
    protocol->OnEndPage();
    port->Flush();
    if (!failure.empty()) break;
    if (!sent) {
      // The protocol object may say what went wrong (which line, what the printer answered);
      // otherwise the link's traffic tells.
      const std::string said = protocol->LastFailure();
      failure = what + ": " + (said.empty() || !port->IsOpen() ? port->Explain() : said);
      break;
    }
    std::printf("sent %s, %zu bytes\n", what.c_str(), unit.bytes.size());
    if (family.afterUnitSent) {
      // The index comes from the address of unit within the vector, so the loop variable must stay
      // a reference; a copy would give a meaningless position.
      const std::string why = family.afterUnitSent(unit.bytes, static_cast<std::size_t>(&unit - units.data()), *port, info);
      if (!why.empty()) {
        failure = what + ": " + why;
        break;
      }
    }
  }
  protocol->OnEndJob();
  protocol->OnLastJob();
  port->Flush();
  if (!failure.empty()) throw HostError("send to " + printer.text + " failed at " + failure);
  std::printf("%zu units sent to %s\n", units.size(), printer.text.c_str());
}

}  // namespace drvhost
