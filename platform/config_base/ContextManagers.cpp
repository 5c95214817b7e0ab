/*
 * Hands out opaque handles for prtui objects and looks them up again, in two separate process-wide
 * managers, one for printer models and one for printer instances. The work behind the forwarded
 * calls is not done here: each call is written to the journal, its main outputs are cleared, and
 * the result says only whether the handle is known. A handle is valid from its Create call to the
 * matching Destroy call on the same manager. The map is guarded by a mutex, but the objects it
 * points to are not.
 */
#include "korvane/config_base/ContextManagers.h"

#include "korvane/config_base/Journal.h"

using korvane::config::Journal;

// The lock ends with this call, so the caller must make sure the object is not destroyed by
// another thread while the returned pointer is in use.
prtui* ContextManagerBase::Find(HANDLE context) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = contexts_.find(context);
  return it == contexts_.end() ? nullptr : it->second;
}

std::size_t ContextManagerBase::GetCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_.size();
}

// Registers an object without checking whether it is already there, so adding the same one twice
// gives two independent handles. A null object gets a null handle and uses up no number.
HANDLE ContextManagerBase::Add(prtui* ui) {
  if (ui == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  HANDLE handle = reinterpret_cast<HANDLE>(next_);
  // The counter only moves forward, so a removed handle is not given to a later object, and a
  // stale one is answered as unknown. If one handle is 0x1000, the next is 0x1010, whatever was
  // removed in between.
  next_ += 0x10;
  contexts_[handle] = ui;
  return handle;
}

// Forgets the handle and gives the pointer back without deleting the object, which leaves its
// release to the caller. A second call with the same handle returns null.
prtui* ContextManagerBase::Remove(HANDLE context) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = contexts_.find(context);
  if (it == contexts_.end()) return nullptr;
  prtui* ui = it->second;
  contexts_.erase(it);
  return ui;
}

namespace {

// Clears the outputs a forwarded call may have and answers the stand-in's result for the handle.
int Answer(const ContextManagerBase& manager, HANDLE context, BYTE** output = nullptr,
           DWORD* outputLength = nullptr) {
  // The outputs are cleared before the lookup, so a caller with an unknown handle also finds null
  // and 0 in them instead of old values.
  if (output != nullptr) *output = nullptr;
  if (outputLength != nullptr) *outputLength = 0;
  return manager.Find(context) != nullptr ? 0 : ContextManager_UnknownHandle;
}

// The two calls both managers forward alike; call is the journal name of the manager's operation.
int SupportedFeatures(const ContextManagerBase& manager, const char* call, HANDLE context, BYTE* buffer, DWORD size,
                      DWORD* needed) {
  // Recorded before the handle is looked up, so calls with unknown handles show in the journal
  // too.
  Journal::Record(call, {Journal::Arg(context), Journal::Arg(buffer), Journal::Arg(size), Journal::Arg(needed)});
  // A needed size of 0 tells the caller that there is nothing to fetch; the buffer itself is left
  // untouched.
  if (needed != nullptr) *needed = 0;
  return Answer(manager, context);
}

int PrintTicketRequest(const ContextManagerBase& manager, const char* call, HANDLE context, WORD command,
                       DWORD* result, LPCWSTR text, LPCWSTR* textOut, const BYTE* input, DWORD inputLength,
                       BYTE** output, DWORD* outputLength) {
  Journal::Record(call, {Journal::Arg(context), Journal::Arg(command), Journal::Arg(result), Journal::Arg(text),
                         Journal::Arg(textOut), Journal::Arg(input), Journal::Arg(inputLength), Journal::Arg(output),
                         Journal::Arg(outputLength)});
  // Only output and outputLength are cleared. The result and textOut pointers are recorded but not
  // written through, so their targets keep what the caller put there.
  return Answer(manager, context, output, outputLength);
}

}  // namespace

PrinterModelContextManager& PrinterModelContextManager::GetInstance() {
  // Built on the first call, which C++ makes thread-safe, and kept until the program ends.
  static PrinterModelContextManager instance;
  return instance;
}

HANDLE PrinterModelContextManager::CreatePrinterModelContext(LPCWSTR s1, LPCWSTR s2, LPCWSTR s3, prtui* ui) {
  // Added first so that the new handle can go into the journal entry. The three strings are only
  // recorded; the map holds nothing but the object.
  HANDLE handle = Add(ui);
  Journal::Record("PrinterModelContextManager::CreatePrinterModelContext",
                  {Journal::Arg(s1), Journal::Arg(s2), Journal::Arg(s3), Journal::Arg(ui), Journal::Arg(handle)});
  return handle;
}

prtui* PrinterModelContextManager::DestroyPrinterModelContext(HANDLE context) {
  // Removed first so that the entry can show which object came out. An unknown handle is journaled
  // as well, with a null object.
  prtui* ui = Remove(context);
  Journal::Record("PrinterModelContextManager::DestroyPrinterModelContext", {Journal::Arg(context), Journal::Arg(ui)});
  return ui;
}

int PrinterModelContextManager::ComputeTextSize(HANDLE context, LPCWSTR text, bool flag, DWORD xResolution,
                                                DWORD yResolution, LPCWSTR font, DWORD value1, DWORD value2,
                                                DWORD* cx, DWORD* cy) {
  Journal::Record("PrinterModelContextManager::ComputeTextSize",
                  {Journal::Arg(context), Journal::Arg(text), Journal::Arg(flag), Journal::Arg(xResolution),
                   Journal::Arg(yResolution), Journal::Arg(font), Journal::Arg(value1), Journal::Arg(value2),
                   Journal::Arg(cx), Journal::Arg(cy)});
  // No text is measured: width and height are 0 even when the handle is known and the call answers
  // 0.
  if (cx != nullptr) *cx = 0;
  if (cy != nullptr) *cy = 0;
  return Answer(*this, context);
}

int PrinterModelContextManager::GetSupportedPrinterFeatures(HANDLE context, BYTE* buffer, DWORD size, DWORD* needed) {
  // The name passed here is what tells the two managers apart in the journal, since both use the
  // same helper.
  return SupportedFeatures(*this, "PrinterModelContextManager::GetSupportedPrinterFeatures", context, buffer, size,
                           needed);
}

int PrinterModelContextManager::ExecutePrintTicketRequest(HANDLE context, WORD command, DWORD* result, LPCWSTR text,
                                                          LPCWSTR* textOut, const BYTE* input, DWORD inputLength,
                                                          BYTE** output, DWORD* outputLength) {
  return PrintTicketRequest(*this, "PrinterModelContextManager::ExecutePrintTicketRequest", context, command, result,
                            text, textOut, input, inputLength, output, outputLength);
}

PrinterInstanceContextManager& PrinterInstanceContextManager::GetInstance() {
  // A separate object with its own map, so a handle made by the model manager has to be destroyed
  // there and not here.
  static PrinterInstanceContextManager instance;
  return instance;
}

HANDLE PrinterInstanceContextManager::CreatePrinterInstanceContext(const OString& printerName, prtui* ui) {
  HANDLE handle = Add(ui);
  Journal::Record("PrinterInstanceContextManager::CreatePrinterInstanceContext",
                  {printerName.ToUtf8(), Journal::Arg(ui), Journal::Arg(handle)});
  return handle;
}

prtui* PrinterInstanceContextManager::DestroyPrinterInstanceContext(HANDLE context) {
  prtui* ui = Remove(context);
  Journal::Record("PrinterInstanceContextManager::DestroyPrinterInstanceContext",
                  {Journal::Arg(context), Journal::Arg(ui)});
  return ui;
}

int PrinterInstanceContextManager::GetSupportedPrinterFeatures(HANDLE context, BYTE* buffer, DWORD size,
                                                               DWORD* needed) {
  return SupportedFeatures(*this, "PrinterInstanceContextManager::GetSupportedPrinterFeatures", context, buffer, size,
                           needed);
}

int PrinterInstanceContextManager::ExecutePrintTicketRequest(HANDLE context, WORD command, DWORD* result,
                                                             LPCWSTR text, LPCWSTR* textOut, const BYTE* input,
                                                             DWORD inputLength, BYTE** output, DWORD* outputLength) {
  return PrintTicketRequest(*this, "PrinterInstanceContextManager::ExecutePrintTicketRequest", context, command, result,
                            text, textOut, input, inputLength, output, outputLength);
}

int PrinterInstanceContextManager::GetPrinterStatus(HANDLE context, LPCWSTR text, BYTE** output,
                                                    DWORD* outputLength, DWORD value) {
  Journal::Record("PrinterInstanceContextManager::GetPrinterStatus",
                  {Journal::Arg(context), Journal::Arg(text), Journal::Arg(output), Journal::Arg(outputLength),
                   Journal::Arg(value)});
  // A known handle gives 0 with a null output and a length of 0, so callers must accept an empty
  // status as a success.
  return Answer(*this, context, output, outputLength);
}

int PrinterInstanceContextManager::ExecuteCommandScript(HANDLE context, const BYTE* script, DWORD length,
                                                        BYTE** output, DWORD* outputLength, DWORD value) {
  // The script is recorded by address and length; its bytes are neither read nor run.
  Journal::Record("PrinterInstanceContextManager::ExecuteCommandScript",
                  {Journal::Arg(context), Journal::Arg(script), Journal::Arg(length), Journal::Arg(output),
                   Journal::Arg(outputLength), Journal::Arg(value)});
  return Answer(*this, context, output, outputLength);
}
