// The status codes the continuous-inkjet families report: the fault numbers the framework knows,
// each with its code, and the printer states. TRV reports all 37 fault pairs and the states as
// they are; MOB the first eleven pairs and the states offset by 2000.
#pragma once
#include <cstddef>
#include <utility>

#include "korvane/win32.h"

namespace printer_status {

inline constexpr std::pair<WORD, DWORD> kFaultCodes[] = {
    {10, 0x20050},   {12, 0x10063},   {15, 0x10065},  {20, 0x10009},  {24, 0x10066},
    {25, 0x2000C},   {41, 0x2000F},   {53, 0x2000C},  {134, 0x20051}, {139, 0x20052},
    {213, 0x20053},  {234, 0x20054},  {235, 0x10064}, {236, 0x20055}, {237, 0x10067},
    {238, 0x20056},  {520, 0x20013},  {521, 0x20014}, {523, 0x1000A}, {524, 0x20015},
    {528, 0x20010},  {530, 0x20011},  {531, 0x20012}, {532, 0x20003}, {534, 0x20010},
    {539, 0x2000C},  {540, 0x2000C},  {542, 0x2000C}, {543, 0x2000D}, {544, 0x2000E},
    {557, 0x10068},  {564, 0x10069},  {565, 0x20055}, {590, 0x20059}, {609, 0x1000B},
    {1007, 0x20057}, {1017, 0x20058},
};
// The MOB map holds the first pairs only.
inline constexpr std::size_t kMobFaultCodes = 11;

inline constexpr std::pair<DWORD, DWORD> kPrinterStates[] = {
    {2, 23},  {3, 1},   {4, 21},  {5, 22},  {6, 0x10013}, {8, 24},  {10, 25},
    {15, 27}, {16, 28}, {19, 0x10030}, {20, 26}, {21, 29}, {22, 7},
};

// The code a printer state adds; false for states that add nothing.
inline bool PrinterStateCode(DWORD state, DWORD& code) {
  for (const auto& [s, c] : kPrinterStates) {
    if (s == state) {
      code = c;
      return true;
    }
  }
  return false;
}

}  // namespace printer_status
