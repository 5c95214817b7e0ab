// A length kept in microns, with the unit conversions the modules use. A default-constructed
// measurement is 0 microns and remembers that it was never given a value, so "property absent"
// can be told from an explicit value.
#pragma once
#include "korvane/driver_core/OString.h"

class Measurement {
public:
  Measurement() = default;
  explicit Measurement(long microns) : microns_(microns), defined_(true) {}

  static Measurement FromMicrons(long microns) { return Measurement(microns); }
  static Measurement FromMM10(long mm10) { Measurement m; m.SetMM10(mm10); return m; }

  long Microns() const { return microns_; }
  // Tenths of a millimetre, rounded half away from zero.
  long MM10() const;
  void SetMicrons(long microns) { microns_ = microns; defined_ = true; }
  void SetMM10(long mm10) { microns_ = mm10 * 100; defined_ = true; }

  // True for a default-constructed measurement that was never set.
  bool IsUndefined() const { return !defined_; }

  // The length as text in the unit of the template: "0.2 mm" gives millimetres with two
  // decimals and the unit ("0.25 mm"), "0.2 in" inches, "0 um" microns. C locale.
  OString Text(const OString& templ) const;

  // Parses "250", "250 um", "0.25 mm", "0.01 in" (C locale); false for anything else.
  static bool Parse(const OString& text, Measurement& out);

  friend bool operator==(const Measurement& a, const Measurement& b) { return a.microns_ == b.microns_; }

private:
  long microns_ = 0;
  bool defined_ = false;
};
