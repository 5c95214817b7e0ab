// The project document's nodes, escaping and number texts.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "LzrXml.h"

using namespace LZRXml;

namespace {

// Serialises from depth 0; with the default empty indent nothing is put between the elements.
std::string Serialized(const XmlString& node, const OString& indent = OString()) {
  std::u16string out;
  node.Serialize(out, indent, 0);
  return OString(out).ToUtf8();
}

TEST(LzrXml, EscapesTheMarkersSpecialsAndLineBreaks) {
  // This is more than plain XML escaping: an opening angle bracket and a backslash are also
  // doubled, so a<b>c becomes a&lt;&lt;b&gt;c. Line breaks turn into character references, which
  // keeps the text on one line.
  const struct { const char16_t* in; const char* out; } rows[] = {
      {u"a<b>c", "a&lt;&lt;b&gt;c"},
      {u"C:\\x", "C:\\\\x"},
      {u"\"&'", "&quot;&amp;&apos;"},
      {u"\u00B6", "&#182;"},
      {u"a\r\nb", "a&#13;&#10;b"},
      {u"\t\x01", "\t\x01"},                         // other control characters pass
      {u"\U0001F600\u00E9", "\xF0\x9F\x98\x80\xC3\xA9"},  // a surrogate pair stays whole
      {u"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(EscapeXmlText(OString(r.in)).ToUtf8(), r.out) << r.out;
  // The attribute version escapes the same markup characters but does not double the opening
  // bracket.
  EXPECT_EQ(EscapeXmlAttribute("Salt & <Pepper> \"'").ToUtf8(), "Salt &amp; &lt;Pepper&gt; &quot;&apos;");
}

TEST(LzrXml, FormatsHundredths) {
  // Whole values drop their decimals, so 300 gives 3, while 105 keeps the zero in 1.05. For -5 the
  // whole part is 0, so the sign must be written separately. INT32_MIN is included because its
  // positive value does not fit in 32 bits.
  const struct { std::int32_t in; const char* out; } rows[] = {
      {250, "2.50"}, {25, "0.25"}, {105, "1.05"}, {300, "3"}, {-5, "-0.05"}, {0, "0"}, {7, "0.07"},
      {-150, "-1.50"}, {100, "1"}, {INT32_MIN, "-21474836.48"}, {INT32_MAX, "21474836.47"},
  };
  for (const auto& r : rows) EXPECT_EQ(FormatHundredths(r.in).ToUtf8(), r.out) << r.in;
}

TEST(LzrXml, SerialisesOnOneLine) {
  XmlString empty("Name");
  EXPECT_EQ(Serialized(empty), "<Name/>");
  XmlString noName("");
  EXPECT_EQ(Serialized(noName), "<NoName/>");
  EXPECT_EQ(Serialized(*AddTypedElement("Name", "string", OString(), true)), "<Name type=\"string\"/>");
  EXPECT_EQ(Serialized(*AddTypedElement("Name", "string", "a<b", true)), "<Name type=\"string\">a&lt;&lt;b</Name>");
  // The last argument chooses escaping; with false the text goes in exactly as given, so the
  // caller must pass text that is already fit for the document.
  EXPECT_EQ(Serialized(*AddTypedElement("Name", "string", "a<b", false)), "<Name type=\"string\">a<b</Name>");
  EXPECT_EQ(Serialized(*AddTypedValueElement("StepPeriod", "integer", "30")),
            "<StepPeriod type=\"integer\" value=\"30\"/>");
  EXPECT_EQ(Serialized(*AddDoubleElement("W", 50)), "<W type=\"double\" value=\"50.00\" action=\"set\"/>");

  XmlString both("A", "x");
  both.AddChild("B");
  EXPECT_EQ(Serialized(both), "<A>x</A>");  // text wins over children

  XmlString tree("Parameter-Set");
  // AddChild returns the node now in the tree, so further children can be hung on it.
  XmlString* d = tree.AddChild("CParamDelays");
  d->AddChild(AddTypedElement("Name", "string", "Fine", true));
  d->AddChild(AddTypedValueElement("StepPeriod", "integer", "30"));
  EXPECT_EQ(Serialized(tree),
            "<Parameter-Set><CParamDelays><Name type=\"string\">Fine</Name><StepPeriod type=\"integer\" "
            "value=\"30\"/></CParamDelays></Parameter-Set>");
  // The indent is repeated once per level before each child and before a closing tag that follows
  // children. No line break is added, so a tab indent still gives one line.
  EXPECT_EQ(Serialized(tree, "\t"),
            "<Parameter-Set>\t<CParamDelays>\t\t<Name type=\"string\">Fine</Name>\t\t<StepPeriod type=\"integer\" "
            "value=\"30\"/>\t</CParamDelays></Parameter-Set>");
  tree.ClearChildren();
  EXPECT_EQ(Serialized(tree), "<Parameter-Set/>");
}

TEST(LzrXml, SetAttributeReplacesInPlace) {
  auto node = AddTypedValueElement("E", "integer", "1");
  node->SetAttribute("type", "float");
  node->SetAttribute("action", "set");
  node->SetAttribute("value", "2");
  // The order shows the rule: type and value keep their places when replaced, and the new action
  // goes to the end although it was set before value.
  EXPECT_EQ(Serialized(*node), "<E type=\"float\" value=\"2\" action=\"set\"/>");
}

// The length is an upper bound and need not be exact, but a result below the written size would be
// wrong.
TEST(LzrXml, LengthBoundIsNeverBelowTheWrittenLength) {
  XmlString root("Marking-Project");
  root.SetAttribute("title", "T");
  std::vector<XmlString*> nodes{&root};
  for (int i = 0; i < 6; ++i) {
    XmlString* n = nodes.back()->AddChild(i % 2 ? "Leaf" : "", i % 3 ? OString() : OString("text"));
    n->SetAttribute("type", "string");
    // Nodes 0 and 3 carry text, so they stay leaves and their parent is listed again. The others
    // become the parent of the next node, which gives a nested tree with named, unnamed, text and
    // empty nodes.
    nodes.push_back(i % 3 ? n : nodes.back());
  }
  for (XmlString* n : nodes)
    for (const char* indent : {"", " "}) {
      std::u16string out;
      n->Serialize(out, indent, 2);
      EXPECT_GE(n->GetSerializedLength(2), out.size());
    }
}

// A C++ locale whose decimal point is a comma, as a German or French process would have.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits, so a stream using this locale would write 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(LzrXml, NumbersIgnoreTheGlobalCppLocale) {
  // The locale object takes ownership of the facet, so it needs no delete. The global locale is
  // process-wide and must be restored at the end.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(FormatFixed(50, 2).ToUtf8(), "50.00");
  EXPECT_EQ(FormatInt(1234567).ToUtf8(), "1234567");
  EXPECT_EQ(Serialized(*AddDoubleElement("W", 0.5)), "<W type=\"double\" value=\"0.50\" action=\"set\"/>");
  std::locale::global(saved);
}

TEST(LzrXml, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text that old points to.
  const std::string saved = old ? old : "C";
  // Either locale will do, since both write a decimal comma. A failed setlocale changes nothing,
  // so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale installed";
  EXPECT_EQ(FormatFixed(50, 2).ToUtf8(), "50.00");
  EXPECT_EQ(FormatFixed(1234567.5, 1).ToUtf8(), "1234567.5");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(LzrXml, LineTextKeepsTheDocumentOnOneLine) {
  // Line breaks inside an attribute become character references, and the UTF-16 document comes out
  // as UTF-8.
  EXPECT_EQ(LineText(u"<a t=\"x\r\ny\"/>"), "<a t=\"x&#13;&#10;y\"/>");
  EXPECT_EQ(LineText(u"\u00E9\xD800"), "\xC3\xA9\xEF\xBF\xBD");  // a lone surrogate becomes U+FFFD
}

}  // namespace
