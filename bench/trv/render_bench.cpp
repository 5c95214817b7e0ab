// Rendering a TRV job of N text fields through the print module in process, beside its floor:
// tinyxml2 building and printing a document with the same elements (taken from the label the
// module made), into a buffer like a unit.
#include <tinyxml2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RenderKit.h"
#include "extdev.h"

namespace {

using bench::Unit;

PrinterModel* Model() { return bench::SampleModel("trv-sample.ini"); }

// A job of one page with n static text fields in the 7-dot font, spread over the label.
JobDescription TextJob(int n) {
  JobDescription job;
  job.documentName = "Bench.txt";
  JobPage page;
  for (int i = 0; i < n; ++i) {
    TextData t;
    char text[16];
    std::snprintf(text, sizeof text, "FIELD %04d", i + 1);
    t.text = text;
    t.fieldData = FieldDataDescription::PlainText(t.text);
    t.fontSelect = "1,7,1";
    t.charWidth = 5;
    t.width = 5 * t.text.GetLength();
    t.height = 7;
    t.x = (i * 37) % 720;
    t.y = 2 + 10 * ((i / 20) % 3);
    page.draws.push_back([t](prtdev& d) { d.Draw(t); });
  }
  job.pages.push_back(std::move(page));
  return job;
}

std::vector<Unit> Render(const JobDescription& job) { return bench::RunJob(Model(), job); }

// The label file unit's content (after its header).
std::string LabelContent(const std::vector<Unit>& units) {
  for (const Unit& u : units) {
    if (u.size() < 4) continue;
    const std::size_t n = u[0] | (u[1] << 8) | (u[2] << 16) | (std::size_t{u[3]} << 24);
    const std::string header(u.begin() + 4, u.begin() + 4 + static_cast<std::ptrdiff_t>(std::min(n, u.size() - 4)));
    if (header.find("<content_type>1</content_type>") != std::string::npos)
      return std::string(u.begin() + 4 + static_cast<std::ptrdiff_t>(n), u.end());
  }
  return {};
}

// A document's nodes, kept outside tinyxml2 so the floor builds them anew each time.
struct Node {
  enum Kind { Declaration, Element, Text } kind = Element;
  std::string value;  // element name, text, declaration body
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Node> children;
};

Node Capture(const tinyxml2::XMLNode* from) {
  Node node;
  if (const auto* e = from->ToElement()) {
    node.kind = Node::Element;
    node.value = e->Name();
    for (const auto* a = e->FirstAttribute(); a; a = a->Next()) node.attributes.emplace_back(a->Name(), a->Value());
  } else if (from->ToText()) {
    node.kind = Node::Text;
    node.value = from->Value();
  } else if (from->ToDeclaration()) {
    node.kind = Node::Declaration;
    node.value = from->Value();
  }
  for (const auto* c = from->FirstChild(); c; c = c->NextSibling()) node.children.push_back(Capture(c));
  return node;
}

tinyxml2::XMLNode* Build(tinyxml2::XMLDocument& doc, const Node& node) {
  switch (node.kind) {
    case Node::Declaration: return doc.NewDeclaration(node.value.c_str());
    case Node::Text: return doc.NewText(node.value.c_str());
    case Node::Element: break;
  }
  tinyxml2::XMLElement* e = doc.NewElement(node.value.c_str());
  for (const auto& [name, value] : node.attributes) e->SetAttribute(name.c_str(), value.c_str());
  for (const Node& c : node.children) e->InsertEndChild(Build(doc, c));
  return e;
}

Unit FloorRender(const std::vector<Node>& top) {
  tinyxml2::XMLDocument doc;
  for (const Node& n : top) doc.InsertEndChild(Build(doc, n));
  tinyxml2::XMLPrinter printer;
  doc.Accept(&printer);
  return Unit(printer.CStr(), printer.CStr() + printer.CStrSize() - 1);
}

void BM_RenderModule(benchmark::State& state) {
  const JobDescription job = TextJob(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<Unit> units = Render(job);
    bytes = 0;
    for (const Unit& u : units) bytes += u.size();
    benchmark::DoNotOptimize(units.data());
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
}

void BM_RenderFloor(benchmark::State& state) {
  const std::string label = LabelContent(Render(TextJob(static_cast<int>(state.range(0)))));
  tinyxml2::XMLDocument parsed;
  if (label.empty() || parsed.Parse(label.c_str(), label.size()) != tinyxml2::XML_SUCCESS) {
    state.SkipWithError("the module's label does not parse");
    return;
  }
  // Every field must be on the label, or the module is measured doing less than its job.
  std::size_t elements = 0;
  for (std::size_t at = label.find("<textElement>"); at != std::string::npos; at = label.find("<textElement>", at + 1))
    ++elements;
  if (elements != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the module's label lacks text elements (does the model still hold font 1,7,1?)");
    return;
  }
  std::vector<Node> top;
  for (const auto* c = parsed.FirstChild(); c; c = c->NextSibling()) top.push_back(Capture(c));
  // The floor must print what the module printed, or it measures something else.
  const Unit check = FloorRender(top);
  if (std::string(check.begin(), check.end()) != label) {
    state.SkipWithError("the floor's document differs from the module's label");
    return;
  }
  for (auto _ : state) {
    Unit unit = FloorRender(top);
    benchmark::DoNotOptimize(unit.data());
  }
  state.counters["label_bytes"] = static_cast<double>(label.size());
}

BENCHMARK(BM_RenderModule)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFloor)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::KeepingReporter r = bench::RunAll(argc, argv);
  std::printf("\n");
  bench::PrintSizeRatios(r, "BM_RenderModule", "BM_RenderFloor", "text fields", {"10", "100", "1000"}, 1.5);
  // Linear growth: ten times the fields take about ten times as long.
  bench::PrintGrowth(r, "BM_RenderModule", "BM_RenderFloor", "10", "100", "fields");
  bench::PrintGrowth(r, "BM_RenderModule", "BM_RenderFloor", "100", "1000", "fields");
  bench::PrintGrowth(r, "BM_RenderModule", "BM_RenderFloor", "1000", "3000", "fields");
  return 0;
}
