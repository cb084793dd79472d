#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

// The element children of one node by their "Name", compared without regard to case: for each
// name the first such child in document order, the one a walk along the siblings would find,
// so a lookup does not grow with the number of artists or albums. Names are the stored UTF-8
// names. The index holds node handles: it must be built again when its document is reloaded.
class NameIndex {
public:
    // Indexes every element child of parent that has the attribute.
    void Build(pugi::xml_node parent, const char* attribute);
    void Clear() { nodes_.clear(); }
    // Adds a child appended after the index was built (an earlier child of the same name wins).
    void Add(pugi::xml_node node, const char* name);
    pugi::xml_node Find(const QByteArray& name) const { return nodes_.value(key(name)); }

private:
    static QString key(QByteArrayView name);

    QHash<QString, pugi::xml_node> nodes_;
};
