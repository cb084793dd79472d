/*
 * Answers questions put by clipboard format name from the MIME types of a QMimeData. HasFormat is
 * the centre: the Has... queries go through it, and it leans on DroppedFiles for files and on
 * webAddresses for links. Nothing is cached, so each call reads the data anew, and null data gives
 * false or empty results throughout.
 */
#include "platform/vcl/enum_formats.h"

#include <QMimeData>
#include <QUrl>

namespace vcl {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kNetscapeUrl = QStringLiteral("_NETSCAPE_URL");

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The host must be there too: "http:page" has the right scheme but names no host, so it is
    // refused.
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// text/x-moz-url is UTF-16 "address\ntitle"; _NETSCAPE_URL is "address\ntitle" in UTF-8.
QStringList addressLines(const QByteArray& bytes, bool Utf16)
{
    // The length is counted in 16-bit units, so an odd last byte is dropped: 7 bytes are read as 3
    // units.
    const QString text = Utf16
        ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
        : QString::fromUtf8(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only the address line is kept, and trimming also removes a carriage return before the line
    // break. Empty data yields one empty candidate, which isWebAddress refuses.
    return lines.isEmpty() ? QStringList() : QStringList {lines.first().trimmed()};
}

}  // namespace

TEnumFormats::TEnumFormats(const QMimeData* DataObject) : data_(DataObject)
{}

bool TEnumFormats::HasFormat(const QString& FormatName) const
{
    if (!data_)
        return false;
    // Text() goes through this rule as well, so a drag of files gives an empty text even when it
    // carries text/plain.
    if (FormatName == QLatin1String("Text"))
        return data_->hasFormat(QStringLiteral("text/plain")) && DroppedFiles().isEmpty();
    if (FormatName == QLatin1String("Bitmap") || FormatName == QLatin1String("DIB"))
        return data_->hasImage();
    if (FormatName == QLatin1String("HDrop") || FormatName == QLatin1String("FileName"))
        return !DroppedFiles().isEmpty();
    if (FormatName == QLatin1String("UniformResourceLocator"))
        return !webAddresses(kUriList).isEmpty() || !webAddresses(kMozUrl).isEmpty();
    if (FormatName == QLatin1String("Netscape Bookmark"))
        return !webAddresses(kNetscapeUrl).isEmpty();
    if (FormatName == QLatin1String("HTML Format"))
        return data_->hasHtml();
    // Names are compared exactly, case included; an unknown one is simply not held.
    return false;
}

bool TEnumFormats::HasUrl() const
{
    return HasFormat(QStringLiteral("UniformResourceLocator"))
        || HasFormat(QStringLiteral("Netscape Bookmark"));
}

QStringList TEnumFormats::DroppedFiles() const
{
    QStringList files;
    if (!data_ || !data_->hasUrls())
        return files;
    for (const QUrl& url : data_->urls()) {
        // Web addresses in the same list are passed over, so a mixed drag of one file and one link
        // counts as holding both formats.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

QString TEnumFormats::Text() const
{
    return HasText() ? data_->text() : QString();
}

QString TEnumFormats::Html() const
{
    return data_ ? data_->html() : QString();
}

QString TEnumFormats::UrlText() const
{
    // The order sets the preference: the two types behind "UniformResourceLocator" come before the
    // bookmark type, and within a type the first accepted address wins.
    for (const QString& type : {kUriList, kMozUrl, kNetscapeUrl}) {
        const QStringList addresses = webAddresses(type);
        if (!addresses.isEmpty())
            return addresses.first();
    }
    return {};
}

QImage TEnumFormats::Bitmap() const
{
    if (!data_ || !data_->hasImage())
        return {};
    // An image variant that cannot be converted to QImage gives a null image, the same result as
    // no picture.
    return qvariant_cast<QImage>(data_->imageData());
}

QStringList TEnumFormats::webAddresses(const QString& MimeType) const
{
    if (!data_ || !data_->hasFormat(MimeType))
        return {};
    QStringList candidates;
    // Qt parses text/uri-list itself and may give many addresses; the other two types are read
    // from raw bytes and give one at most.
    if (MimeType == kUriList) {
        for (const QUrl& url : data_->urls())
            candidates.append(url.toString());
    } else {
        candidates = addressLines(data_->data(MimeType), MimeType == kMozUrl);
    }
    QStringList addresses;
    for (const QString& candidate : candidates) {
        // Every candidate passes the same test whatever its type, so a "javascript:" or "ftp:"
        // address is dropped here and reaches neither HasFormat nor UrlText.
        if (isWebAddress(QUrl(candidate, QUrl::StrictMode)))
            addresses.append(candidate);
    }
    return addresses;
}

}  // namespace vcl
