#include "korvane/print_base/prtfield.h"

FieldCollection::~FieldCollection() { Clear(); }

void FieldCollection::Add(prtfield* field) {
  if (field) fields_.push_back(field);
}

void FieldCollection::Clear() {
  // Detach the list first so a field's destructor never sees half-freed neighbours.
  std::vector<prtfield*> fields;
  fields.swap(fields_);
  for (prtfield* f : fields) delete f;
}

prtfield* FieldCollection::GetAt(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < fields_.size() ? fields_[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}
