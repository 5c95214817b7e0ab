// drvhost print JOB.json --out DIR: renders a job through the family's print module, as the
// framework does, and writes each unit of the job data to DIR/unit-NN.bin, with a manifest that
// names the family and the model. With --printer tcp://HOST:PORT instead, the rendered units go
// to the printer, as "drvhost send" sends them.
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "job_draw.h"
#include "job_file.h"
#include "job_output.h"
#include "job_settings.h"
#include "names.h"
#include "print_module.h"
#include "printer_model.h"
#include "printer_store.h"
#include "unit_send.h"

#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/PrinterModel.h"
#include "korvane/driver_core/Stock.h"
#include "korvane/print_base/DriverLayer_Win32.h"
#include "korvane/print_base/JobRunner.h"
#include "korvane/print_base/prtdev.h"

namespace drvhost {

namespace {

// The job's pages with their drawing calls turned into calls on the device.
JobDescription Describe(const JobFile& file) {
  JobDescription job;
  job.documentName = OString::FromUtf8(file.documentName);
  job.copies = static_cast<std::uint32_t>(file.copies);
  job.serialCount = static_cast<std::uint32_t>(file.serialCount);
  job.prescaler = static_cast<std::uint32_t>(file.prescaler);
  job.serialized = file.serialized;
  job.batchFlags[0] = file.suppressBatchCount ? 1 : 0;
  const DrawContext context{file.path.parent_path(), file.family};
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    ::JobPage page;
    page.pageType = file.pages[p].pageType;
    for (std::size_t d = 0; d < file.pages[p].draws.size(); ++d) {
      try {
        page.draws.push_back(ParseDrawCall(file.pages[p].draws[d], context));
      } catch (const HostError& e) {
        throw HostError(file.path.string() + ": page " + std::to_string(p + 1) + ", drawing call " +
                        std::to_string(d + 1) + ": " + e.what());
      }
    }
    job.pages.push_back(std::move(page));
  }
  return job;
}

PrinterInfo LoadModel(const JobFile& job) {
  PrinterInfo info = LoadModelFile(job.modelFile);
  OString family = info.Family;
  if (family.MakeUpper() != OString(job.family))
    throw HostError("model file " + job.modelFile.string() + " is for family " + info.Family.ToUtf8() +
                    ", the job for " + job.family);
  return info;
}

// The job's family. A family code of the job format that drvhost does not carry is reported by
// its missing module first, as a family that is not built.
const Family& JobFamily(const JobFile& file, const std::string& moduleDir) {
  if (const Family* family = FindFamily(file.family)) return *family;
  PrintModule::Locate("Korvane_PrintModule_" + file.family + ".so", moduleDir);
  throw HostError("drvhost does not carry family " + file.family + " (it carries " + FamilyCodes() + ")");
}

// Renders the job and hands back its units. Model and device are destroyed on every path.
std::vector<Unit> Render(PrintModule& module, const Family& family, const PrinterInfo& info,
                         const JobDescription& job, bool verbose, const prtconfig* settings = nullptr) {
  // The framework's driver layer, whose event log the module may write to; it outlives the device.
  DriverLayer_Win32 driverLayer;
  if (verbose) {
    driverLayer.GetEventLog()->SetSink([](const OEventLog::Event& e) {
      std::fprintf(stderr, "event: %s\n", e.text.ToUtf8().c_str());
    });
  }
  struct ModelGuard {
    PrintModule& m;
    PrinterModel* model;
    ~ModelGuard() { if (model) m.DestroyPrinterModel(&model); }
  } model{module, module.CreatePrinterModel(info)};
  if (!model.model) throw HostError("the print module made no printer model for family " + info.Family.ToUtf8());
  if (family.needsCurrentStock) {
    const std::unique_ptr<Stock> stock(model.model->CreatePrinterSpecificStock(model.model->GetCurrentStockName()));
    if (!stock)
      throw HostError("model file: the " + std::string(family.code) + " model cannot build its current stock \"" +
                      model.model->GetCurrentStockName().ToUtf8() + "\"");
  }

  struct DeviceGuard {
    PrintModule& m;
    prtdev* device;
    ~DeviceGuard() { if (device) m.DestroyPrtDev(&device); }
  } device{module, module.CreatePrtDev(model.model)};
  if (!device.device) throw HostError("the print module made no print device");

  device.device->m_pDriverLayer = &driverLayer;
  if (settings) device.device->SetConfig(settings);  // the job's print ticket (job_settings.h)

  VectorUnitSink sink;
  JobRunner::Run(*device.device, job, &sink);
  return std::move(sink.units);
}

// Counters the family's printer cannot carry as the job asks: one warning line each on standard
// error; the job renders as the module renders it.
void WarnCounters(const JobFile& file, const Family& family) {
  if (!family.counterWarning) return;
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    for (std::size_t d = 0; d < file.pages[p].draws.size(); ++d) {
      const nlohmann::json& call = file.pages[p].draws[d];
      if (!call.is_object() || !call.contains("data")) continue;
      const nlohmann::json* parts = &call["data"];
      if (parts->is_object() && parts->contains("parts")) parts = &(*parts)["parts"];
      if (!parts->is_array()) continue;
      for (std::size_t i = 0; i < parts->size(); ++i) {
        const nlohmann::json& part = (*parts)[i];
        if (!part.is_object() || !part.contains("counter") || !part["counter"].is_object()) continue;
        const nlohmann::json& counter = part["counter"];
        JobCounter c;
        c.where = file.path.string() + ": page " + std::to_string(p + 1) + ", drawing call " + std::to_string(d + 1) +
                  ", part " + std::to_string(i + 1);
        c.alphabet = counter.contains("alphabet") && counter["alphabet"].is_string()
                         ? counter["alphabet"].get<std::string>()
                         : "decimal";
        c.hasEndValue = counter.contains("endValue");
        const std::string warning = family.counterWarning(c);
        if (!warning.empty()) std::fprintf(stderr, "drvhost: warning: %s\n", Printable(warning).c_str());
      }
    }
  }
}

struct PrintOptions {
  std::string job;
  std::string out;
  std::string printer;
  std::string registry;
};

int RunPrint(const PrintOptions& options, const GlobalOptions& global) {
  if (options.out.empty() && options.printer.empty())
    throw HostError("print needs --out DIR or --printer tcp://HOST:PORT");
  std::optional<PrinterAddress> printer;
  if (!options.printer.empty()) printer = ParsePrinterAddress(options.printer);

  const JobFile file = ReadJobFile(options.job);
  const JobDescription job = Describe(file);
  PrinterInfo info = LoadModel(file);
  UsePrinterStore(info, options.registry);
  const Family& family = JobFamily(file, global.moduleDir);
  CheckModel(family, file.modelFile);
  WarnCounters(file, family);
  if (family.checkJob) family.checkJob(file, info);
  PrintModule module(PrintModule::Locate(family.printModule, global.moduleDir));
  std::unique_ptr<AppliedSettings> settings;
  if (!file.settings.empty())
    settings = AppliedSettings::Apply(file.settings, family, info, global.moduleDir, file.path.string() + ": ");
  const std::vector<Unit> units = Render(module, family, info, job, global.verbose, settings ? settings->Record() : nullptr);

  if (printer) {
    // Rendered whole before anything is sent: a job that fails to render sends nothing.
    std::vector<NamedUnit> named;
    for (std::size_t i = 0; i < units.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "unit %02zu", i + 1);
      named.push_back({name, units[i]});
    }
    SendUnits(family, info, *printer, named, global.moduleDir, global.verbose);
    return 0;
  }
  const Manifest manifest{family.code, std::filesystem::absolute(file.modelFile).lexically_normal(),
                          file.documentName};
  WriteUnits(options.out, units, ManifestText(manifest));
  for (std::size_t i = 0; i < units.size(); ++i)
    std::printf("unit %02zu  %6zu bytes  %s\n", i + 1, units[i].size(), Printable(DescribeUnit(family, units[i])).c_str());
  std::printf("%zu unit%s written to %s\n", units.size(), units.size() == 1 ? "" : "s", Printable(options.out).c_str());
  return 0;
}

std::function<int()> SetupPrint(CLI::App& command, const GlobalOptions& global) {
  auto options = std::make_shared<PrintOptions>();
  command.add_option("JOB", options->job, "the job file (JSON, docs/job-format.md)")->required();
  auto* out = command.add_option("--out", options->out, "write the job data into DIR, one file a unit")
                  ->type_name("DIR");
  command.add_option("--printer", options->printer, "send the job data to the printer, as a spooler does")
      ->type_name("tcp://HOST:PORT")
      ->excludes(out);
  command.add_option("--registry", options->registry, "the printer's registry store folder (default: the model's)")
      ->type_name("DIR");
  return [options, &global] { return RunPrint(*options, global); };
}

const RegisterCommand registration("print", "render a job through the family's print module", &SetupPrint);

}  // namespace

}  // namespace drvhost
