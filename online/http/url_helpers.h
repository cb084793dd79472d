#pragma once

// Taking addresses apart, percent-encoding text for them, the lines of text replies, and Internet
// shortcut files.
// Pure functions (CreateUrlShortcut writes a file); any thread.

#include <QString>
#include <QStringList>

// Percent-encodes the text byte by byte: its UTF-8 bytes with Utf8, else its Windows-1252 bytes
// (a character that has none becomes "?"). Letters, digits and * + - . / @ _ stay; a blank
// becomes BlankText ("+" or "%20"); bytes below 0x20 are dropped; every other byte becomes "%"
// and two upper-case hexadecimal digits. Every text taken from tags goes into an address
// through here.
QString UrlEncode(const QString& Text, const QString& BlankText, bool Utf8);

// The last segment of a path or address without its extension; empty when that segment is the
// host ("http://host").
QString ExtractUrlBaseName(const QString& Path);

// The host: from after the first "//" up to the next "/", "\" or the end; empty when there is no
// "//" or nothing follows it ("x//y" gives "y"). WithScheme gives everything from the start up
// to and including the character that ends the host.
QString ExtractUrlHost(const QString& URL, bool WithScheme);

// The lines of a service's text reply (UTF-8), without their line ends (LF or CR LF) and without
// trailing empty lines.
QStringList ReplyLines(const QByteArray& Reply);

// Writes an Internet shortcut: FileName made unique, with the extension ".url", holding
// BASEURL = URL in section DEFAULT and URL = URL in section InternetShortcut (line breaks in the
// URL are dropped, so it stays one value). True when the file exists afterwards.
bool CreateUrlShortcut(const QString& FileName, const QString& URL);

// The address of an Internet shortcut: URL of section InternetShortcut (names compared ignoring
// case); empty when the file cannot be read or holds none. What the address names is the
// caller's to check.
QString ReadUrlShortcut(const QString& FileName);
