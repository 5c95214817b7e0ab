// Every family's two deliverables as the framework loads them: the names their dynamic symbol
// tables define are exactly the framework's entry points, and the configuration module's export
// layer hands each call on to the framework with its arguments. The families come from the build
// (KORVANE_FAMILIES, "TRV MOB ...").
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "korvane/config_base.h"
#include "korvane/testkit/LoadedModule.h"

using korvane::config::Journal;
using korvane::testkit::DefinedDynamicSymbols;
using korvane::testkit::LoadedModule;

namespace {

// Splits on white space, however much of it there is: "TRV MOB" gives {"TRV", "MOB"}, and a list
// of blanks gives no families.
std::vector<std::string> Codes(const char* list) {
  std::vector<std::string> families;
  std::istringstream in(list);
  for (std::string code; in >> code;) families.push_back(code);
  return families;
}
// Every family has a print module; a family gets its configuration module later.
std::vector<std::string> Families() { return Codes(KORVANE_FAMILIES); }
// Kept apart from Families so that a family without a configuration module is not asked to load
// one.
std::vector<std::string> ConfigFamilies() { return Codes(KORVANE_CONFIG_FAMILIES); }

// Kind "Config" and family "TRV" give Korvane_ConfigModule_TRV.so in KORVANE_LIB_DIR, so the names
// the build gives its outputs must keep this pattern.
std::string ModulePath(const std::string& kind, const std::string& family) {
  return std::string(KORVANE_LIB_DIR) + "/Korvane_" + kind + "Module_" + family + ".so";
}

// A set, because it is compared as a whole with the set that DefinedDynamicSymbols answers; the
// order written here does not matter.
const std::set<std::string> kPrintExports = {"DllMain", "GetDriverConfigDependencies", "CreatePrinterModel",
                                             "DestroyPrinterModel", "CreatePrtDev", "DestroyPrtDev"};

// An entry point added to or dropped from the configuration modules has to be changed here too,
// since the comparison allows no difference in either direction.
const std::set<std::string> kConfigExports = {
    "DllMain", "GetDriverConfigDependencies", "ComputeTextSize", "ComputeTextSizeDPI",
    "CreatePrinterInstanceContext", "CreatePrinterModel", "CreatePrinterModelContext", "CreatePrinterUiData",
    "DAL_Printer_Action", "DAL_Printer_ActionFlag", "DAL_Printer_ActionUI", "DAL_Printer_Close", "DAL_Printer_Open",
    "DAL_Printer_SendFile", "DAL_ProxyW", "DAL_Settings_Export", "DAL_Settings_Import", "DAL_Settings_Load",
    "DAL_Settings_Reset", "DAL_Settings_Save", "DestroyPrinterInstanceContext", "DestroyPrinterModel",
    "DestroyPrinterModelContext", "DestroyPrinterUiData", "ExecuteCommandScript",
    "ExecutePrinterInstancePrintTicketRequest", "ExecutePrinterModelPrintTicketRequest", "GetPrinterStatus",
    "GetSupportedPrinterFeatures", "GetSupportedPrinterInstanceFeatures", "InitializeProtocolInterface",
    "MonitorInterface"};

// The print and configuration checks have a fixture class each because they are instantiated over
// different family lists.
class ModuleExports : public ::testing::TestWithParam<std::string> {};

TEST_P(ModuleExports, PrintModuleDefinesExactlyTheSixEntryPoints) {
  const std::string path = ModulePath("Print", GetParam());
  LoadedModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  // Looking up each name first gives a failure that says which entry point cannot be resolved; the
  // set comparison below then covers the opposite case, a name too many.
  for (const std::string& name : kPrintExports) EXPECT_NE(module.Get<void>(name.c_str()), nullptr) << name;
  // Imported names are undefined in the table and so do not count, but weak definitions do: an
  // inline function or template instance that leaks out of the module fails this line.
  EXPECT_EQ(DefinedDynamicSymbols(path), kPrintExports);
}

class ConfigModuleExports : public ::testing::TestWithParam<std::string> {};

TEST_P(ConfigModuleExports, ConfigModuleDefinesExactlyTheConfigurationEntryPoints) {
  const std::string path = ModulePath("Config", GetParam());
  LoadedModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  // Resolves through the loader, as a host would, whereas the next check reads the symbol table
  // from the file itself.
  for (const std::string& name : kConfigExports) EXPECT_NE(module.Get<void>(name.c_str()), nullptr) << name;
  EXPECT_EQ(DefinedDynamicSymbols(path), kConfigExports);
}

// Loads the family's configuration module anew for each test. The load happens while the fixture
// is constructed, and SetUp then judges it, because a fatal assertion cannot be used in a
// constructor; when it fails there, the test body is not run.
class ConfigModuleTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    ASSERT_TRUE(module_.IsLoaded()) << module_.Error();
    // The journal is static and outlives a test, so entries from an earlier family must go first.
    Journal::Clear();
  }
  LoadedModule module_{ModulePath("Config", GetParam())};
};

// Formats a pointer with the journal's own routine, so expected and recorded text agree whatever
// form that routine uses.
std::string Hex(const void* p) { return Journal::Arg(p); }

TEST_P(ConfigModuleTest, ForwardedCallsReachTheFrameworkWithTheirArgumentsInOrder) {
  // The made-up addresses differ from one another, so two handles passed on in the wrong order
  // show up as a mismatch. They are compared as text and must not be dereferenced.
  prtui* ui = reinterpret_cast<prtui*>(0x5000);  // the DAL functions only pass it on
  HANDLE ctx = reinterpret_cast<HANDLE>(0x6000);
  HWND window = reinterpret_cast<HWND>(0x7000);
  DWORD cx = 1, cy = 1, needed = 1, outLength = 1, result = 0;
  BYTE buffer[4] = {};
  BYTE* out = nullptr;
  LPCWSTR textOut = nullptr;
  const BYTE input[2] = {1, 2};
  const std::string p = Hex(ui), c = Hex(ctx), w = Hex(window);

  // One forwarded call: call runs the export, function is the name the framework should record,
  // and args is the recorded text of every argument in order.
  struct Row {
    std::function<void()> call;
    std::string function;
    std::vector<std::string> args;
  };
  // Get casts the looked-up symbol to the type given, with no check by the loader, so each
  // signature must match the export exactly. Both text-size exports arrive at one framework
  // function: the plain one adds "0", "0" where the DPI one passes "300", "200". Exports for a
  // model and for an instance differ in the manager class that receives them. Settings filters are
  // recorded as unsigned numbers, so SDSettingsFilter_All appears as 4294967295, all 32 bits set.
  // The lambdas capture locals by reference and must run before this function returns.
  const std::vector<Row> rows = {
      {[&] { module_.Get<int(HANDLE, LPCWSTR, bool, LPCWSTR, DWORD, DWORD, DWORD*, DWORD*)>("ComputeTextSize")(
                 ctx, u"Text", true, u"Font", 7, 8, &cx, &cy); },
       "PrinterModelContextManager::ComputeTextSize",
       {c, "Text", "true", "0", "0", "Font", "7", "8", Hex(&cx), Hex(&cy)}},
      {[&] { module_.Get<int(HANDLE, LPCWSTR, bool, DWORD, DWORD, LPCWSTR, DWORD, DWORD, DWORD*, DWORD*)>(
                 "ComputeTextSizeDPI")(ctx, u"Text", false, 300, 200, u"Font", 7, 8, &cx, &cy); },
       "PrinterModelContextManager::ComputeTextSize",
       {c, "Text", "false", "300", "200", "Font", "7", "8", Hex(&cx), Hex(&cy)}},
      {[&] { module_.Get<int(HANDLE, BYTE*, DWORD, DWORD*)>("GetSupportedPrinterFeatures")(ctx, buffer, 4, &needed); },
       "PrinterModelContextManager::GetSupportedPrinterFeatures", {c, Hex(buffer), "4", Hex(&needed)}},
      {[&] { module_.Get<int(HANDLE, BYTE*, DWORD, DWORD*)>("GetSupportedPrinterInstanceFeatures")(ctx, buffer, 4, &needed); },
       "PrinterInstanceContextManager::GetSupportedPrinterFeatures", {c, Hex(buffer), "4", Hex(&needed)}},
      {[&] { module_.Get<int(HANDLE, WORD, DWORD*, LPCWSTR, LPCWSTR*, const BYTE*, DWORD, BYTE**, DWORD*)>(
                 "ExecutePrinterModelPrintTicketRequest")(ctx, 3, &result, u"Req", &textOut, input, 2, &out, &outLength); },
       "PrinterModelContextManager::ExecutePrintTicketRequest",
       {c, "3", Hex(&result), "Req", Hex(&textOut), Hex(input), "2", Hex(&out), Hex(&outLength)}},
      {[&] { module_.Get<int(HANDLE, WORD, DWORD*, LPCWSTR, LPCWSTR*, const BYTE*, DWORD, BYTE**, DWORD*)>(
                 "ExecutePrinterInstancePrintTicketRequest")(ctx, 4, &result, u"Req", &textOut, input, 2, &out, &outLength); },
       "PrinterInstanceContextManager::ExecutePrintTicketRequest",
       {c, "4", Hex(&result), "Req", Hex(&textOut), Hex(input), "2", Hex(&out), Hex(&outLength)}},
      {[&] { module_.Get<int(HANDLE, LPCWSTR, BYTE**, DWORD*, DWORD)>("GetPrinterStatus")(ctx, u"Status", &out, &outLength, 9); },
       "PrinterInstanceContextManager::GetPrinterStatus", {c, "Status", Hex(&out), Hex(&outLength), "9"}},
      {[&] { module_.Get<int(HANDLE, const BYTE*, DWORD, BYTE**, DWORD*, DWORD)>("ExecuteCommandScript")(
                 ctx, input, 2, &out, &outLength, 11); },
       "PrinterInstanceContextManager::ExecuteCommandScript", {c, Hex(input), "2", Hex(&out), Hex(&outLength), "11"}},
      {[&] { module_.Get<bool(prtui*, int)>("DAL_Printer_Action")(ui, 15); }, "_DAL_Printer_Action", {p, "15"}},
      {[&] { module_.Get<DWORD(prtui*, int)>("DAL_Printer_ActionFlag")(ui, 16); }, "_DAL_Printer_ActionFlag", {p, "16"}},
      {[&] { module_.Get<bool(prtui*, HWND, int)>("DAL_Printer_ActionUI")(ui, window, 17); }, "_DAL_Printer_ActionUI",
       {p, w, "17"}},
      {[&] { module_.Get<void(prtui*, LPCWSTR)>("DAL_Printer_SendFile")(ui, u"/tmp/label.xml"); }, "_DAL_Printer_SendFile",
       {p, "/tmp/label.xml"}},
      {[&] { module_.Get<void(HWND, HINSTANCE, LPCWSTR, int)>("DAL_ProxyW")(window, ctx, u"-run", 5); }, "_DAL_Proxy",
       {w, c, "-run", "5"}},
      {[&] { module_.Get<void(prtui*)>("DAL_Settings_Load")(ui); }, "_DAL_Settings_Load", {p}},
      {[&] { module_.Get<void(prtui*)>("DAL_Settings_Save")(ui); }, "_DAL_Settings_Save", {p}},
      {[&] { module_.Get<void(prtui*, LPCWSTR, SDSettingsFilter)>("DAL_Settings_Export")(ui, u"out.cfg", SDSettingsFilter_Job); },
       "_DAL_Settings_Export", {p, "out.cfg", "2"}},
      {[&] { module_.Get<void(prtui*, LPCWSTR, SDSettingsFilter)>("DAL_Settings_Import")(ui, u"in.cfg", SDSettingsFilter_Printer); },
       "_DAL_Settings_Import", {p, "in.cfg", "1"}},
      {[&] { module_.Get<void(prtui*, SDSettingsFilter)>("DAL_Settings_Reset")(ui, SDSettingsFilter_All); },
       "_DAL_Settings_Reset", {p, "4294967295"}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Clearing before each row leaves only that row's entries to look at.
    Journal::Clear();
    rows[i].call();
    auto entries = Journal::Entries();
    // Exactly one entry shows that the export forwarded once and called nothing else that is
    // journalled. The assertion is fatal because entries[0] would not exist in an empty list. Rows
    // count from 0, so "row 2" is GetSupportedPrinterFeatures.
    ASSERT_EQ(entries.size(), 1u) << "row " << i;
    EXPECT_EQ(entries[0].call, rows[i].function) << "row " << i;
    EXPECT_EQ(entries[0].args, rows[i].args) << "row " << i;
  }

  // These two exports are recorded by CommunicationLayer, not by the journal, so they stand
  // outside the table and need their own clearing.
  CommunicationLayer::ClearEntryCalls();
  // Only the addresses are compared; no table exists behind them.
  auto* monitorTable = reinterpret_cast<MONITOR_INTERFACE*>(0x8000);
  auto* protocolTable = reinterpret_cast<PROTOCOL_INTERFACE*>(0x9000);
  module_.Get<bool(DWORD, MONITOR_INTERFACE*)>("MonitorInterface")(21, monitorTable);
  module_.Get<bool(DWORD, PROTOCOL_INTERFACE*)>("InitializeProtocolInterface")(22, protocolTable);
  auto calls = CommunicationLayer::EntryCalls();
  // Both calls are made before the record is read, so the checks below also fix their order:
  // MonitorInterface with 21 first, then InitializeProtocolInterface with 22.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].function, "MonitorInterface");
  EXPECT_EQ(calls[0].value, 21u);
  EXPECT_EQ(calls[0].table, monitorTable);
  EXPECT_EQ(calls[1].function, "InitializeProtocolInterface");
  EXPECT_EQ(calls[1].value, 22u);
  EXPECT_EQ(calls[1].table, protocolTable);
}

// Ends a test's name with its family code, such as "/TRV", where GoogleTest would otherwise put an
// index. The codes must therefore be unique within a list and hold only letters, digits and
// underscores.
std::string FamilyName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// The lists are read when the tests are registered, so a family added to the build's list gets
// these tests without a change here.
INSTANTIATE_TEST_SUITE_P(Families, ModuleExports, ::testing::ValuesIn(Families()), FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, ConfigModuleExports, ::testing::ValuesIn(ConfigFamilies()), FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, ConfigModuleTest, ::testing::ValuesIn(ConfigFamilies()), FamilyName);

}  // namespace
