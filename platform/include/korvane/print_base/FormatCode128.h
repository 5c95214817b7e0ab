// The framework's Code 128 encoder: turns barcode data into the printer's Code 128 text, with a
// start marker for the first code set, switch markers where the code set changes, and markers for
// the function codes FNC1 and FNC2. The marker texts are set by the caller for its printer.
//
// Input characters: 0-127 are data; U+00F1 stands for FNC1 and U+00F2 for FNC2 (the characters
// that barcode data carry for them). Any other character is passed through in code set B.
// The result is deterministic: the same text and settings always give the same output.
#pragma once
#include "korvane/driver_core/OString.h"

class FormatCode128 {
public:
  // Values for SetStartingCodeset; 0 lets the encoder choose.
  static constexpr unsigned CodesetAuto = 0;
  static constexpr unsigned CodesetA = 0x1000;
  static constexpr unsigned CodesetB = 0x2000;
  static constexpr unsigned CodesetC = 0x3000;

  // The input characters that stand for the function codes.
  static constexpr char16_t Fnc1Char = u'\u00F1';
  static constexpr char16_t Fnc2Char = u'\u00F2';

  FormatCode128();

  void SwitchA(const OString& marker) { switch_[0] = marker; }
  void SwitchB(const OString& marker) { switch_[1] = marker; }
  void SwitchC(const OString& marker) { switch_[2] = marker; }
  void StartA(const OString& marker) { start_[0] = marker; }
  void StartB(const OString& marker) { start_[1] = marker; }
  void StartC(const OString& marker) { start_[2] = marker; }
  void FNC1(const OString& marker) { fnc1_ = marker; }
  void FNC2(const OString& marker) { fnc2_ = marker; }

  const OString& SwitchA() const { return switch_[0]; }
  const OString& SwitchB() const { return switch_[1]; }
  const OString& SwitchC() const { return switch_[2]; }
  const OString& StartA() const { return start_[0]; }
  const OString& StartB() const { return start_[1]; }
  const OString& StartC() const { return start_[2]; }
  const OString& FNC1() const { return fnc1_; }
  const OString& FNC2() const { return fnc2_; }

  // 0x1000 (A), 0x2000 (B), 0x3000 (C); any other value lets the encoder choose.
  void SetStartingCodeset(unsigned codeset) { startingCodeset_ = codeset; }
  unsigned GetStartingCodeset() const { return startingCodeset_; }

  // The encoded text: start marker, data with switch and function-code markers. Empty for empty
  // input.
  OString Encode(const OString& text) const;

  // Removes a leading FNC1 character (U+00F1) or a leading FNC1 marker; true when one was removed.
  bool RemoveLeadingFNC1(OString& text) const;

private:
  OString start_[3];
  OString switch_[3];
  OString fnc1_;
  OString fnc2_;
  unsigned startingCodeset_ = CodesetAuto;
};
