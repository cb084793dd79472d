#pragma once

#include <QHash>
#include <QStringView>

#include <cstddef>

// A hash of a text for lookups that compare the texts of every hit anyway, so that only its
// speed matters: any seed but zero lets Qt hash with the processor's AES steps rather than
// SipHash. The same text gives the same hash within one run only.
inline size_t FastTextHash(QStringView text)
{
    constexpr size_t kSeed = 0x9e3779b9;
    return qHash(text, kSeed);
}

// FastTextHash of the text's lower case (QString::toLower): texts equal by SameLowerText hash
// alike. A short ASCII text is folded on the stack; only others are lower-cased into a copy.
size_t FastLowerTextHash(QStringView text);
// True when the lower cases (QString::toLower) of the two texts are equal. ASCII texts are
// compared in place; a text with other characters is lower-cased into a copy.
bool SameLowerText(QStringView a, QStringView b);
