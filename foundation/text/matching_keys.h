#pragma once

#include "foundation/text/char_tables.h"

#include <QString>
#include <QStringView>

// Name normalisation and matching keys: artist names, album and song titles are reduced to
// keys before they are compared, grouped or sent to a web service. Keys are stored data
// (album keys name cache files through their CRC-32), so their exact bytes matter.
//
// Every function here may be called from any thread at the same time: the engine works in a
// buffer of its own call and the tables are constants.

// The disc suffixes that StripDiscSuffix drops as the last word, in the order they are tried.
extern const QStringView gDiscSuffixes[12];

// The parameters of TransformInPlace beyond the text and its table. Null views mean "none".
struct TransformParams {
    int MaxIn = 0;  // leading characters read (never more than 100)
    int MaxOut = 0;  // soft output limit: the output ends at the first word break after it
    const CharTable* Table = &gKeyCharsTable;
    char16_t SepCode = 0;  // table code of a separator
    char16_t BlankCode = 32;  // table code of a written word break; runs collapse to one
    bool DropConjunctions = false;  // drop " and ", " et ", " i "
    QStringView SkipPrefixes;  // ";"-separated; one is skipped at the start
    bool StripDiscSuffix = false;  // drop a last word that begins with a gDiscSuffixes text
    QStringView StopChars;  // input characters at which the output ends
    QStringView CutWord;  // the output ends before the first word beginning with it
    int MinPos = 0;  // StopChars, CutWord and the disc suffix act from here on
    QStringView AltPrefix1;
    QStringView AltPrefix2;
};

// The key engine: reads at most the first 100 characters of S through the table, drops
// prefixes, conjunctions, cut words and disc suffixes as asked, and replaces S with the result.
// Returns the new length (0 and S unchanged for an empty S or MaxIn 0).
int TransformInPlace(QString& S, const TransformParams& params);

// Key builders. An empty name gives an empty key.
QString MakeTextKey(const QString& text, bool KeepBlanks, int maxLength);
QString MakeArtistKey(const QString& name, bool KeepBlanks, int maxLength);
QString MakeAlbumKey(const QString& title, bool KeepBlanks, int maxLength, bool SkipVarious, bool DropThe,
                     bool CutAtBracket);
QString MakeSongTitleKey(const QString& title, bool KeepBlanks, int maxLength, bool CutAtBracket);
// Web query keys: words joined by the separator, accents kept, lower case.
QString MakeArtistQuery(const QString& name, int maxLength, const QString& separator,
                        const QString& articles);
// Lookup keys: accents folded, case kept.
QString MakeArtistLookup(const QString& name, int maxLength, const QString& separator,
                         const QString& articles);
QString MakeAlbumQuery(const QString& title, int maxLength, const QString& articles,
                       const QString& separator);
QString MakeAlbumLookup(const QString& title, int maxLength, const QString& articles,
                        const QString& separator);
QString MakeTitleLookup(const QString& title);

// Lower-case words of letters and digits with folded accents, single blanks between them.
QString& NormalizeWords(QString& text);
// Removes ch from both ends of text, repeatedly; returns text.
QString& TrimChar(QString& text, QChar ch);
// True when the title names one disc of several ("Best of CD2", "Summer 1999 Hits").
bool HasDiscMarker(const QString& title);
// True when the name begins with "various" or "varios" (ASCII case ignored).
bool IsVariousArtists(const QString& name);
// "unknown" for an empty name or a single blank; else the name.
QString UnknownIfBlank(const QString& name);
// The text with every character read through the table.
QString MapChars(const QString& text, const CharTable& table);
// Compares the table codes of both texts until either ends or two codes differ: the
// difference of the last compared codes (a text and its prefix compare equal). A null B with
// A present gives 1, a null A with B present gives -1.
int CompareMapped(QStringView a, QStringView b, const CharTable& table);
// The text without prefix when it begins with it (a text character matches when it equals
// the prefix character or the table maps it to it); else the whole text. prefix must not be
// empty; table may be null.
QString StripPrefixMapped(const QString& text, QStringView prefix, const CharTable* table);
