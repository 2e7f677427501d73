/*
 * The node views of XmlDocument are compared with the element tree on generated documents, then
 * checked on small hand-written ones where the expected answer is plain. The generator writes
 * well-formed text from a seed, and a recursive comparison walks both structures in step. The last
 * test covers the character counts that bound how many elements and attributes a text can hold.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/XmlDocument.h"
#include "framework/core/XmlElement.h"
#include "framework/core/XmlReader.h"
#include "framework/core/XmlTree.h"

namespace {

// A document of nested elements with repeated and shared names, repeated
// attributes, escapes, text, comments and CDATA between the elements.
class RandomDocument {
 public:
  // The seed fixes the whole document, so a seed reported in a failure reproduces its text with
  // the same standard library.
  explicit RandomDocument(unsigned seed) : random_(seed) {}

  std::string make() {
    std::string text = "<?xml version=\"1.0\"?><!-- head -->";
    element(text, 0);
    return text;
  }

 private:
  // Gives 0 to n - 1, both included, so n can be an array's length and the result its index.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void element(std::string& text, int depth) {
    static const char* kNames[] = {"a", "b", "ab", "t", "texture"};
    static const char* kAttributes[] = {"id", "s", "p", "ids", "i"};
    static const char* kValues[] = {"1", "", "16,16", "x &amp; y", "&lt;&gt;", "-3", "caf\xC3\xA9"};
    const char* name = kNames[below(5)];
    text += '<';
    text += name;
    // Up to four attributes, drawn with repeats from five names, so many elements carry the same
    // name twice. The names "id", "ids" and "i" are prefixes of one another and catch a comparison
    // that stops too early.
    for (int i = below(5); i > 0; --i) {
      text += std::string(" ") + kAttributes[below(5)] + "=\"" + kValues[below(7)] + "\"";
    }
    // Elements at depth 6 get no children, which ends the recursion at seven nested levels.
    int children = depth < 6 ? below(5) : 0;
    // About half of the childless elements are written as a single tag, the others as an opening
    // and a closing tag with nothing between. Both forms must read as having no children.
    if (children == 0 && below(2) == 0) {
      text += "/>";
      return;
    }
    text += '>';
    for (int i = 0; i < children; ++i) {
      switch (below(6)) {
        case 0: text += "some text"; break;
        case 1: text += "<!-- note <a/> -->"; break;
        // The markup inside CDATA and comments is only text. It must not appear as an element,
        // although it does contain the characters that the bounds count.
        case 2: text += "<![CDATA[<b id=\"9\"/>]]>"; break;
        default: break;
      }
      element(text, depth + 1);
    }
    text += std::string("</") + name + ">";
  }

  std::mt19937 random_;
};

// The flat tree against the element tree, which copies the parser's nodes
// by its own recursion.
void expectSameTree(const fw::XmlNode& node, const fw::XmlElement& element) {
  ASSERT_EQ(std::string(node.name()), element.getName());
  // The element tree holds one value for a repeated name, and the view's lookup has to return that
  // same one.
  for (const auto& [name, value] : element.getAttributes()) {
    const char* found = node.findAttribute(name.c_str());
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(std::string(found), value) << name;
  }
  EXPECT_EQ(node.findAttribute("missing"), nullptr);
  EXPECT_EQ(node.hasChildElements(), element.getChildCount() > 0);
  size_t i = 0;
  for (fw::XmlNode child = node.firstChild(); child; child = child.nextSibling(), ++i) {
    // Stops before getChild is asked for an index past the end, in case the view has more children
    // than the tree.
    ASSERT_LT(i, element.getChildCount());
    expectSameTree(child, element.getChild(i));
  }
  // The loop alone would not notice a view that ends too early.
  EXPECT_EQ(i, element.getChildCount());
  for (const char* name : {"a", "t", "texture"}) {
    std::vector<std::string> viaNames;
    for (fw::XmlNode child : node.children(name)) viaNames.emplace_back(child.name());
    EXPECT_EQ(viaNames.size(), element.getChildrenByName(name).size()) << name;
    // Counting and walking are separate ways to the same number, so they are checked against each
    // other too.
    EXPECT_EQ(node.countChildren(name), viaNames.size()) << name;
  }
}

TEST(XmlTree, LaysOutWhatTheElementTreeHolds) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::string text = RandomDocument(seed).make();
    auto element = fw::XmlReader::parse(text);
    std::string buffer = text;
    fw::XmlDocument copied(text), inPlace(buffer, 0);
    expectSameTree(copied.root(), *element);
    expectSameTree(inPlace.root(), *element);
  }
}

// In document order the elements are r, a, b, c, c, d, e, f, g. Each parent's children are
// therefore not neighbours: the step from a to e has to skip the five elements inside a.
TEST(XmlTree, SiblingsAfterADeeperBranchBelongToTheirOwnLevel) {
  fw::XmlDocument document("<r><a><b><c/><c/></b><d/></a><e><f/></e>tail<g/></r>");
  fw::XmlNode r = document.root();
  std::vector<std::string> names;
  for (fw::XmlNode n = r.firstChild(); n; n = n.nextSibling()) names.emplace_back(n.name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "e", "g"}));
  fw::XmlNode a = r.child("a");
  EXPECT_STREQ(a.firstChild().name(), "b");
  EXPECT_STREQ(a.firstChild().nextSibling().name(), "d");
  EXPECT_FALSE(a.child("d").hasChildElements()) << "d follows c's level but is not its parent";
  EXPECT_EQ(a.child("b").countChildren("c"), 2u);
  EXPECT_STREQ(r.child("e").firstChild().name(), "f");
  EXPECT_FALSE(r.child("g").firstChild());
  EXPECT_FALSE(r.child("g").nextSibling());
}

// Lookups on an empty node give further empty nodes, null or zero, so calls can be chained without
// a check at each step. Only an attribute that is required throws.
TEST(XmlTree, AnEmptyNodeReadsAsNothing) {
  fw::XmlNode none;
  EXPECT_FALSE(none);
  EXPECT_STREQ(none.name(), "");
  EXPECT_FALSE(none.child("a"));
  EXPECT_FALSE(none.firstChild());
  EXPECT_FALSE(none.nextSibling("a"));
  EXPECT_EQ(none.attributeCount(), 0u);
  EXPECT_EQ(none.findAttribute("a"), nullptr);
  EXPECT_EQ(none.countChildren("a"), 0u);
  EXPECT_THROW(none.attribute("a"), fw::XmlError);
}

// Each element needs at least one "<" and each attribute at least one "=", so these counts can be
// too high but never too low. Closing tags, comments and text add to them.
TEST(XmlTree, BoundsCountEveryOpeningAndEveryEqualsSign) {
  // Lengths around the eight-byte steps, a run long enough to pass the
  // counters' limit, and bytes that differ from "<" and "=" by one bit.
  std::vector<std::string> texts = {"", "<", "=", "<a b=\"c\"/>", "1234567<", "<1234567", "<=<=<=<=<", "\xBC\xBD\x3D\x3C\x7C"};
  texts.push_back(std::string(8 * 300, '<'));
  // 6125 characters: three runs of 255 eight-byte steps and five bytes left over.
  texts.push_back(std::string(8 * 255 * 3 + 5, '='));
  std::string mixed;
  // The pattern is seven bytes long, so against steps of eight each of its characters passes
  // through every position in a step.
  for (int i = 0; i < 5000; ++i) mixed += static_cast<char>("<=>a\xBC\xBD "[i % 7]);
  texts.push_back(mixed);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    auto bounds = fw::XmlTree::Bounds::of(text);
    EXPECT_EQ(bounds.elements, static_cast<size_t>(std::count(text.begin(), text.end(), '<')));
    EXPECT_EQ(bounds.attributes, static_cast<size_t>(std::count(text.begin(), text.end(), '=')));
  }
}

}  // namespace
