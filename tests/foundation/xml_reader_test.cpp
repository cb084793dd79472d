/*
 * Parses short XML texts into a list of nodes and checks names, attributes, inner text and
 * children. Parse returns the number of top-level nodes, and the list keeps them until a later
 * non-empty text replaces them. A search by name that fails hands back one shared empty node, so
 * lookups can be chained without null checks, whereas an index past the end gives null. The reader
 * is looser than the XML standard, and several tests fix exactly where it differs.
 */
#include "foundation/text/xml_reader.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using zv::test::S;

TEST(XmlReader, ElementWithAttributeAndChild)
{
    TXMLNodes nodes;
    // The declaration and the comment are no nodes, which leaves one.
    ASSERT_EQ(nodes.Parse("<?xml version=\"1.0\"?><!-- reply --><a x=\"1\"><b>2</b></a>"), 1);
    const TXMLNode& a = *nodes.GetNode(0);
    EXPECT_EQ(a.Name, S("a"));
    EXPECT_EQ(a.GetAttributeInt(S("X")), 1);
    // Value holds the inner markup as raw text, even though the same markup is also parsed into
    // Children. Element and attribute names are found whatever their case.
    EXPECT_EQ(a.Value, S("<b>2</b>"));
    ASSERT_EQ(a.Children.Count(), 1);
    EXPECT_EQ(a.FindChild(S("B")).Value, S("2"));
    EXPECT_EQ(a.FindChild(S("b")).GetValueInt(), 2);
    EXPECT_EQ(nodes.GetNode(1), nullptr);
}

TEST(XmlReader, EmptyTextKeepsNodesOtherTextReplacesThem)
{
    TXMLNodes nodes;
    ASSERT_EQ(nodes.Parse("<a>1</a><b>2</b>"), 2);
    // Empty input returns the old count and leaves the nodes in place, while text without markup
    // clears them.
    EXPECT_EQ(nodes.Parse(QByteArray()), 2);
    EXPECT_EQ(nodes.Parse("<c>3</c>"), 1);
    EXPECT_EQ(nodes.GetNode(0)->Name, S("c"));
    EXPECT_EQ(nodes.Parse("no markup"), 0);
}

TEST(XmlReader, EmptyElements)
{
    TXMLNodes nodes;
    ASSERT_EQ(nodes.Parse("<r><img src=\"a.jpg\" w=\"5\" /><br/></r>"), 1);
    const TXMLNode& r = *nodes.GetNode(0);
    ASSERT_EQ(r.Children.Count(), 2);
    const TXMLNode& img = *r.Children.GetNode(0);
    EXPECT_EQ(img.Name, S("img"));
    EXPECT_EQ(img.GetAttribute(S("src")), S("a.jpg"));
    EXPECT_EQ(img.GetAttributeInt(S("w")), 5);
    EXPECT_TRUE(img.Value.isEmpty());
    // With no blank after the name the slash stays part of it, unlike in img above.
    EXPECT_EQ(r.Children.GetNode(1)->Name, S("br/"));
}

TEST(XmlReader, AttributeValues)
{
    TXMLNodes nodes;
    ASSERT_EQ(nodes.Parse("<a t=\"two words\" e=\"x&amp;y\" n=\"abc\"/>"), 1);
    const TXMLNode& a = *nodes.GetNode(0);
    EXPECT_EQ(a.GetAttribute(S("t")), S("two"));  // split at its blank, returned raw
    EXPECT_EQ(a.GetAttribute(S("e")), S("x&y"));
    EXPECT_EQ(a.GetAttribute(S("n")), S("abc"));
    EXPECT_TRUE(a.GetAttribute(S("missing")).isEmpty());
    // Text that is no number reads as 0.
    EXPECT_EQ(a.GetAttributeInt(S("n")), 0);
}

TEST(XmlReader, AnEmptyLastAttributeOfASelfClosingElementIsEmpty)
{
    TXMLNodes nodes;
    // The slash follows the closing quote directly, so neither may end up in the value. The second
    // element checks that a filled value survives the same ending.
    ASSERT_EQ(nodes.Parse("<r><puid id=\"\"/><one v=\"1\"/></r>"), 1);
    const TXMLNode& r = *nodes.GetNode(0);
    EXPECT_TRUE(r.FindChild(S("puid")).GetAttribute(S("id")).isEmpty());
    EXPECT_EQ(r.FindChild(S("one")).GetAttribute(S("v")), S("1"));
}

TEST(XmlReader, DecodesEntitiesAmpersandFirst)
{
    EXPECT_EQ(TXMLNode::DecodeText("&lt;b&gt;", true), S("<b>"));
    // Decoding the ampersand first yields "&lt;", which the next replacement turns into "<". A
    // single pass would stop at "&lt;".
    EXPECT_EQ(TXMLNode::DecodeText("&amp;lt;", true), S("<"));
    // Entities are recognised without their semicolon too.
    EXPECT_EQ(TXMLNode::DecodeText("&quot&apos; &amp", true), S("\"' &"));
    EXPECT_EQ(TXMLNode::DecodeText("Bj\xc3\xb6rk", true), S("Björk"));
    EXPECT_TRUE(TXMLNode::DecodeText(QByteArray(), true).isEmpty());
}

TEST(XmlReader, NestedSameNameEndsAtInnerClosingTag)
{
    TXMLNodes nodes;
    ASSERT_EQ(nodes.Parse("<a><a>x</a>y</a>"), 1);
    // The first matching closing tag ends the outer element, as nesting of equal names is not
    // counted. What follows, "y</a>", adds no node.
    EXPECT_EQ(nodes.GetNode(0)->Value, S("<a>x"));
}

TEST(XmlReader, MissingNodesChainToTheEmptyNode)
{
    TXMLNodes nodes;
    nodes.Parse("<a>1</a>");
    const TXMLNode& missing = nodes.FindByName(S("zz"));
    // The address is compared, because IsMissingNode and chained lookups rely on this one shared
    // object.
    EXPECT_EQ(&missing, &gEmptyXMLNode);
    EXPECT_TRUE(IsMissingNode(&missing));
    EXPECT_TRUE(IsMissingNode(nullptr));
    EXPECT_FALSE(IsMissingNode(nodes.GetNode(0)));
    EXPECT_EQ(&missing.FindChild(S("x")), &gEmptyXMLNode);
    EXPECT_TRUE(missing.Value.isEmpty());
    EXPECT_TRUE(missing.Attributes.isEmpty());
    EXPECT_EQ(gEmptyXMLNodes.Count(), 0);
}

TEST(XmlReader, RefusesTooDeepNesting)
{
    QByteArray deep;
    // Every level has its own name, since equal names would end at the first closing tag and not
    // nest. At 300 levels the whole text is refused; 200 must still pass.
    for (int i = 0; i < 300; ++i)
        deep += "<e" + QByteArray::number(i) + ">";
    for (int i = 299; i >= 0; --i)
        deep += "</e" + QByteArray::number(i) + ">";
    TXMLNodes nodes;
    EXPECT_EQ(nodes.Parse(deep), 0);

    QByteArray fine;
    for (int i = 0; i < 200; ++i)
        fine += "<e" + QByteArray::number(i) + ">";
    for (int i = 199; i >= 0; --i)
        fine += "</e" + QByteArray::number(i) + ">";
    EXPECT_EQ(nodes.Parse(fine), 1);
}

TEST(XmlReader, TruncatedAndCorruptedRepliesNeverCrash)
{
    const QByteArray reply
        = "<?xml version=\"1.0\"?><metadata><artist id=\"7\" type=\"Group\"><name>The Silver"
          " Lanterns</name><!-- c --><tags><tag count=\"3\">rock &amp; roll</tag></tags>"
          "</artist><empty/></metadata>";
    TXMLNodes nodes;
    ASSERT_EQ(nodes.Parse(reply), 1);
    EXPECT_EQ(nodes.GetByName(S("metadata")).FindChild(S("artist")).FindChild(S("name")).Value,
              S("The Silver Lanterns"));
    // The same list is reused throughout, so each parse also has to cope with what the previous
    // one left behind.
    for (qsizetype cut = 0; cut < reply.size(); ++cut)
        nodes.Parse(reply.left(cut));  // each must end with a result, not a crash or hang
    // Ten bytes end inside the declaration, before any element.
    EXPECT_EQ(nodes.Parse(reply.left(10)), 0);
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        QByteArray broken = reply;
        // Up to five bytes are overwritten, mostly with markup characters, to hit tags and quotes.
        // The index stops at 7, so the literal's closing zero is not used.
        for (int k = 0; k < 5; ++k)
            broken[random() % broken.size()] = "<>/\" !-a"[random() % 8];
        nodes.Parse(broken);
    }
}

}  // namespace
