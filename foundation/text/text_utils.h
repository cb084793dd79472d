#pragma once

// Everyday text work: splitting and joining, replacing, stripping and trimming, letter case,
// cleaning texts for file names, small tests on texts and lists, HTML character entities.
//
// Texts are QString. Where the string library has an 8-bit function and a UTF-16 twin
// (ReplaceAll / ReplaceAllW ...), both names exist and do the same thing. Lists of texts are
// QStringList (see foundation/README.md). Functions that change a text "in place" take it by
// reference. Everything here may be called from any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// --- Comparisons ------------------------------------------------------------------------------

// A compare function of texts: negative, zero or positive. String lists and maps take one to
// order their items.
using CompareFunc = int (*)(QStringView a, QStringView b);

// The system's string comparison for the user's locale (QCollator on the default locale);
// negative, zero or positive. LocaleCompareText ignores letter case.
int LocaleCompareText(QStringView a, QStringView b);
int LocaleCompareStr(QStringView a, QStringView b);

// The ASCII case-insensitive comparison: "A".."Z" equal "a".."z", every other character is
// compared by its code.
int CompareTextAscii(QStringView a, QStringView b);
bool SameTextAscii(QStringView a, QStringView b);

// --- Splitting and joining -------------------------------------------------------------------

// 0 for an empty text; 1 when the text is one character or lacks `c` (left = text); 2 otherwise
// (left before the first `c`, right after it).
int SplitAtChar(const QString& text, QChar c, QString& left, QString& right);

// Appends the pieces between delimiters (any character of `delimiters`) to `list`; returns how
// many were added. Empty pieces only with `keepEmpty`; an empty piece after the last delimiter
// never.
int SplitAtChars(QStringView text, QStringView delimiters, QStringList& list, bool keepEmpty = false);
int SplitAtCharsW(QStringView text, QStringView delimiters, QStringList& list);

// SplitAtChars without empty pieces: first = the first piece (the whole text when there is
// none), second = the second piece or empty; returns the number of pieces.
int SplitInTwo(const QString& text, QStringView delimiters, QString& first, QString& second);
int SplitInTwoW(const QString& text, QStringView delimiters, QString& first, QString& second);

// Clears `list`, then adds the pieces between occurrences of `separator` found ignoring case;
// empty pieces only with `keepEmpty`; a non-empty rest is added. An empty separator adds the
// whole (non-empty) text.
int SplitAtTextW(QStringView text, QStringView separator, QStringList& list, bool keepEmpty = false);

// SplitInTwo of every item; pairs whose both parts are non-empty are appended to keys and
// values. Returns the number of pairs.
int SplitPairs(const QStringList& list, QStringView delimiters, QStringList& keys, QStringList& values);

// Appends the lines of the text (CR, LF, CR LF and LF LF each end one line; a non-empty rest is
// the last line); returns their number.
int AddTextLines(QStringView text, QStringList& list);

// Each item followed by the separator (empty items only with keepEmpty); without
// trailingSeparator the last separator is removed. An empty list gives the separator alone
// with trailingSeparator, else an empty text.
QString JoinStrings(const QStringList& list, const QString& separator, bool keepEmpty = false,
                    bool trailingSeparator = false);
QString JoinStringsW(const QStringList& list, const QString& separator, bool keepEmpty = false);

// --- Replacing, stripping, trimming ---------------------------------------------------------

// Replaces the occurrences of `search` (case-sensitive) left to right, never searching an
// inserted replacement again; stops before a replacement that would leave the text shorter
// than `minLength`. True when anything was replaced.
bool ReplaceAll(QString& text, QStringView search, QStringView replacement, int minLength = 0);
bool ReplaceAllW(QString& text, QStringView search, QStringView replacement, int minLength = 0);

// Replaces every occurrence of every character of `chars` by `replacement` (empty: deletes
// them). True when anything changed. Occurrences that a replacement brings in are not
// replaced again.
bool ReplaceChars(QString& text, QStringView chars, QStringView replacement);
bool ReplaceCharsW(QString& text, QStringView chars, QStringView replacement);

// When `marker` occurs, the text from its first occurrence on becomes `newTail`; true then.
bool ReplaceTailFrom(QString& text, QStringView marker, QStringView newTail);

// With fromStart: for each character of `chars` in order, removes it from the start while the
// text begins with it; then with fromEnd the same at the end. With neither flag: removes every
// occurrence. Returns the result.
QString StripChars(QString& text, QStringView chars, bool fromStart, bool fromEnd);
QString StripCharsW(QString& text, QStringView chars, bool fromStart, bool fromEnd);

// The text without the stretches from `open` to the next `close` (neither kept; a `close`
// outside a stretch is dropped too). With open == close everything from the first one is
// dropped.
QString StripEnclosed(QStringView text, QChar open, QChar close);

// The text without the stretches from an opening marker to the next closing marker, both
// included. An opening marker counts only where at least both markers' lengths of characters
// remain from it; one without a closing marker after it stays. Unchanged when the text or a
// marker is empty.
QString StripEnclosedStr(const QString& text, QStringView open, QStringView close);

// Without the characters of code 0 to 32 at both ends / at the end.
QString TrimBlanks(QStringView text);
QString TrimBlanksRight(QStringView text);

// The end of `text` from `from` on, sharing text's block rather than taking one of its own (a
// copy where text has no block to share). Like any copy of a text, a change to either one
// leaves the other as it was.
QString SharedTail(const QString& text, qsizetype from);

// Cuts a long text before its last break character between the suffix's length + 2 and
// (length - suffix length), and appends the suffix; otherwise unchanged.
QString ShortenAtBreakChar(const QString& text, QStringView suffix, QStringView breakChars);

// The text with every control character (line feeds and tabs among them) as a blank: for a
// text that must stay on one line of a file, or name a file in such a line.
QString ControlsToBlanks(QString text);

// A text made fit for a file name: drops : | ? " * / \, strips blanks , . _ - from both ends
// and shortens it to `maxLength` (0 = no limit), with `atWordBreak` at a blank, comma, dot or
// hyphen; with both `atWordBreak` and `keepLength` it is not shortened.
QString CleanFileNameW(const QString& text, int maxLength, bool atWordBreak = false, bool keepLength = false);

// The path's last `lastComponents` components through CleanFileNameW; components are split at
// "/" and "\" and joined with "/" (empty ones dropped, a leading "/" kept).
QString CleanPathW(const QString& path, int lastComponents, int maxLength, bool atWordBreak = false,
                   bool keepLength = false);
void CleanPathsW(QStringList& paths, int lastComponents, int maxLength, bool atWordBreak = false,
                 bool keepLength = false);

// The text between double quotes, as search pages take a phrase: "text".
QString DoubleQuoted(const QString& text);

// --- Letter case and word order ---------------------------------------------------------------

// ASCII letters lowered except the first non-blank of the text and of each line and an "I"
// standing alone before a blank or at the end.
QString SentenceCase(QStringView text);

// Upper-cases the first character of the text and after each separator, lower-cases the rest.
void CapitalizeWords(QString& text, QChar separator = u' ');

// "The Beatles", "the " -> "Beatles, The" with joiner ", ": when the text begins with the
// prefix (ASCII case ignored) and is longer, TrimBlanks(rest + joiner + prefix as written).
QString MovePrefixToEnd(const QString& text, QStringView prefix, QStringView joiner);

// "Lanterns, The" -> "The Lanterns" (separator ",", joiner " ").
QString SwapAroundChar(const QString& text, QChar separator, QStringView joiner);

// The words in reverse order; each break character (tab, blank - _ , .) stays behind the word it
// ended, and a last word is joined with `joinChar`.
QString ReverseWords(QStringView text, QChar joinChar);

// --- Tests ----------------------------------------------------------------------------------

bool IsBlank(QStringView text);
bool ContainsAnyCharW(QStringView text, QStringView chars);
// True when the text is not empty and a non-empty item occurs in it (case-sensitive).
bool ContainsAnyOf(QStringView text, const QStringList& list);
// True when the text is not empty and an item equals it ignoring ASCII case.
bool ContainsText(QStringView text, const QStringList& list);
bool StringsDiffer(const QStringList& a, const QStringList& b, bool ignoreCase);
// True when the first n characters (n = prefix length, at most maxChars when >= 0; false for
// n = 0) equal by the user locale's comparison.
bool StartsWithW(QStringView text, QStringView prefix, int maxChars = -1, bool ignoreCase = false);
void TransformStrings(QStringList& list, const std::function<QString(const QString&)>& function);

// --- HTML entities ----------------------------------------------------------------------------

// Every entity of the table, in table order, replaced everywhere in the text. "&amp;" comes
// first, so "&amp;lt;" ends as "<"; "&nbsp;" becomes "|". The QByteArray form works on UTF-8
// bytes and puts in the UTF-8 bytes of each character; the QString forms put in the character.
QByteArray DecodeHtmlEntities(const QByteArray& utf8);
QString DecodeHtmlEntities(const QString& text);
QString DecodeHtmlEntitiesAnsi(const QString& text);

// Appends an entity (e.g. "&hellip;") with its character to the table. Safe against
// concurrent decoding.
void AddHtmlEntity(const QString& entity, QChar character);
