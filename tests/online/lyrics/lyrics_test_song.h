#pragma once

#include <QString>

// The song the lyrics tests look for, and the fake sites' addresses.
namespace lyrics_test {

inline const QString kArtist = QStringLiteral("Nova Lanterns");
inline const QString kTitle = QStringLiteral("Paper Moon");

// The root address of the fake site with the given number.
inline QString root(int site)
{
    return QStringLiteral("http://lyrics%1.example").arg(site);
}

}  // namespace lyrics_test
