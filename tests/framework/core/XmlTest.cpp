#include <gtest/gtest.h>

#include "framework/core/XmlReader.h"
#include "framework/core/XmlWriter.h"

namespace {

using fw::XmlError;
using fw::XmlReader;

TEST(XmlReader, ReadsElementsAttributesAndText) {
  auto root = XmlReader::parse(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><root a=\"1\" b=\"x &amp; y\"><item id=\"3\">caf&#233; &lt;ok&gt;</item>"
      "<other/><item id=\"4\"/></root>");
  EXPECT_EQ(root->getName(), "root");
  EXPECT_EQ(root->getIntAttribute("a", 0), 1);
  EXPECT_EQ(root->getAttribute("b"), "x & y");
  EXPECT_EQ(root->getAttribute("missing", "fallback"), "fallback");
  EXPECT_EQ(root->getIntAttribute("missing", 9), 9);
  EXPECT_EQ(root->getIntAttribute("b", 9), 9);
  EXPECT_THROW(root->getAttribute("missing"), XmlError);
  EXPECT_THROW(root->getIntAttribute("b"), XmlError);
  ASSERT_EQ(root->getChildCount(), 3u);
  auto items = root->getChildrenByName("item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->getText(), "caf\xC3\xA9 <ok>");
  EXPECT_EQ(items[1]->getIntAttribute("id"), 4);
  EXPECT_EQ(root->getChildByName("other"), &root->getChild(1));
  EXPECT_EQ(root->getChildByName("nothing"), nullptr);
  EXPECT_EQ(items[0]->getParent(), root.get());
}

TEST(XmlReader, MalformedDocumentsGiveAClearError) {
  const char* cases[] = {"", "<root>", "<root><a></b></root>", "not xml at all"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      XmlReader::parse(text);
      FAIL() << "parsed";
    } catch (const XmlError& e) {
      EXPECT_NE(std::string(e.what()).find("XML"), std::string::npos);
    }
  }
}

TEST(XmlReader, RefusesHostileNestingInsteadOfOverflowingTheStack) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  EXPECT_NO_THROW(XmlReader::parse(nested(1000)));
  EXPECT_THROW(XmlReader::parse(nested(1001)), XmlError);
  EXPECT_THROW(XmlReader::parse(nested(200000)), XmlError);
}

TEST(XmlWriter, EscapesAndNests) {
  fw::XmlWriter writer;
  writer.element("root").attribute("q", "a\"<&>'").element("child").text("x<y").pop().element("empty").pop();
  std::string text = writer.finish();
  EXPECT_EQ(text, "<root q=\"a&quot;&lt;&amp;&gt;&apos;\">\n  <child>x&lt;y</child>\n  <empty/>\n</root>");
  auto back = XmlReader::parse(text);
  EXPECT_EQ(back->getAttribute("q"), "a\"<&>'");
  EXPECT_EQ(back->getChildByName("child")->getText(), "x<y");
}

}  // namespace
