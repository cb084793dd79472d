#pragma once

#include <QString>

// Text clean-up of tag and file-name texts. Pure functions; any thread.

// Every character below 32 except CR and LF, and every character 255 (ÿ) of the run of such
// characters at the text's end (behind trailing blanks: the padding of fixed 8-bit fields),
// becomes a blank; the result is trimmed. A ÿ within the text stays.
QString CleanTagText(const QString& text);

// Trims `text` (stored back); then, when it starts with a track number of one to three
// characters (a digit first, then digits, blanks or dots) followed by "-" (with `anySeparator`
// also a blank or "."), removes the number and the separator and trims again. True when a number
// was removed: "03 - Intro" gives "Intro"; "1.Intro" gives "Intro" only with `anySeparator`.
bool RemoveLeadingTrackNumber(QString& text, bool anySeparator);
// Copies `text` and removes a leading track number with any separator.
bool StripLeadingTrackNumber(const QString& text, QString& result);
// Whether the trimmed text starts with such a number (any separator); changes nothing.
bool HasLeadingTrackNumber(const QString& text);

// True when the text holds only blanks and tabs (or nothing).
bool IsBlankText(const QString& text);
