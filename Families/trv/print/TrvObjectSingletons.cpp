/*
 * Makes shared contents on demand and hands them to the owning device. The getters create and
 * cache a content without registering it; the two Add methods push it to the owner's list and set
 * a flag that stops a second push. With a null owner nothing is created or added.
 */
#include "TrvObjectSingletons.h"

#include "extdev.h"

std::shared_ptr<TrvONonQueriedContent> TrvObjectSingletons::GetAsyncResetAll() {
  if (!resetAll_ && owner_) resetAll_ = MakeNonQueriedContent(*owner_, "asynchresetall", "bool", "false");
  return resetAll_;
}

std::shared_ptr<TrvOTriggerContent> TrvObjectSingletons::GetTrigger() {
  if (!trigger_ && owner_) {
    trigger_ = std::make_shared<TrvOTriggerContent>(TrvContextOf(*owner_));
    // The id is taken only when the trigger is made, so repeated calls use up no further ids.
    trigger_->SetContentId(TakeContentId(*owner_));
  }
  return trigger_;
}

void TrvObjectSingletons::AddTrigger() {
  if (triggerAdded_ || !owner_) return;
  owner_->AddContent(GetTrigger());
  triggerAdded_ = true;
}

std::shared_ptr<TrvOStaticContent> TrvObjectSingletons::GetBoolContent(bool b) {
  std::shared_ptr<TrvOStaticContent>& content = b ? trueContent_ : falseContent_;
  if (!content && owner_) {
    auto value = std::make_shared<TrvOValueBool>(TrvContextOf(*owner_), b);
    content = MakeStaticContent(*owner_);
    content->SetValue(value);
  }
  return content;
}

void TrvObjectSingletons::AddBoolContent(const std::shared_ptr<TrvOStaticContent>& content) {
  if (!content || !owner_) return;
  auto* value = dynamic_cast<TrvOValueBool*>(content->GetValue().get());
  if (!value) return;
  bool b = value->boolValue.Get();
  // The cached content is added, not the argument. If it was never made, the flag stays false and
  // a later call can still add it.
  std::shared_ptr<TrvOStaticContent>& member = b ? trueContent_ : falseContent_;
  bool& added = b ? trueAdded_ : falseAdded_;
  if (added || !member) return;
  owner_->AddContent(member);
  added = true;
}
