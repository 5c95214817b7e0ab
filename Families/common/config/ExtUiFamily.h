// The pieces a family uses to define the functions of ConfigModuleFamily.h: the job-configuration
// callbacks filled once, and the parts of the family's extui reached from a prtui. Only the
// family's types and fill function are its own.
#pragma once
#include "ConfigModuleFamily.h"
#include "korvane/config_base/prtui.h"
#include "korvane/driver_core/prtconfig.h"

namespace ExtUiFamily {

// The record fill makes, made on the first call and kept for the module's life.
template <void (*fill)(PrtConfigDependencies&)>
const PrtConfigDependencies& ConfigDependencies() {
  static const PrtConfigDependencies deps = [] {
    PrtConfigDependencies filled;
    fill(filled);
    return filled;
  }();
  return deps;
}

template <class>
struct MemberOf;
template <class Owner, class Part>
struct MemberOf<Part Owner::*> {
  using OwnerType = Owner;
  using PartType = Part;
};

// The member of the family extui that member names, or null when ui is another object.
template <auto member>
typename MemberOf<decltype(member)>::PartType* PartOf(prtui* ui) {
  auto* family = dynamic_cast<typename MemberOf<decltype(member)>::OwnerType*>(ui);
  return family != nullptr ? &(family->*member) : nullptr;
}

}  // namespace ExtUiFamily
