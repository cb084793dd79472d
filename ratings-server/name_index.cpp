#include "ratings-server/name_index.h"

void NameIndex::Build(pugi::xml_node parent, const char* attribute)
{
    nodes_.clear();
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            if (const pugi::xml_attribute found = node.attribute(attribute))
                Add(node, found.value());
}

void NameIndex::Add(pugi::xml_node node, const char* name)
{
    const QString found = key(name);
    if (!nodes_.contains(found))
        nodes_.insert(found, node);
}

// Case folding is what a case-insensitive comparison of two texts applies to each of them.
QString NameIndex::key(QByteArrayView name)
{
    return QString::fromUtf8(name).toCaseFolded();
}
