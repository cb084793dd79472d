#pragma once

// Cursors over zero-terminated texts, and the record-field reader TParsePChar.
//
// A cursor is a pointer to a character of a zero-terminated text: `const QChar*` into a QString
// (constData() is zero-terminated) or `const char*` into a byte buffer (QByteArray::constData()).
// Every search exists for both (explicitly instantiated for char and QChar); the W names are
// the QChar forms. A search moves the cursor (passed by reference) and returns true when it
// found its N-th occurrence (N >= 1). On success the cursor is on the occurrence, or with
// `past` just behind it. For N > 1 every occurrence but the last is stepped over.
// An end pointer is exclusive; a start pointer (backward searches) is never compared at.
// The caller keeps the text alive and unchanged while cursors point into it.
// Pure functions: any thread.

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <type_traits>

template <typename Char>
using CursorChar = std::type_identity_t<Char>;
template <typename Char>
using CursorText = std::conditional_t<std::is_same_v<Char, QChar>, QStringView, QByteArrayView>;

// Until the character or the zero character (fails there).
template <typename Char>
bool SeekChar(const Char*& p, CursorChar<Char> c, int n = 1, bool past = false);
// Until the character, `stop` or the zero character (fails at `stop` or zero); later
// occurrences as SeekChar.
template <typename Char>
bool SeekCharBefore(const Char*& p, CursorChar<Char> c, CursorChar<Char> stop, int n = 1, bool past = false);
// Until the character or `end` (fails at end); later occurrences within end.
template <typename Char>
bool SeekCharIn(const Char*& p, const Char* end, CursorChar<Char> c, int n = 1, bool past = false);
// Until the character, `end` or a zero character; later occurrences as SeekChar.
template <typename Char>
bool SeekCharInText(const Char*& p, const Char* end, CursorChar<Char> c, int n = 1, bool past = false);
// Until a position where the whole text matches, or the zero character (an empty text fails).
template <typename Char>
bool SeekStr(const Char*& p, CursorText<Char> text, int n = 1, bool past = false);
// Until a match, `stop` or the zero character; later occurrences as SeekStr.
template <typename Char>
bool SeekStrBefore(const Char*& p, CursorText<Char> text, CursorChar<Char> stop, int n = 1,
                   bool past = false);
// A match that lies wholly before `end`: the last start examined is one before
// L = end + 1 - length; the search fails with the cursor at L (a cursor already beyond L stays).
// An empty text fails at once.
template <typename Char>
bool SeekStrIn(const Char*& p, const Char* end, CursorText<Char> text, int n = 1, bool past = false);
template <typename Char>
bool SeekStrInRange(const Char*& p, const Char* end, CursorText<Char> text, int n = 1, bool past = false);
// Backwards from the cursor (compared first) towards `start` (never compared; fails there) or
// a zero character (fails). Later occurrences after moving back by the text's length. With
// `before` the cursor ends the text's length before the match (not before `start`).
template <typename Char>
bool SeekBackStr(const Char*& p, const Char* start, CursorText<Char> text, int n = 1, bool before = false);
// SeekBackStr for the nearest occurrence; the cursor ends on the match's last character, or on
// its first with `stay`.
template <typename Char>
bool SeekBackStrEnd(const Char*& p, const Char* start, CursorText<Char> text, bool stay = false);
// Over the run of `c`; true when the cursor stopped before `end`.
template <typename Char>
bool SkipRepeatedChar(const Char*& p, const Char* end, CursorChar<Char> c);
// Over the run of `c`; true only when at least one was skipped and the cursor is before `end`.
template <typename Char>
bool SkipCharRun(const Char*& p, CursorChar<Char> c, const Char* end);

inline bool SeekWChar(const QChar*& p, QChar c, int n = 1, bool past = false)
{
    return SeekChar(p, c, n, past);
}
inline bool SeekWCharBefore(const QChar*& p, QChar c, QChar stop, int n = 1, bool past = false)
{
    return SeekCharBefore(p, c, stop, n, past);
}
inline bool SeekWStr(const QChar*& p, QStringView text, int n = 1, bool past = false)
{
    return SeekStr(p, text, n, past);
}
// Until either character or the zero unit; later occurrences as SeekWCharBefore(c1, stop c2).
bool SeekWCharEither(const QChar*& p, QChar c1, QChar c2, int n = 1, bool past = false);

// --- Extraction ------------------------------------------------------------------------------

// The text from the cursor up to the N-th occurrence of the marker (exclusive); the cursor ends
// on it, or behind it with `movePast`. Empty when the marker is missing (the cursor then rests
// on the zero character) or right at the cursor (which stays).
QString ReadUpToStr(const QChar*& p, QStringView marker, int n = 1, bool movePast = false);

// The text between the first opening marker and the next closing marker when it is at most
// `maxLength` long; empty when the closing marker is empty, the markers together are not
// shorter than the text, or a marker is missing.
QString ExtractBetween(QStringView text, QStringView open, QStringView close, int maxLength);

// From the nearest opening marker at or before `position` (back to `start`) to the next closing
// marker at or after it (before `end`); without the markers when `excludeMarkers`. Empty when a
// marker is missing or the piece is empty.
QString ExtractAround(const QChar* position, const QChar* start, const QChar* end, QStringView open,
                      QStringView close, bool excludeMarkers);

// The ExtractAround piece behind every opening marker (start = the text's start, end = its last
// character); non-empty pieces are appended, at most `maxCount` (-1 = all). Returns how many.
int ExtractAllAround(const QString& text, QStringView open, QStringView close, QStringList& list,
                     bool excludeMarkers, int maxCount = -1);

// True when `text` starts less than `before` characters before `position` (searched back to
// `start`) or less than `after` characters behind it (searched up to `end`); a distance <= 0
// skips its side.
bool IsStrNear(const QChar* position, QStringView text, const QChar* start, const QChar* end, int before,
               int after);

// Appends every piece between an opening and a closing marker (forward: opening then closing;
// backward: closing, then the opening marker before it) of 1..maxLength characters; with
// `ignoreCase` the markers are found ignoring case. Texts under 10 characters and an empty
// closing marker give 0.
int CollectBetween(const QString& text, QStringView open, QStringView close, QStringList& list, bool backward,
                   int maxLength, bool ignoreCase);

// --- Record fields ----------------------------------------------------------------------------

// Reads the separator-terminated fields of one record line. The text's last character is never
// examined, so a line carries one separator more than it has fields. Does not copy the text:
// the caller keeps it alive and unchanged. One thread at a time.
class TParsePChar {
public:
    // `length` -1: up to the zero character. A length of 0 leaves the cursor null.
    TParsePChar(const QChar* text, int length, QChar separator);
    TParsePChar(const QString& text, QChar separator)
        : TParsePChar(text.constData(), static_cast<int>(text.size()), separator)
    {}

    bool HasMore() const { return cursor_ && cursor_ != last_; }
    // True for a field "1" or "true" (case-sensitive), false for any other; `def` without a field.
    bool NextBool(bool def);
    // PCharToInt of the field (an empty field gives 0); `def` without a field.
    int NextInt(int def);
    QString NextString(const QString& def = QString());
    // The next field as items each ended by `separator2`; appends them to `list` (up to the first
    // empty or unterminated item) and returns how many; 0 when there is no field.
    int NextList(QStringList& list, QChar separator2);

private:
    bool NextField(QStringView& field);

    QChar separator_;
    const QChar* cursor_ = nullptr;
    const QChar* last_ = nullptr;
};
