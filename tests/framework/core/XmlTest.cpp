/*
 * XML text can be read in two ways here: XmlReader builds a tree of elements that own their
 * strings, and XmlDocument offers light node views over a parsed document, from a copy or in
 * place. Most tests run the same text through both and compare values, child order and even error
 * messages, with the element tree as the reference. Others compare the views with the parser's own
 * lookups, or write a document and read it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/XmlDocument.h"
#include "framework/core/XmlReader.h"
#include "framework/core/XmlWriter.h"

namespace {

using fw::XmlError;
using fw::XmlReader;

// The text starts with a UTF-8 byte order mark and a declaration, neither of which may end up in
// the tree. Character reference 233 becomes the two bytes C3 A9.
TEST(XmlReader, ReadsElementsAttributesAndText) {
  auto root = XmlReader::parse(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><root a=\"1\" b=\"x &amp; y\"><item id=\"3\">caf&#233; &lt;ok&gt;</item>"
      "<other/><item id=\"4\"/></root>");
  EXPECT_EQ(root->getName(), "root");
  EXPECT_EQ(root->getIntAttribute("a", 0), 1);
  EXPECT_EQ(root->getAttribute("b"), "x & y");
  EXPECT_EQ(root->getAttribute("missing", "fallback"), "fallback");
  EXPECT_EQ(root->getIntAttribute("missing", 9), 9);
  // "x & y" is present but no integer, so the default applies as it does for a missing attribute.
  // Without a default both cases throw.
  EXPECT_EQ(root->getIntAttribute("b", 9), 9);
  EXPECT_THROW(root->getAttribute("missing"), XmlError);
  EXPECT_THROW(root->getIntAttribute("b"), XmlError);
  ASSERT_EQ(root->getChildCount(), 3u);
  auto items = root->getChildrenByName("item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->getText(), "caf\xC3\xA9 <ok>");
  EXPECT_EQ(items[1]->getIntAttribute("id"), 4);
  // The address is compared, so the lookup has to return the child itself and not an equal copy.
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
      // Only the mention of XML is fixed, not the full wording of each message.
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
  // The limit lies exactly here: 1000 nested elements are read and 1001 are refused. The far
  // deeper text must fail with the same exception type instead of using up the stack.
  EXPECT_NO_THROW(XmlReader::parse(nested(1000)));
  EXPECT_THROW(XmlReader::parse(nested(1001)), XmlError);
  EXPECT_THROW(XmlReader::parse(nested(200000)), XmlError);
}

// Walking the children of one name visits what the parser's own name
// lookups visit, among other names, prefixes, text and markup that is not
// an element.
TEST(XmlDocument, ChildrenOfANameAreTheParsersOwn) {
  const std::string text =
      "<root>x<f n=\"1\"/><!-- f --><ff n=\"no\"/><f n=\"2\"><f n=\"inner\"/></f>text<?f pi?>"
      "<F n=\"no\"/><![CDATA[f]]><f n=\"3\"/></root>";
  fw::XmlDocument document(text);
  for (const char* name : {"f", "ff", "F", "root", "missing"}) {
    // Node addresses are collected instead of names, so a different node with the same name would
    // show as a difference.
    std::vector<const void*> walked, parsers;
    for (fw::XmlNode f : document.root().children(name)) walked.push_back(f.native().internal_object());
    for (pugi::xml_node f = document.root().native().child(name); f; f = f.next_sibling(name)) {
      parsers.push_back(f.internal_object());
    }
    EXPECT_EQ(walked, parsers) << name;
  }
  std::vector<std::string> numbers;
  for (fw::XmlNode f : document.root().children("f")) {
    if (const char* n = f.findAttribute("n")) numbers.emplace_back(n);
  }
  // The "inner" element is a grandchild and does not count. "ff" and "F" are other names, since a
  // match is exact and case-sensitive.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
}

// The in-place view reads what the element tree reads, duplicates and
// failures included, so readers can move from one to the other unchanged.
TEST(XmlDocument, ReadsWhatTheElementTreeReads) {
  const std::string text =
      "<?xml version=\"1.0\"?><!-- c --><root a=\"1\" a=\"2\" b=\"x &amp; y\"><item id=\"3\"/>text"
      "<other>only text</other><item id=\"4\"><![CDATA[z]]><inner/></item></root>";
  auto tree = XmlReader::parse(text);
  // The in-place document gets a buffer of its own, so text stays unchanged for the others. The
  // buffer is declared before the document and so outlives it.
  std::string buffer = text;
  fw::XmlDocument copied(text), inPlace(buffer, 0);
  for (const fw::XmlDocument* document : {&copied, &inPlace}) {
    fw::XmlNode root = document->root();
    EXPECT_STREQ(root.name(), "root");
    EXPECT_EQ(root.attribute("a"), tree->getAttribute("a")) << "an attribute given twice reads as the last";
    EXPECT_EQ(root.attribute("b"), "x & y");
    EXPECT_EQ(root.attribute("missing", "fallback"), "fallback");
    // An absent attribute has three outcomes: null from findAttribute, the fallback if one is
    // given, and an exception from attribute without one.
    EXPECT_EQ(root.findAttribute("missing"), nullptr);
    std::vector<std::string> ids;
    for (fw::XmlNode item : root.children("item")) ids.emplace_back(item.attribute("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "4"}));
    EXPECT_STREQ(root.child("item").nextSibling("item").attribute("id").data(), "4");
    // Stepping past the last sibling of a name gives an empty node that tests false, which is what
    // ends such walks.
    EXPECT_FALSE(root.child("item").nextSibling("item").nextSibling("item"));
    EXPECT_FALSE(root.child("nothing"));
    EXPECT_TRUE(root.hasChildElements());
    EXPECT_FALSE(root.child("other").hasChildElements()) << "text is no child element";
    EXPECT_EQ(tree->getChildByName("other")->getChildCount(), 0u);
    // "id" exists on the items but not on the root, so a lookup must not reach into the children.
    for (const char* missing : {"missing", "id"}) {
      std::string fromTree, fromView;
      try {
        tree->getAttribute(missing);
      } catch (const XmlError& e) {
        fromTree = e.what();
      }
      try {
        root.attribute(missing);
      } catch (const XmlError& e) {
        fromView = e.what();
      }
      EXPECT_FALSE(fromView.empty());
      EXPECT_EQ(fromView, fromTree);
    }
  }
}

// findAttributes fills one slot per name in a single pass over an element, and required turns an
// empty slot into the same error a single lookup gives. The second element repeats both names: the
// last one counts, so id is an empty string, not null, and mo is "3".
TEST(XmlNode, OneWalkReadsWhatSingleLookupsRead) {
  // Repeated names, names sharing a first letter, a prefix of another, empty values, none at all.
  const std::string text =
      "<root><e id=\"1\" tf=\"x\" mo=\"2\"/><e mo=\"1\" id=\"2\" mo=\"3\" id=\"\"/>"
      "<e i=\"1\" idx=\"2\" t=\"3\"/><e/><e tf=\"a\" tf=\"b\" m=\"c\"/></root>";
  fw::XmlDocument document(text);
  static constexpr const char* kNames[] = {"id", "tf", "mo"};
  for (fw::XmlNode e : document.root().children("e")) {
    // One slot for each entry of kNames, in the same order. The values start out unset, so the
    // walk has to write null for the names it does not find.
    const char* values[3];
    e.findAttributes(kNames, values);
    for (size_t i = 0; i < 3; ++i) {
      const char* single = e.findAttribute(kNames[i]);
      EXPECT_EQ(values[i] == nullptr, single == nullptr) << kNames[i];
      if (single != nullptr && values[i] != nullptr) {
        EXPECT_EQ(values[i], single) << "the same attribute's value, not only equal text: " << kNames[i];
      }
      std::string fromWalk, fromLookup;
      try {
        fromWalk = e.required(values[i], kNames[i]);
      } catch (const XmlError& error) {
        // The prefix keeps an error from being taken for an attribute value with the same text.
        fromWalk = std::string("error: ") + error.what();
      }
      try {
        fromLookup = e.attribute(kNames[i]);
      } catch (const XmlError& error) {
        fromLookup = std::string("error: ") + error.what();
      }
      EXPECT_EQ(fromWalk, fromLookup);
    }
  }
}

TEST(XmlDocument, FailsExactlyAsTheElementTreeFails) {
  auto nested = [](int depth, const std::string& inner = {}) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  // The two texts with a zero byte are built with explicit lengths, 13 and 8, because a plain C
  // string would end at that byte. Text inside the thousandth element lies one level deeper than
  // the elements do. The test does not say whether that is accepted, only that all parsers agree.
  const std::string cases[] = {"", "   \n  ", "<?xml version=\"1.0\"?>", "<root>", "<root><a></b></root>",
                               "not xml at all", nested(1001), nested(200000), nested(1000, "text"),
                               std::string("<root/>\0<junk", 13), std::string("<ro\0ot/>", 8), "<root/>  "};
  for (const std::string& text : cases) {
    // The deepest case is over a million characters long, so the trace shows just its start.
    SCOPED_TRACE(text.substr(0, 40));
    std::string fromTree, fromView;
    try {
      XmlReader::parse(text);
    } catch (const XmlError& e) {
      fromTree = e.what();
    }
    try {
      fw::XmlDocument document(text);
    } catch (const XmlError& e) {
      fromView = e.what();
    }
    // Texts that parse leave both strings empty, so this also catches one side accepting what the
    // other refuses.
    EXPECT_EQ(fromView, fromTree);
    std::string buffer = text, inPlace;
    try {
      fw::XmlDocument document(buffer, 0);
    } catch (const XmlError& e) {
      inPlace = e.what();
    }
    EXPECT_EQ(inPlace, fromTree) << "parsed in place";
  }
  EXPECT_NO_THROW(fw::XmlDocument(nested(1000)));
  EXPECT_THROW(fw::XmlDocument(nested(1001)), XmlError);
}

TEST(XmlWriter, EscapesAndNests) {
  fw::XmlWriter writer;
  // Each pop closes the innermost open element. The root is never popped, so finish has to close
  // it.
  writer.element("root").attribute("q", "a\"<&>'").element("child").text("x<y").pop().element("empty").pop();
  std::string text = writer.finish();
  // Child elements go on lines of their own, indented by two spaces, while text stays on its
  // element's line, where added blanks would become part of it.
  EXPECT_EQ(text, "<root q=\"a&quot;&lt;&amp;&gt;&apos;\">\n  <child>x&lt;y</child>\n  <empty/>\n</root>");
  auto back = XmlReader::parse(text);
  EXPECT_EQ(back->getAttribute("q"), "a\"<&>'");
  EXPECT_EQ(back->getChildByName("child")->getText(), "x<y");
}

}  // namespace
