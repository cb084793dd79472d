/*
 * Cuts a byte buffer into lines in one forward pass; a blank line between two breaks stays in the
 * list as an empty entry.
 */
#include "library/files/store_file.h"

#include <QList>

QList<QByteArray> SplitStoreLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // CR LF is one break: "a\r\nb" gives "a" and "b", with no empty line between them.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}
