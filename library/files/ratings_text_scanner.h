#pragma once

#include <QByteArray>
#include <QString>

// The fast plain-text reader of "Ratings.xml" (no XML parser): it walks the Artist, Album and
// Song elements and hands each to a sink, in file order. An attribute value is the text from
// its opening double quote to the next double quote (a raw ">" inside it is part of the
// value); the XML escapes &lt; &gt; &amp; &quot; &apos; and character references &#N; and
// &#xN; are decoded once (so "&amp;lt;" stays "&lt;"), any other "&" text is left as it is,
// and the bytes are then read as UTF-8. Numbers are read with PCharToInt.
class TRatingsTextSink {
public:
    virtual ~TRatingsTextSink() = default;
    virtual void Artist(const QString& name) = 0;
    // An Album element: its Name (empty when it had none) and its R when it had one.
    virtual void Album(const QString& title, bool hasRating, int rating) = 0;
    // A Song element with an R and a Name or a T (others are not handed on); track 0 without T.
    virtual void Song(const QString& title, int rating, int track) = 0;
};

// True when at least one Artist element was read.
bool ScanRatingsText(const QByteArray& text, TRatingsTextSink& sink);

// The attribute-value decoding described above.
QString DecodeRatingsAttribute(const QByteArray& raw);
