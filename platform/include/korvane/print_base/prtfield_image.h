// The framework's image field; the family's image field derives from it and keeps the bitmap.
#pragma once
#include "korvane/print_base/prtfield.h"

class prtfield_image : public prtfield {
public:
  explicit prtfield_image(FieldCollection* collection) : prtfield(collection) {}
  ~prtfield_image() override;
};
