// The label tree: typed values and their texts, attribute pairs, construction-order output and
// the z-ordered children.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "TrvElement.h"
#include "TrvElementPrint.h"

namespace {

// An element with one typed value of every kind, in a chosen order.
class Sample : public TrvFieldContainer {
public:
  // Each member below registers itself with the container through *this as it is constructed, so
  // the declaration order is the output order. Moving a member changes the text the first test
  // expects.
  Sample() : TrvFieldContainer(nullptr, "sample") {}
  // 4000000000 is above the largest signed int, so a value that passed through int on its way to
  // text would come out negative.
  TrvRequiredField<unsigned int> count{*this, "count", 4000000000u};
  TrvRequiredField<int> offset{*this, "offset", -7};
  TrvRequiredField<bool> flag{*this, "flag", true};
  // With no starting value the field counts as unset until something is assigned, yet it is still
  // written, as an empty element.
  TrvRequiredField<OString> text{*this, "text"};
  TrvRequiredField<ContentIdNumber> id{*this, "id", ContentIdNumber(12)};
  TrvRequiredField<TrvXJustification> x{*this, "x", TrvXJustification::Centre};
  TrvRequiredField<TrvYJustification> y{*this, "y", TrvYJustification::Middle};
  TrvValueColor colour{*this, "colour", 0xFFFFFFFFu};
  // Takes neither a tag name nor a value here: the tag contentId comes from its own type, and
  // while unset it prints as eight zeros.
  TrvValueContentId contentId{*this};
};

// A leaf that prints its own name, to see the order of the ordered children.
class Leaf : public TrvElementBaseInterface {
public:
  // Only the pointer is kept, so the name has to outlive the leaf. The string literals used below
  // do.
  explicit Leaf(const char* name) : name_(name) {}
  // The new node belongs to the document but is not linked anywhere yet. Whoever calls Serialize
  // has to insert it, which is how the ordered children decide its place.
  tinyxml2::XMLElement* Serialize(tinyxml2::XMLDocument* document) override {
    return document->NewElement(name_);
  }

private:
  const char* name_;
};

}  // namespace

TEST(LabelDocument, TypedValuesAreWrittenInConstructionOrderWithTheirTexts) {
  Sample sample;
  // IsSet tells whether a value was given, not whether the element is written: both unset fields
  // still appear in the output below.
  EXPECT_FALSE(sample.text.IsSet());
  EXPECT_FALSE(sample.contentId.IsSet());
  EXPECT_TRUE(sample.count.IsSet());
  EXPECT_EQ(Print(sample),
            "<sample>\n"
            "    <count>4000000000</count>\n"
            "    <offset>-7</offset>\n"
            "    <flag>true</flag>\n"
            "    <text></text>\n"
            "    <id>00000012</id>\n"
            "    <x>centre</x>\n"
            "    <y>middle</y>\n"
            "    <colour>0xFFFFFFFF</colour>\n"
            "    <contentId>00000000</contentId>\n"
            "</sample>\n");

  // Byte 0x80 is the euro sign in Windows code page 1252, so it must come out as the three UTF-8
  // bytes E2 82 AC and not be copied through as it is.
  sample.text = OString("A<&>\x80");
  sample.contentId = ContentIdNumber(5);
  EXPECT_TRUE(sample.text.IsSet());
  EXPECT_TRUE(sample.contentId.IsSet());
  const std::string printed = Print(sample);
  // Escaped by tinyxml2, non-ASCII as UTF-8.
  EXPECT_NE(printed.find("<text>A&lt;&amp;&gt;\xE2\x82\xAC</text>"), std::string::npos) << printed;
  EXPECT_NE(printed.find("<contentId>00000005</contentId>"), std::string::npos);
}

TEST(LabelDocument, ValueTexts) {
  // The cases sit at the edges of each type. The lowest int is written as -2147483647 - 1 because
  // 2147483648 does not fit an int. Content ids are padded to eight digits but never cut, so nine
  // and ten digits stay whole, and an enum value outside the known ones gives "invalid".
  struct Case {
    OString text;
    const char* expected;
  } cases[] = {
      {TrvValueText(0u), "0"},
      {TrvValueText(4294967295u), "4294967295"},
      {TrvValueText(-2147483647 - 1), "-2147483648"},
      {TrvValueText(false), "false"},
      {TrvValueText(ContentIdNumber(123456789)), "123456789"},
      {TrvValueText(ContentIdNumber(4294967295u)), "4294967295"},
      {TrvValueText(TrvXJustification::Left), "left"},
      {TrvValueText(TrvXJustification::Right), "right"},
      {TrvValueText(static_cast<TrvXJustification>(5)), "invalid"},
      {TrvValueText(TrvYJustification::Top), "top"},
      {TrvValueText(TrvYJustification::Bottom), "bottom"},
      {TrvValueText(static_cast<TrvYJustification>(-1)), "invalid"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, OString(c.expected)) << c.expected;
}

TEST(LabelDocument, AttributesMatchIgnoringCaseAndComeBeforeTheValues) {
  Sample sample;
  // A name that differs only in case replaces the value but keeps the first spelling and position:
  // id=1, Kind=a, ID=2, kind=b ends as id=2, Kind=b.
  sample.SetAttribute("id", "1");
  sample.SetAttribute("Kind", "a");
  sample.SetAttribute("ID", "2");
  sample.SetAttribute("kind", "b");
  ASSERT_EQ(sample.GetAttributes().size(), 2u);
  EXPECT_EQ(sample.GetAttributes()[0]->name, OString("id"));
  EXPECT_EQ(sample.GetAttributes()[1]->name, OString("Kind"));
  const std::string printed = Print(sample);
  // Only the first printed line is compared. It is the start tag, which holds the attributes.
  EXPECT_EQ(printed.substr(0, printed.find('\n')), "<sample id=\"2\" Kind=\"b\">");
}

TEST(LabelDocument, OrderedChildrenFollowZOrderThenInsertionAndAreConsumed) {
  // Sorted by z-order the keys are -2147483648, -3, 1, 2, 2, 2147483647, and the two at 2 stay in
  // the order they were added. With both int limits present, a comparison that subtracts keys
  // would overflow.
  TrvOrderedChildren children;
  children.Add(std::make_shared<Leaf>("second"), 2);
  children.Add(std::make_shared<Leaf>("first"), 1);
  children.Add(std::make_shared<Leaf>("third"), 2);
  children.Add(std::make_shared<Leaf>("below"), -3);
  children.Add(std::make_shared<Leaf>("top"), 2147483647);
  children.Add(std::make_shared<Leaf>("bottom"), -2147483647 - 1);

  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* parent = document.NewElement("parent");
  document.InsertEndChild(parent);
  // Writing also empties the list, so a second call would add nothing to the parent.
  children.SerializeInto(parent, &document);
  EXPECT_TRUE(children.IsEmpty());

  std::string order;
  for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    order += std::string(e->Name()) + " ";
  EXPECT_EQ(order, "bottom below first second third top ");

  // A list filled again after being consumed starts its sequence afresh.
  children.Add(std::make_shared<Leaf>("again"), 0);
  EXPECT_EQ(children.GetCount(), 1u);
}
