// drvhost print JOB.json --out DIR: renders a job through the family's print module, as the
// framework does, and writes each unit of the job data to DIR/unit-NN.bin.
#include <cstdio>
#include <memory>
#include <system_error>

#include "commands.h"
#include "job_draw.h"
#include "job_file.h"
#include "job_output.h"
#include "job_settings.h"
#include "print_module.h"

#include "korvane/driver_core/PrinterInfo.h"
#include "korvane/driver_core/PrinterModel.h"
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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(job.modelFile, ec))
    throw HostError("model file not found: " + job.modelFile.string());
  PrinterInfo info;
  OString error;
  if (!PrinterInfo::LoadFromFile(job.modelFile.string(), info, &error))
    throw HostError("bad model file " + job.modelFile.string() + ": " + error.ToUtf8());
  OString family = info.Family;
  if (family.MakeUpper() != OString(job.family))
    throw HostError("model file " + job.modelFile.string() + " is for family " + info.Family.ToUtf8() +
                    ", the job for " + job.family);
  return info;
}

// Renders the job and hands back its units. Model and device are destroyed on every path.
std::vector<Unit> Render(PrintModule& module, const PrinterInfo& info, const JobDescription& job, bool verbose,
                         const prtconfig* settings = nullptr) {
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

int RunPrint(CommandArgs& args) {
  std::string out;
  if (!TakeOption(args.args, "--out", out) || out.empty()) throw HostError("print needs --out DIR");
  RejectUnknownOptions(args.args);
  if (args.args.size() != 1) throw HostError("print takes one job file (drvhost print JOB.json --out DIR)");

  const JobFile file = ReadJobFile(args.args[0]);
  const JobDescription job = Describe(file);
  const PrinterInfo info = LoadModel(file);
  PrintModule module(PrintModule::Locate(file.family, args.moduleDir));
  std::unique_ptr<AppliedSettings> settings;
  if (!file.settings.empty())
    settings = AppliedSettings::Apply(file.settings, file.family, info, args.moduleDir, file.path.string() + ": ");
  const std::vector<Unit> units = Render(module, info, job, args.verbose, settings ? settings->Record() : nullptr);

  WriteUnits(out, units);
  for (std::size_t i = 0; i < units.size(); ++i)
    std::printf("unit %02zu  %6zu bytes  %s\n", i + 1, units[i].size(), DescribeUnit(units[i]).c_str());
  std::printf("%zu unit%s written to %s\n", units.size(), units.size() == 1 ? "" : "s", out.c_str());
  return 0;
}

const RegisterCommand registration("print", "JOB.json --out DIR", &RunPrint);

}  // namespace

}  // namespace drvhost
