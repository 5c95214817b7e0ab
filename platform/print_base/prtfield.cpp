/*
 * Reaches a field's device, stream and model through its collection at each call, answering null
 * wherever a link of that chain is missing.
 */
#include "korvane/print_base/prtfield.h"

#include "korvane/print_base/prtdev.h"

prtfield::~prtfield() = default;

void prtfield::Phase(int) {}

prtdev* prtfield::GetEngine() const { return collection_ ? collection_->GetEngine() : nullptr; }

prtstream* prtfield::GetStream() const {
  prtdev* d = GetEngine();
  return d ? d->m_pStream : nullptr;
}

PrinterModel* prtfield::GetModel() const {
  prtdev* d = GetEngine();
  return d ? d->m_pModel : nullptr;
}
