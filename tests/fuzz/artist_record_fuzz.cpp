// Feeds arbitrary text as a stored artist text (service record or plain text) to the
// artist-information builder, and checks that every tag of the result is one the builder makes:
// no outside text can open a tag of its own.
#include "online/services/artist_info.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isBuiltTag(QStringView rest)
{
    static const QStringList kTags {
        QStringLiteral("[artist]"),
        QStringLiteral("[\\artist]"),
        QStringLiteral("[artisturl=http://"),
        QStringLiteral("[\\artisturl]"),
        QStringLiteral("[url=http://"),
        QStringLiteral("[\\url]"),
        QStringLiteral("[cmd=FilterSimilarSelect:"),
        QStringLiteral("[\\cmd]"),
    };
    for (const QString& tag : kTags) {
        if (rest.startsWith(tag))
            return true;
    }
    return false;
}

void checkTags(const QString& text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('[')); at >= 0;
         at = text.indexOf(QLatin1Char('['), at + 1)) {
        if (!isBuiltTag(QStringView(text).mid(at)))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Half the inputs become service records whatever they hold.
    const QString stored = size % 2 ? input + QStringLiteral("\t\"last.fm\"") : input;
    const QStringList lines = stored.split(QStringLiteral("\r\n"));
    const auto inCollection = [](const QString& name) { return name.size() % 2 == 0; };
    for (bool single : {false, true}) {
        QString body;
        QString header;
        QStringList built;
        BuildArtistInfo(input.left(40), input.right(20), inCollection, single, body, header, built, lines);
        checkTags(body);
        checkTags(header);
        for (const QString& line : built)
            checkTags(line);
    }
    return 0;
}
