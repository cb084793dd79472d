/*
 * Turns local paths into percent-encoded addresses and back, working on encoded name bytes rather
 * than on QString text.
 */
#include "foundation/files/file_url.h"

#include "platform/files/file_name_bytes.h"

namespace {

const QByteArray kScheme = QByteArrayLiteral("file://");
const QByteArray kLocalHost = QByteArrayLiteral("localhost");

}  // namespace

QByteArray FileUrlOfPath(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    return kScheme + EncodeFileNameBytes(path).toPercentEncoding("/");
}

QString PathOfFileUrl(const QByteArray& url)
{
    if (!url.startsWith(kScheme))
        return QString();
    QByteArray rest = url.mid(kScheme.size());
    if (rest.startsWith(kLocalHost))
        rest = rest.mid(kLocalHost.size());
    if (!rest.startsWith('/'))
        return QString();
    return DecodeFileNameBytes(QByteArray::fromPercentEncoding(rest));
}
