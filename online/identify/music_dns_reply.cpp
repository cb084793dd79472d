/*
 * Follows one fixed path of nodes through the parsed reply, so only the first PUID listed for the
 * track is taken.
 */
#include "online/identify/music_dns_reply.h"

#include "foundation/text/xml_reader.h"

QString ParsePuidReply(const QByteArray& Reply)
{
    TXMLNodes xml;
    xml.Parse(Reply);
    return xml.GetByName(QStringLiteral("metadata"))
        .FindChild(QStringLiteral("track"))
        .FindChild(QStringLiteral("puid-list"))
        .FindChild(QStringLiteral("puid"))
        .GetAttribute(QStringLiteral("id"));
}
