#pragma once

// What a drag or a paste from another program holds, asked by the clipboard format names the
// theater's drop handling uses. Here the data is a QMimeData; the table below says which MIME
// types carry each format:
//   "Text"                      text/plain, unless the data holds files (a file manager's
//                               text form of the paths dragged)
//   "Bitmap", "DIB"             image data (application/x-qt-image, image/*)
//   "HDrop", "FileName"         the local files (file: addresses) of text/uri-list
//   "UniformResourceLocator"    an http or https address of text/uri-list or text/x-moz-url
//   "Netscape Bookmark"         an http or https address of _NETSCAPE_URL
//   "HTML Format"               text/html
// An address of any other scheme ("javascript:", "ftp:") is no link. Main thread; the data must
// outlive the object.

#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

namespace vcl {

class TEnumFormats {
public:
    // Null data holds nothing.
    explicit TEnumFormats(const QMimeData* DataObject);

    // Whether the data holds the format (a name of the table above).
    bool HasFormat(const QString& FormatName) const;
    bool HasText() const { return HasFormat(QStringLiteral("Text")); }
    bool HasBitmap() const { return HasFormat(QStringLiteral("Bitmap")); }
    bool HasDIB() const { return HasFormat(QStringLiteral("DIB")); }
    bool HasDroppedFiles() const { return HasFormat(QStringLiteral("HDrop")); }
    bool HasFileName() const { return HasFormat(QStringLiteral("FileName")); }
    // "UniformResourceLocator" or "Netscape Bookmark".
    bool HasUrl() const;

    // The dropped local files, in the data's order.
    QStringList DroppedFiles() const;
    QString Text() const;
    QString Html() const;
    // The first link: the "UniformResourceLocator" one when both are there; empty without.
    QString UrlText() const;
    // The picture the data carries; a null image without one.
    QImage Bitmap() const;

private:
    QStringList webAddresses(const QString& MimeType) const;

    const QMimeData* data_;
};

}  // namespace vcl
