/*
 * Turns the bytes of an XML reply into a tree of nodes and answers lookups by name on it. Parse
 * walks the top-level elements, and Reader builds each one by recursion, working on offsets into
 * the same bytes and narrowing the range at each level. Name lookups that find nothing return a
 * shared empty node, on which further lookups and value reads still work. Nodes belong to the list
 * that holds them, so a reference from a lookup lasts only until that list is cleared, refilled by
 * Parse or destroyed.
 */
#include "foundation/text/xml_reader.h"

namespace {

// Replies nested deeper than this are refused rather than read recursively.
constexpr int kMaxDepth = 256;

const TXMLNodes emptyNodes;
const TXMLNode emptyNode;

bool isBlank(char c)
{
    return c == ' ';
}

// The limit is applied after the search: the match must end at or before end, so a tag that
// reaches beyond the parent's content does not count.
qsizetype findBefore(const QByteArray& s, const QByteArray& what, qsizetype from, qsizetype end)
{
    const qsizetype pos = s.indexOf(what, from);
    return pos >= 0 && pos + what.size() <= end ? pos : -1;
}

qsizetype findBefore(const QByteArray& s, char what, qsizetype from, qsizetype end)
{
    const qsizetype pos = s.indexOf(what, from);
    return pos >= 0 && pos < end ? pos : -1;
}

// Folds only A to Z, so the result does not depend on the locale; all other characters must be
// identical.
bool equalsAsciiNoCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i].unicode()) != lower(b[i].unicode()))
            return false;
    }
    return true;
}

struct Reader {
    const QByteArray& s;
    bool tooDeep = false;

    // Reads one element from cursor, never past end. On success, cursor is behind it.
    std::unique_ptr<TXMLNode> element(qsizetype& cursor, qsizetype end, int depth)
    {
        // Null also means that no further element was found, so the flag is what marks a refusal.
        // It stays set and makes the callers up the chain return null too.
        if (depth > kMaxDepth) {
            tooDeep = true;
            return nullptr;
        }
        qsizetype lt;
        for (;;) {
            lt = findBefore(s, '<', cursor, end);
            if (lt < 0)
                return nullptr;
            if (s.mid(lt, 4) != "<!--")
                break;
            const qsizetype close = findBefore(s, QByteArray("-->"), lt + 4, end);
            if (close < 0)
                return nullptr;
            cursor = close + 3;
        }
        const qsizetype gt = findBefore(s, '>', lt, end);
        if (gt < 0)
            return nullptr;
        const qsizetype contentStart = gt + 1;

        qsizetype nameEnd = lt + 1;
        while (nameEnd < gt && !isBlank(s[nameEnd]))
            ++nameEnd;
        const QByteArray rawName = s.mid(lt + 1, nameEnd - lt - 1);
        auto node = std::make_unique<TXMLNode>();
        // Repeated blanks give empty pieces, which are dropped. A value that holds a blank is
        // split as well: title="a b" becomes the two entries title="a and b".
        for (const QByteArray& piece : s.mid(nameEnd, gt - nameEnd).split(' ')) {
            if (!piece.isEmpty())
                node->Attributes.append(QString::fromUtf8(piece));
        }

        // The closing name must match byte for byte, case included. The second search accepts a
        // blank behind the name and runs only if the plain form is not found in range.
        qsizetype contentEnd = findBefore(s, "</" + rawName + ">", contentStart, end);
        if (contentEnd < 0)
            contentEnd = findBefore(s, "</" + rawName + " ", contentStart, end);
        node->Name = TXMLNode::DecodeText(rawName, true);
        // Without a closing tag only a tag that ends in a slash is accepted. Otherwise the null
        // result ends the list being read.
        if (contentEnd < 0) {
            if (s[gt - 1] != '/')
                return nullptr;
            cursor = contentStart;
            return node;
        }
        // Value is decoded, but the children below are read from the raw bytes, so an escaped
        // "&lt;" in the content cannot start an element.
        node->Value = TXMLNode::DecodeText(s.mid(contentStart, contentEnd - contentStart), true);
        const qsizetype closeEnd = findBefore(s, '>', contentEnd, end);
        cursor = closeEnd < 0 ? end : closeEnd + 1;

        // With contentEnd as the limit the children cannot reach the parent's own closing tag, and
        // the loop ends when no '<' is left before it.
        qsizetype child = contentStart;
        while (auto c = element(child, contentEnd, depth + 1))
            node->Children.Add(std::move(c));
        if (tooDeep)
            return nullptr;
        return node;
    }
};

}  // namespace

const TXMLNodes& gEmptyXMLNodes = emptyNodes;
const TXMLNode& gEmptyXMLNode = emptyNode;

// Destroying the unique_ptrs needs the complete TXMLNode, which the header defines only after this
// class.
TXMLNodes::TXMLNodes() = default;
TXMLNodes::~TXMLNodes() = default;

int TXMLNodes::Parse(const QByteArray& text)
{
    if (text.isEmpty())
        return Count();
    Clear();
    Reader reader {text};
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lt = text.indexOf('<', pos);
        if (lt < 0)
            break;
        if (text.mid(lt + 1, 3) == "!--") {
            pos = lt + 4;
            continue;
        }
        if (text.mid(lt + 1, 1) == "?") {
            pos = lt + 2;
            continue;
        }
        qsizetype cursor = lt;
        auto node = reader.element(cursor, text.size(), 1);
        // An element that cannot be read ends the loop but keeps the nodes before it; only too
        // deep a nesting discards them.
        if (!node)
            break;
        Add(std::move(node));
        pos = cursor;
    }
    if (reader.tooDeep)
        Clear();
    return Count();
}

const TXMLNode* TXMLNodes::GetNode(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return nodes_[static_cast<std::size_t>(index)].get();
}

const TXMLNode& TXMLNodes::FindByName(const QString& name) const
{
    for (const auto& node : nodes_) {
        if (equalsAsciiNoCase(node->Name, name))
            return *node;
    }
    return gEmptyXMLNode;
}

QString TXMLNode::GetAttribute(const QString& name) const
{
    // The key includes the equals sign and the quote, so a search for "id" does not hit idx="5".
    const QString key = name.toLower() + QStringLiteral("=\"");
    for (const QString& attribute : Attributes) {
        if (attribute.size() <= key.size() || !attribute.toLower().startsWith(key))
            continue;
        const QString raw = attribute.mid(key.size());
        // The slash of a self-closed tag sticks to its last attribute: for x="1"/ the rest is 1"/
        // and dropping two characters leaves 1.
        if (raw.endsWith(QLatin1String("\"/")))
            return DecodeEntities(raw.chopped(2));
        if (raw.endsWith(QLatin1Char('"')))
            return DecodeEntities(raw.chopped(1));
        return raw;
    }
    return {};
}

namespace {

// Text that is empty, not a decimal number or out of range for int gives 0, so callers cannot tell
// these from a real 0.
int toIntOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

int TXMLNode::GetAttributeInt(const QString& name) const
{
    return toIntOrZero(GetAttribute(name));
}

int TXMLNode::GetValueInt() const
{
    return toIntOrZero(Value);
}

QString TXMLNode::DecodeText(const QByteArray& text, bool /*fromUtf8*/)
{
    if (text.isEmpty())
        return {};
    return DecodeEntities(QString::fromUtf8(text));
}

QString TXMLNode::DecodeEntities(QString text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // The ampersand first, so "&amp;lt;" decodes to "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&amp"), QLatin1String("&"));
    static const struct {
        const char* entity;
        const char* character;
    } entities[] = {{"&lt", "<"}, {"&gt", ">"}, {"&quot", "\""}, {"&apos", "'"}};
    // The form with the semicolon goes first; otherwise "&lt;" would turn into "<;". Numeric
    // references such as "&#39;" stay as they are.
    for (const auto& e : entities) {
        text.replace(QLatin1String(e.entity) + QLatin1Char(';'), QLatin1String(e.character));
        text.replace(QLatin1String(e.entity), QLatin1String(e.character));
    }
    return text;
}

bool IsMissingNode(const TXMLNode* node)
{
    // The test compares addresses, so a real node with an empty name and value does not count as
    // missing.
    return node == nullptr || node == &gEmptyXMLNode;
}
