#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A small, forgiving reader for the XML replies of web services: a tree of elements with
// names, raw attribute texts and text values; no validation, namespaces or document model.
// Replies are UTF-8 bytes; names and values come out as text with the basic entities decoded.
// Objects are not shared between threads; the shared empty objects are read-only.

class TXMLNode;

// An owned list of nodes (freed with the list).
class TXMLNodes {
public:
    TXMLNodes();
    virtual ~TXMLNodes();
    TXMLNodes(const TXMLNodes&) = delete;
    TXMLNodes& operator=(const TXMLNodes&) = delete;

    // Reads the top-level elements of a reply, replacing the current nodes; an empty reply
    // changes nothing. Returns the number of nodes. A reply nested deeper than 256 elements
    // is refused: no nodes, result 0.
    virtual int Parse(const QByteArray& text);

    int Count() const { return static_cast<int>(nodes_.size()); }
    // The node at index, or null when the index lies outside the list.
    const TXMLNode* GetNode(int index) const;
    // The first node whose name equals name ignoring ASCII case; gEmptyXMLNode when none.
    const TXMLNode& FindByName(const QString& name) const;
    const TXMLNode& GetByName(const QString& name) const { return FindByName(name); }

    void Clear() { nodes_.clear(); }
    void Add(std::unique_ptr<TXMLNode> node) { nodes_.push_back(std::move(node)); }

private:
    std::vector<std::unique_ptr<TXMLNode>> nodes_;
};

class TXMLNode {
public:
    TXMLNodes Children;
    QStringList Attributes;  // raw texts such as name="value", split at blanks
    QString Name;
    QString Value;  // for an element with children: its inner text, markup included

    const TXMLNode& FindChild(const QString& name) const { return Children.FindByName(name); }
    // The attribute's value without its quotes, decoded; empty when missing. A value that
    // was split at a blank comes back raw, up to the blank.
    QString GetAttribute(const QString& name) const;
    int GetAttributeInt(const QString& name) const;
    int GetValueInt() const;

    // Decodes the bytes (UTF-8; the system code page is UTF-8 too, so fromUtf8 changes
    // nothing here) and the entities &amp; &lt; &gt; &quot; &apos; (also without ";").
    static QString DecodeText(const QByteArray& text, bool fromUtf8);
    static QString DecodeEntities(QString text);
};

// Shared empty objects returned by failed lookups, so chains of lookups never meet a null.
extern const TXMLNodes& gEmptyXMLNodes;
extern const TXMLNode& gEmptyXMLNode;

// True for null and for gEmptyXMLNode.
bool IsMissingNode(const TXMLNode* node);
