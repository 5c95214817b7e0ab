/*
 * Runs one job on a device: copies the settings, connects the stream, then calls the device's job
 * and page steps in order.
 */
#include "korvane/print_base/JobRunner.h"

#include "korvane/print_base/prtdev.h"

void JobRunner::Run(prtdev& device, const JobDescription& job, IUnitSink* sink) {
  device.m_DocumentName = job.documentName;
  device.m_Copies = job.copies;
  device.m_SerialCount = job.serialCount;
  device.m_Prescaler = job.prescaler;
  device.m_BatchFlags[0] = job.batchFlags[0];
  device.m_BatchFlags[1] = job.batchFlags[1];
  // Without an explicit setting, a serial count above 1 makes the job serialized.
  device.SetSerialized(job.serialized.value_or(job.serialCount > 1));
  if (!job.stockName.IsEmpty()) device.SetStockName(job.stockName);
  if (device.m_pStream) {
    if (sink) device.m_pStream->SetUnitSink(sink);
    device.AttachStream();
    device.m_pStream->StartJob(job.documentName, 0);
  }

  device.InitJob();
  device.StartJob();
  for (const JobPage& page : job.pages) {
    device.SetPageType(page.pageType);
    device.StartPage();
    device.PreparePage();
    for (const auto& draw : page.draws)
      if (draw) draw(device);
    // Must come before EndPage, whose base version deletes the page's fields.
    device.Phase(-2, 0);
    device.EndPage();
  }
  device.EndJob();
}
