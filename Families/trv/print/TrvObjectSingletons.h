// The contents that every label of a job shares: the trigger, the reset-all source and the
// static true and false contents. Each is made, and takes its content id, at its first request
// in the job, and reaches the device's contents list at most once.
#pragma once
#include <memory>

#include "TrvContent.h"

class extdev;

class TrvObjectSingletons {
public:
  explicit TrvObjectSingletons(extdev* owner) : owner_(owner) {}

  // The non-queried source "asynchresetall" (bool, "false"). The counter builder adds it once
  // and marks it added itself.
  std::shared_ptr<TrvONonQueriedContent> GetAsyncResetAll();
  bool IsAsyncResetAllAdded() const { return resetAllAdded_; }
  void SetAsyncResetAllAdded() { resetAllAdded_ = true; }

  // The trigger content (updateIdentifier "label").
  std::shared_ptr<TrvOTriggerContent> GetTrigger();
  // Adds the trigger to the device's contents, the first time only.
  void AddTrigger();

  // The static content whose value is the bool b.
  std::shared_ptr<TrvOStaticContent> GetBoolContent(bool b);
  // Adds the shared true or false content (chosen by the content's bool value) the first time
  // only; a content whose value is not a bool is ignored.
  void AddBoolContent(const std::shared_ptr<TrvOStaticContent>& content);

  extdev* GetOwner() const { return owner_; }

private:
  std::shared_ptr<TrvONonQueriedContent> resetAll_;
  bool resetAllAdded_ = false;
  std::shared_ptr<TrvOTriggerContent> trigger_;
  bool triggerAdded_ = false;
  std::shared_ptr<TrvOStaticContent> falseContent_;
  bool falseAdded_ = false;
  std::shared_ptr<TrvOStaticContent> trueContent_;
  bool trueAdded_ = false;
  extdev* owner_;
};
