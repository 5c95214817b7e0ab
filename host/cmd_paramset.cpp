// drvhost paramset list|add|edit|delete --model FILE [--registry DIR] [NAME] [MEMBER=VALUE]...:
// runs the family's parameter-set pages headless, as a user would: the laser marker options page
// opens the manage dialog ("MARK_SET"), which lists the printer's stored sets, opens the editor
// ("PARAMETER_SET") for a new or a listed set, deletes one, and saves them on OK. Values are
// given by member name (MarkSpeed=9000; MaxVector and MultiPassLengthLimit in micrometres,
// MultiPass and MultiPassAlternate 0 or 1, Description a text); the editor bounds them by the
// model's limits, and a value it kept otherwise is told.
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "config_module.h"
#include "korvane/config_base/Printers.h"
#include "korvane/config_base/UControls.h"
#include "korvane/config_base/Window.h"
#include "korvane/config_base/prtpage.h"
#include "korvane/config_base/prtui.h"
#include "printer_model.h"
#include "printer_store.h"

namespace drvhost {
namespace {

// The editor's fields by member name.
struct Member {
  const char* name;
  int id;
  // Decides how a value is checked on the command line and how it is entered: a Flag is clicked, a
  // Number is typed and read back, Microns are typed with a unit, and a Text is typed as given.
  enum Kind { Number, Microns, Flag, Text } kind;
};
// The order matters, since ParseAssignments returns values in table order whatever the order of
// the arguments. MultiPass comes first because the editor may not offer other fields until it is
// set.
constexpr Member kMembers[] = {
    {"MultiPass", 1179, Member::Flag},          {"MultiPassAlternate", 1181, Member::Flag},
    {"LaserOnDelay", 1280, Member::Number},     {"LaserOffDelay", 1281, Member::Number},
    {"MarkSpeed", 1274, Member::Number},        {"MarkDelay", 1276, Member::Number},
    {"JumpSpeed", 1282, Member::Number},        {"JumpDelay", 1277, Member::Number},
    {"PolygonDelay", 1278, Member::Number},     {"LaserPower", 1283, Member::Number},
    {"Waveform", 1183, Member::Number},         {"Frequency", 1185, Member::Number},
    {"MultiPassCount", 1284, Member::Number},   {"MaxVector", 1292, Member::Microns},
    {"MultiPassLengthLimit", 1293, Member::Microns}, {"Description", 1295, Member::Text},
};
// Kept out of kMembers, so a MEMBER=VALUE argument cannot rename a set; only add writes this
// field.
constexpr int kNameField = 1294;
// The list and the new, edit and delete buttons belong to the manage dialog; kManage is the button
// on the options page that opens it.
constexpr int kList = 333, kNew = 1118, kEdit = 1119, kDelete = 1120, kManage = 4151;

// member points into the constant table and so stays valid. number is filled for every kind but
// Text, where it remains 0.
struct Assignment {
  const Member* member;
  std::string value;
  long number = 0;
};

std::string MemberNames() {
  std::string names;
  for (const Member& m : kMembers) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

// The first pass collects and checks values in table order, the second refuses arguments that name
// no member. A bad number is therefore reported before an unknown name. A member given twice is
// kept twice, in argument order, so the later value is entered last.
std::vector<Assignment> ParseAssignments(const std::vector<std::string>& args) {
  std::vector<Assignment> out;
  for (const Member& m : kMembers) {  // in the editor's order: the multi-pass box first
    for (const std::string& arg : args) {
      // Only the first equals sign splits, so Description=a=b gives the text "a=b".
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos || arg.substr(0, eq) != m.name) continue;
      Assignment a{&m, arg.substr(eq + 1)};
      if (m.kind != Member::Text) {
        const char* end = a.value.data() + a.value.size();
        // The whole value must be consumed: "9000" gives 9000, while "9000x" stops at the x and is
        // refused. from_chars also takes no leading blank or plus sign. The 32-bit bounds give the
        // same range whatever the width of long.
        auto r = std::from_chars(a.value.data(), end, a.number);
        if (a.value.empty() || r.ec != std::errc() || r.ptr != end || a.number < INT32_MIN || a.number > INT32_MAX)
          throw HostError(std::string(m.name) + "=" + a.value + ": not a whole number");
        if (m.kind == Member::Flag && a.number != 0 && a.number != 1)
          throw HostError(std::string(m.name) + "=" + a.value + ": must be 0 or 1");
      }
      out.push_back(a);
    }
  }
  for (const std::string& arg : args) {
    // Without an equals sign, find gives npos and the whole argument becomes the name. A bare
    // MarkSpeed thus counts as known and is caught by the second half of the test below.
    const std::string name = arg.substr(0, arg.find('='));
    bool known = false;
    for (const Member& m : kMembers) known = known || name == m.name;
    if (!known || arg.find('=') == std::string::npos)
      throw HostError("unknown value '" + arg + "' (expected MEMBER=VALUE, MEMBER one of " + MemberNames() + ")");
  }
  return out;
}

// Sends only the notification. It does not change the control's check state, so a caller toggling
// a box sets that first.
void Click(FakeWindow& w, int id) { w.Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }
// Sets the text, then reports the change and the loss of focus, as when a user types and leaves
// the field. Callers read the control again afterwards to see what the dialog kept.
void Edit(FakeWindow& w, int id, const OString& text) {
  w.Control(id).text = text;
  w.Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), 0);
  w.Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_KILLFOCUS), 0);
}
// Presses OK; false (with what the dialog said) when it stayed open.
bool Ok(FakeWindow& w, std::string& said) {
  // Old boxes are dropped first, so that the last one found below was raised by this press.
  korvane::ui::ClearMessageBoxes();
  Click(w, IDOK);
  if (w.ended) return true;
  const auto boxes = korvane::ui::MessageBoxes();
  said = boxes.empty() ? "the dialog did not close" : boxes.back().text.ToUtf8();
  return false;
}

// NAME is needed for everything but list, and values are accepted only by add and edit;
// RunParamset enforces both.
struct ParamsetOptions {
  std::string action;
  std::string name;
  std::vector<std::string> values;
  std::string model;
  std::string registry;
};

// Arguments are checked before the module is loaded. The dialogs then nest: clicking kManage on
// the options page enters the modal runner, which calls manage, whose New or Edit click enters the
// runner again for editor. Both report through failure, which is thrown only after the dialogs are
// closed and the previous runner is back.
int RunParamset(const ParamsetOptions& o, const GlobalOptions& global) {
  const bool list = o.action == "list", add = o.action == "add", edit = o.action == "edit", remove = o.action == "delete";
  if (!list && o.name.empty()) throw HostError("paramset " + o.action + " needs the set's NAME");
  if ((list || remove) && !o.values.empty()) throw HostError("paramset " + o.action + " takes no MEMBER=VALUE");
  const std::vector<Assignment> assignments = ParseAssignments(o.values);

  PrinterSetup setup = ResolvePrinter("paramset", o.model);
  UsePrinterStore(setup.info, o.registry);
  const Family& family = *setup.family;
  auto module = ConfigModule::Load(family, global.moduleDir);
  auto* create = module->Export<prtui*()>("CreatePrinterUiData");
  auto* destroy = module->Export<void(prtui**)>("DestroyPrinterUiData");
  ApplyFamilyTexts(family);
  HANDLE printer = korvane::config::AddPrinter(setup.info, OString("FILE"));
  // Covers every throw below. The user-interface object goes before the printer it was initialised
  // with, and module, declared earlier, outlives this object, so destroy can still be called.
  struct Cleanup {
    HANDLE printer;
    void (*destroy)(prtui**);
    prtui* ui = nullptr;
    ~Cleanup() {
      if (ui) destroy(&ui);
      korvane::config::RemovePrinter(printer);
    }
  } cleanup{printer, destroy};
  // Stored in cleanup before init is tried, so an object whose init fails is destroyed too.
  prtui* ui = cleanup.ui = create();
  if (ui == nullptr || !ui->init(printer, nullptr, 0, 0)) throw HostError(module->Path() + " made no user-interface object");
  ui->AddPages(2);
  DLGPROC optionsProc = nullptr;
  for (const auto& page : ui->GetPages())
    if (page.key == OString("LASER_MARKER_OPTIONS")) optionsProc = page.proc;
  if (optionsProc == nullptr) throw HostError("family " + std::string(family.code) + " has no parameter-set pages");

  std::string failure;
  std::vector<std::string> lines;
  // Fills in and confirms the editor. On a failure it returns without pressing OK, and the runner
  // then ends the dialog as cancelled.
  auto editor = [&](FakeWindow& w) {
    w.Send(WM_INITDIALOG, 0, 0);
    if (w.ended || w.page == nullptr) {
      failure = "the parameter-set editor did not open";
      return;
    }
    if (add) {
      Edit(w, kNameField, OString::FromUtf8(o.name));
      // The editor may change the typed name, so it is read back and the user is told of a
      // difference.
      const std::string given = w.Control(kNameField).text.ToUtf8();
      if (given != o.name) lines.push_back("the name " + o.name + " is taken; the new set is named " + given);
    }
    for (const Assignment& a : assignments) {
      korvane::ui::ControlState& c = w.Control(a.member->id);
      // Tested at each value's turn, not once at the start, because entering an earlier value can
      // enable or show this control. A hidden control is put down to MultiPass, a visible but
      // disabled one to the model.
      if (!c.enabled || !c.visible) {
        failure = std::string(a.member->name) + " cannot be set here (the editor does not offer it" +
                  (c.visible ? " on this model)" : " without MultiPass=1)");
        return;
      }
      switch (a.member->kind) {
        case Member::Flag:
          // A box already in the wanted state is left alone, so giving its current value sends no
          // click.
          if ((c.check != 0) != (a.number != 0)) {
            c.check = a.number != 0 ? 1 : 0;
            Click(w, a.member->id);
          }
          break;
        case Member::Text:
          Edit(w, a.member->id, OString::FromUtf8(a.value));
          break;
        case Member::Number: {
          Edit(w, a.member->id, OString(std::to_string(a.number)));
          const std::string kept = w.Control(a.member->id).text.ToUtf8();
          // If 9000 is typed and the field then reads 8000, the user is told that 8000 was kept.
          // This is a notice and not a failure; the set is still saved.
          if (kept != std::to_string(a.number))
            lines.push_back(std::string(a.member->name) + " " + std::to_string(a.number) +
                            " is outside the model's limits; kept " + kept);
          break;
        }
        case Member::Microns:
          // The unit goes along with the number, so 1500 is entered as "1500 um". The text is not
          // compared afterwards.
          Edit(w, a.member->id, OString(std::to_string(a.number) + " um"));
          break;
      }
    }
    std::string said;
    if (!Ok(w, said)) failure = said;
  };
  // Works the list of sets. The list action only reads it; the others press a button and then
  // confirm with OK, or cancel if something failed.
  auto manage = [&](FakeWindow& w) {
    w.Send(WM_INITDIALOG, 0, 0);
    std::vector<korvane::ui::ListItem>& rows = w.Control(kList).items;
    if (list) {
      for (const auto& row : rows) {
        const std::string text = row.text.ToUtf8();
        // A row is the name, a tab and the description: "A\tfast" is printed as "A  (fast)".
        // Without a tab, the whole row is the name.
        const std::size_t tab = text.find('\t');
        const std::string description = tab == std::string::npos ? std::string() : text.substr(tab + 1);
        lines.push_back(text.substr(0, tab) + (description.empty() ? "" : "  (" + description + ")"));
      }
      Click(w, IDCANCEL);
      return;
    }
    if (add) {
      // The click returns only after the nested editor has ended, so failure is already settled
      // when it is tested below.
      Click(w, kNew);
    } else {
      int index = -1;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Every row is deselected, so that the one found is the only selection the button acts on.
        // The name must match exactly, and the first match counts.
        rows[i].selected = false;
        const std::string text = rows[i].text.ToUtf8();
        if (index < 0 && text.substr(0, text.find('\t')) == o.name) index = static_cast<int>(i);
      }
      if (index < 0) {
        failure = "no parameter set named " + o.name;
        Click(w, IDCANCEL);
        return;
      }
      rows[static_cast<std::size_t>(index)].selected = true;
      // Setting the selected flag by hand notifies nobody, so the dialog is sent the list's change
      // message before the button is pressed.
      NMLISTVIEW change{};
      change.hdr = NMHDR{&w, static_cast<UINT_PTR>(kList), LVN_ITEMCHANGED};
      change.iItem = index;
      change.uChanged = 8;
      w.Send(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&change));
      Click(w, edit ? kEdit : kDelete);
    }
    if (!failure.empty()) {
      Click(w, IDCANCEL);  // nothing half saved
      return;
    }
    std::string said;
    if (!Ok(w, said)) {
      failure = said;
      Click(w, IDCANCEL);
    }
  };
  // One runner serves both dialogs and is entered a second time while the manage dialog is still
  // open. It tells them apart by key.
  auto previous = korvane::ui::SetModalRunner([&](FakeWindow& w) -> INT_PTR {
    if (w.key == OString("MARK_SET"))
      manage(w);
    else if (w.key == OString("PARAMETER_SET"))
      editor(w);
    // A dialog left open, whether after a failure or because its key is neither of the two, is
    // ended as cancelled; otherwise its own result stands.
    if (!w.ended) EndDialog(&w, IDCANCEL);
    if (w.page != nullptr) w.Send(WM_DESTROY, 0, 0);
    return w.result;
  });
  FakeWindow page;
  page.key = "LASER_MARKER_OPTIONS";
  page.ui = ui;
  page.proc = optionsProc;
  page.Send(WM_INITDIALOG, 0, 0);
  // A page that was not created, or a disabled button, means no dialog is opened; the error waits
  // until the page is closed.
  const bool managed = page.page != nullptr && page.Control(kManage).enabled;
  if (managed) Click(page, kManage);
  // The runner captures local variables by reference and must not outlive them.
  korvane::ui::SetModalRunner(std::move(previous));
  if (page.page != nullptr) page.Send(WM_DESTROY, 0, 0);
  if (!managed) throw HostError("the parameter sets cannot be managed here");
  if (!failure.empty()) throw HostError(failure);

  // Reached only without a failure, so notices about changed names or limits are printed only for
  // sets that were saved.
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  if (list && lines.empty()) std::printf("no stored parameter sets\n");
  if (add) std::printf("added parameter set %s\n", o.name.c_str());
  if (edit) std::printf("changed parameter set %s\n", o.name.c_str());
  if (remove) std::printf("deleted parameter set %s\n", o.name.c_str());
  return 0;
}

std::function<int()> SetupParamset(CLI::App& command, const GlobalOptions& global) {
  // Shared with the returned callable, because the parser fills the fields after this function has
  // ended.
  auto options = std::make_shared<ParamsetOptions>();
  command.add_option("ACTION", options->action, "list, add, edit or delete")
      ->required()
      ->check(CLI::IsMember({"list", "add", "edit", "delete"}));
  // Not marked as required, since list goes without it. Positional arguments fill up in this
  // order: "edit A MarkSpeed=9000" gives the action edit, the name A and one value.
  command.add_option("NAME", options->name, "the parameter set");
  command.add_option("VALUES", options->values, "MEMBER=VALUE (" + MemberNames() + ")");
  command.add_option("--model", options->model, "the printer's model file; it names the family")
      ->type_name("FILE")
      ->required();
  command.add_option("--registry", options->registry, "the printer's registry store folder (default: the model's)")
      ->type_name("DIR");
  return [options, &global] { return RunParamset(*options, global); };
}

const RegisterCommand registration("paramset", "list, add, edit or delete the printer's laser parameter sets",
                                   &SetupParamset);

}  // namespace
}  // namespace drvhost
