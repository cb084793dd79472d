/*
 * Parses arbitrary bytes as XML, then asks each listed node for an attribute and a child's number,
 * whether or not the input holds them.
 */
#include "foundation/text/xml_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLNodes nodes;
    nodes.Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int i = 0; i < nodes.Count(); ++i) {
        const TXMLNode* node = nodes.GetNode(i);
        node->GetAttribute(QStringLiteral("id"));
        node->FindChild(QStringLiteral("name")).GetValueInt();
    }
    return 0;
}
