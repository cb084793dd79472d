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
