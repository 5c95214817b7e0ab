#include "FaultStatusMap.h"

#include <iterator>
#include <utility>

namespace {

constexpr std::pair<WORD, DWORD> kFaultCodes[] = {
    {10, 0x20050},   {12, 0x10063},   {15, 0x10065},  {20, 0x10009},  {24, 0x10066},
    {25, 0x2000C},   {41, 0x2000F},   {53, 0x2000C},  {134, 0x20051}, {139, 0x20052},
    {213, 0x20053},  {234, 0x20054},  {235, 0x10064}, {236, 0x20055}, {237, 0x10067},
    {238, 0x20056},  {520, 0x20013},  {521, 0x20014}, {523, 0x1000A}, {524, 0x20015},
    {528, 0x20010},  {530, 0x20011},  {531, 0x20012}, {532, 0x20003}, {534, 0x20010},
    {539, 0x2000C},  {540, 0x2000C},  {542, 0x2000C}, {543, 0x2000D}, {544, 0x2000E},
    {557, 0x10068},  {564, 0x10069},  {565, 0x20055}, {590, 0x20059}, {609, 0x1000B},
    {1007, 0x20057}, {1017, 0x20058},
};

std::map<WORD, DWORD>* g_map = nullptr;

}  // namespace

void FaultStatusMap::Build() {
  if (g_map) return;
  g_map = new std::map<WORD, DWORD>(std::begin(kFaultCodes), std::end(kFaultCodes));
}

void FaultStatusMap::Free() {
  delete g_map;
  g_map = nullptr;
}

bool FaultStatusMap::IsBuilt() { return g_map != nullptr; }

const std::map<WORD, DWORD>* FaultStatusMap::Get() { return g_map; }

bool FaultStatusMap::Lookup(WORD fault, DWORD& code) {
  if (!g_map) return false;
  auto it = g_map->find(fault);
  if (it == g_map->end()) return false;
  code = it->second;
  return true;
}
