#pragma once

// Text work of the lyrics search that needs no network: the clean-up every scraped text goes
// through and the address keys of the sites that build them from names. Pure; any thread.

#include <QString>

// The common clean-up of a scraped text: line breaks as CR LF (HTML breaks included), tags
// removed, ends trimmed, entities decoded. A short text that mentions "instrumental" becomes
// "[Instrumental]". False, and an empty text, when what is left is not lyrics (too short, a
// contact form, a "haven't lyrics of" page).
bool CleanLyricsText(QString& Text);

// A name as the lyrics wiki's API wants it: words capitalised, cut before the first dash,
// reserved characters removed, percent-encoded (Windows-1252) with "_" for blanks.
QString MakeSite1Key(const QString& Text);

// A name as an address part: reserved characters removed (texts over 3 characters), optionally
// read through the matching table, upper-cased, and with Utf8 percent-encoded with Separator for
// blanks; a doubled separator becomes one; trimmed.
QString MakeSite4Key(const QString& Text, const QString& Separator, bool MapChars, bool Utf8);
