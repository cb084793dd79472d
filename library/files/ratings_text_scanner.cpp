/*
 * Scans a ratings text in one forward pass without building a tree, reporting artists, albums and
 * songs to a sink in file order. A single cursor position is shared by the nested readers: run
 * looks for artists, readAlbum and readSong handle the levels below, and each leaves the cursor
 * where the next search must begin. Nesting is decided by whether the next opening tag comes
 * before the next slash. Values are cut out as raw bytes, and names are decoded only when needed.
 */
#include "library/files/ratings_text_scanner.h"

#include "foundation/text/formatting.h"

#include <optional>

namespace {

// What follows "&" up to ";" (at most a few characters), as one character's UTF-8 bytes.
std::optional<QByteArray> decodeReference(const QByteArray& name)
{
    if (name == "lt")
        return QByteArray("<");
    if (name == "gt")
        return QByteArray(">");
    if (name == "amp")
        return QByteArray("&");
    if (name == "quot")
        return QByteArray("\"");
    if (name == "apos")
        return QByteArray("'");
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    // The prefix decides the base: "#233" and "#xE9" both give code 233, returned as the two bytes
    // C3 A9.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const QByteArray digits = name.mid(hex ? 2 : 1);
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    // toUInt accepts a leading sign, which a character reference may not have, so signs are ruled
    // out separately.
    const bool plainDigits = !digits.isEmpty() && !digits.startsWith('+') && !digits.startsWith('-');
    // Zero, values above the Unicode range and surrogate halves are not characters; the caller
    // then keeps the reference as plain text.
    if (!ok || !plainDigits || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t character = code;
    return QString::fromUcs4(&character, 1).toUtf8();
}

// Holds the text by reference, so the caller's bytes must outlive the scan. The position only
// moves forward, which keeps the loops finite.
class Cursor {
public:
    Cursor(const QByteArray& text, TRatingsTextSink& sink) : text_(text), sink_(sink) {}

    bool run()
    {
        int artists = 0;
        for (;;) {
            const qsizetype artist = text_.indexOf("<Artist", pos_);
            if (artist < 0)
                return artists > 0;
            pos_ = artist + 7;
            const qsizetype close = text_.indexOf('>', pos_);
            const qsizetype name = text_.indexOf("Name=\"", pos_);
            // The name must lie inside this tag. Otherwise a longer tag that merely begins with
            // "<Artist" would take the name of a later element.
            if (name < 0 || (close >= 0 && name > close))
                continue;
            pos_ = name + 6;
            sink_.Artist(DecodeRatingsAttribute(readValue()));
            ++artists;
            while (startsBeforeSlash("<Album")) {
                // The text ended or broke off inside an album. The result is still true, since an
                // artist has already been reported.
                if (!readAlbum())
                    return true;
            }
            skipEnd("</Artist>");
        }
    }

private:
    // The next `tag` comes before the next "/"; the cursor is then past the tag.
    bool startsBeforeSlash(const char* tag)
    {
        const qsizetype found = text_.indexOf(tag, pos_);
        const qsizetype slash = text_.indexOf('/', pos_);
        // A slash that comes first belongs to the end of the current element, so a tag found after
        // it is not a child. The cursor then stays put for skipEnd.
        if (found < 0 || (slash >= 0 && slash < found))
            return false;
        pos_ = found + qsizetype(qstrlen(tag));
        return true;
    }

    // False when the text ended inside the element.
    bool readAlbum()
    {
        QString title;
        bool hasRating = false;
        int rating = 0;
        const bool complete = readAttributes([&](char kind, const QByteArray& value) {
            if (kind == 'e')
                title = DecodeRatingsAttribute(value);
            else if (kind == 'R') {
                hasRating = true;
                rating = PCharToInt(value.constData());
            }
            return kind == 'e' || kind == 'R';
        });
        if (!complete)
            return false;
        // Reported before the songs are read, so the sink knows the album when its songs arrive.
        sink_.Album(title, hasRating, rating);
        while (startsBeforeSlash("<Song")) {
            if (!readSong())
                return false;
        }
        skipEnd("</Album>");
        return true;
    }

    bool readSong()
    {
        QString title;
        // This start value does not reach the sink, because a song without a rating is not
        // reported.
        int rating = -10;
        int track = 0;
        bool hasRating = false;
        bool hasTrack = false;
        const bool complete = readAttributes([&](char kind, const QByteArray& value) {
            if (kind == 'e')
                title = DecodeRatingsAttribute(value);
            else if (kind == 'R') {
                hasRating = true;
                rating = PCharToInt(value.constData());
            } else if (kind == 'T') {
                hasTrack = true;
                track = PCharToInt(value.constData());
            }
            return kind == 'e' || kind == 'R' || kind == 'T';
        });
        // Comes before the test of complete, so a song cut off after its rating and its title or
        // track is still reported. A missing track is passed as 0.
        if (hasRating && (!title.isEmpty() || hasTrack))
            sink_.Song(title, rating, track);
        if (complete)
            skipEnd("</Song>");
        return complete;
    }

    // Reads name="value" pairs up to ">" or "/", handing the last letter of each name and the
    // raw value on; a pair the handler does not know ends the list. False at the end of text.
    template <typename Handler>
    bool readAttributes(Handler handle)
    {
        for (;;) {
            while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ')
                ++pos_;
            if (pos_ >= text_.size())
                return false;
            if (text_[pos_] == '>') {
                ++pos_;
                return true;
            }
            // The slash is left unread: skipEnd needs it to find "/>", and startsBeforeSlash needs
            // it to see that an empty element has no children.
            if (text_[pos_] == '/')
                return true;
            const qsizetype equals = text_.indexOf('=', pos_);
            // The quote must follow the equals sign directly, and a name must precede it. Any
            // other form returns false, which passes up through readSong and readAlbum and ends
            // the whole scan.
            if (equals < 0 || equals + 1 >= text_.size() || text_[equals + 1] != '"' || equals == pos_)
                return false;
            const char kind = text_[equals - 1];
            pos_ = equals + 2;
            const QByteArray value = readValue();
            if (!handle(kind, value))
                return true;
        }
    }

    // The bytes up to the next double quote; the cursor is then past it.
    QByteArray readValue()
    {
        qsizetype end = text_.indexOf('"', pos_);
        // Without a closing quote the value runs to the end of the text, and the cursor stops
        // there too.
        if (end < 0)
            end = text_.size();
        const QByteArray value = text_.mid(pos_, end - pos_);
        pos_ = std::min(end + 1, text_.size());
        return value;
    }

    // An element ends at "/>" or at its end tag, whichever comes first.
    void skipEnd(const char* endTag)
    {
        const qsizetype empty = text_.indexOf("/>", pos_);
        const qsizetype tag = text_.indexOf(endTag, pos_);
        if (empty < 0 && tag < 0)
            return;
        // For example, after an album's last song "</Album>" comes before the "/>" of any later
        // element, so the end tag is taken.
        if (tag < 0 || (empty >= 0 && empty < tag))
            pos_ = empty + 2;
        else
            pos_ = tag + qsizetype(qstrlen(endTag));
    }

    const QByteArray& text_;
    TRatingsTextSink& sink_;
    qsizetype pos_ = 0;
};

}  // namespace

QString DecodeRatingsAttribute(const QByteArray& raw)
{
    // Collects bytes and converts them once at the end, so a UTF-8 character of several bytes is
    // not split.
    QByteArray bytes;
    bytes.reserve(raw.size());
    qsizetype i = 0;
    while (i < raw.size()) {
        const qsizetype semicolon = raw[i] == '&' ? raw.indexOf(';', i + 1) : -1;
        // The limit allows nine characters between "&" and ";", enough for "#x10FFFF", and leaves
        // a lone "&" with a distant semicolon as text.
        if (semicolon > i && semicolon - i <= 10) {
            if (const auto decoded = decodeReference(raw.mid(i + 1, semicolon - i - 1))) {
                bytes.append(*decoded);
                // Continues behind the semicolon, so decoded text is not decoded again: "&amp;lt;"
                // becomes "&lt;", not "<".
                i = semicolon + 1;
                continue;
            }
        }
        bytes.append(raw[i]);
        ++i;
    }
    return QString::fromUtf8(bytes);
}

bool ScanRatingsText(const QByteArray& text, TRatingsTextSink& sink)
{
    return Cursor(text, sink).run();
}
