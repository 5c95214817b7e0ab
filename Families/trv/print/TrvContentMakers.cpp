// The content makers on the device: each content takes the job's next content id.
#include "TrvContent.h"
#include "extdev.h"

TrvElementContext TrvContextOf(extdev& device) { return device.GetElementContext(); }

// Returns the current counter value and steps the counter on: at 5 it returns 5 and leaves 6. The
// counter stops at TRV_NO_CONTENT_ID instead of wrapping round, so from then on callers get
// TRV_NO_CONTENT_ID and not an id that an earlier content already holds.
std::uint32_t TakeContentId(extdev& device) {
  std::uint32_t& counter = device.GetNameCounters().contentId;
  std::uint32_t id = counter;
  if (counter < TRV_NO_CONTENT_ID) counter = counter + 1;
  return id;
}

// Making a content uses up an id at once but does not put the content on the device; the caller
// still has to pass it to AddContent.
std::shared_ptr<TrvOStaticContent> MakeStaticContent(extdev& device) {
  auto content = std::make_shared<TrvOStaticContent>(TrvContextOf(device));
  content->SetContentId(TakeContentId(device));
  return content;
}

std::shared_ptr<TrvOStaticContent> MakeStaticStringContent(extdev& device, const OString& text) {
  std::shared_ptr<TrvOValueBase> value = MakeValueString(device, text);
  auto content = MakeStaticContent(device);
  content->SetValue(value);
  return content;
}

std::shared_ptr<TrvOTransformContent> MakeTransformContent(extdev& device) {
  return std::make_shared<TrvOTransformContent>(TrvContextOf(device), TakeContentId(device));
}

std::shared_ptr<TrvONonQueriedContent> MakeNonQueriedContent(extdev& device, const OString& dataSource,
                                                             const OString& dataType, const OString& valueText) {
  return std::make_shared<TrvONonQueriedContent>(TrvContextOf(device), TakeContentId(device), dataSource, dataType,
                                                 valueText);
}

// Takes no content id: persistent data is attached to its counter and is not a content of its own.
std::shared_ptr<TrvOPersistentData> MakePersistentData(extdev& device) {
  return std::make_shared<TrvOPersistentData>(TrvContextOf(device));
}

std::unique_ptr<TrvOValueString> MakeValueString(extdev& device, const OString& text) {
  return std::make_unique<TrvOValueString>(TrvContextOf(device), text);
}

std::unique_ptr<TrvOValueBinary> MakeValueBinary(extdev& device) {
  return std::make_unique<TrvOValueBinary>(TrvContextOf(device));
}
