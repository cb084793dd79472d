/*
 * Sets a damaged store file aside with a log entry, and tests whether bytes look like intact text
 * lines.
 */
#include "foundation/files/damaged_store.h"

#include "foundation/text/log.h"
#include "platform/files/damaged_file.h"

#include <QStringDecoder>

QString SetDamagedStoreAside(const QString& path, const QString& kind)
{
    const QString aside = MoveDamagedFileAside(path);
    if (aside.isEmpty()) {
        LogError(QStringLiteral("The %1 %2 is damaged and could not be moved aside").arg(kind, path));
        return aside;
    }
    LogWarning(QStringLiteral("The %1 %2 was damaged: it was moved to %3 and a new, empty one was made")
                   .arg(kind, path, aside));
    return aside;
}

bool IsStoredLineText(QByteArrayView bytes, QByteArrayView separators, bool utf8)
{
    if (!bytes.isEmpty() && bytes.back() != '\n')
        return false;
    for (const char c : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && c != '\t' && c != '\r' && c != '\n' && !separators.contains(c))
            return false;
    }
    if (!utf8)
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so text is needed though unread;
    // hasError is only meaningful after it.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}
