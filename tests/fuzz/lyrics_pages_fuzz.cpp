// Feeds arbitrary text as every kind of lyrics-site page to the page parsers and the clean-up.
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The explicit size keeps zero bytes inside the text, and fromUtf8 turns invalid sequences
    // into replacement characters, so the parsers get a valid QString for any input.
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString artist = QStringLiteral("Nova Lanterns");
    const QString title = QStringLiteral("Paper Moon");
    // The clean-up takes a variable of its own, so the parsers below still read the input as it
    // was decoded.
    QString text = page;
    CleanLyricsText(text);
    MakeSite1Key(page);
    MakeSite4Key(page, QStringLiteral("_"), true, true);
    lyrics_pages::Site1Text(page);
    lyrics_pages::Site4Songs(page);
    // Both values of the flag run on the same page, so one input covers either mode.
    lyrics_pages::Site4Text(page, true);
    lyrics_pages::Site4Text(page, false);
    lyrics_pages::Site4Tidy(page, artist, title);
    lyrics_pages::Site5Artists(page);
    lyrics_pages::Site5SongAddress(page, artist, title);
    lyrics_pages::Site5Text(page);
    lyrics_pages::Site6ArtistLink(page, artist);
    ExtractSite6Lyrics(page, title);
    bool matchList = false;
    lyrics_pages::Site7ArtistAddress(page, QStringLiteral("nova lanterns"), matchList);
    lyrics_pages::Site7Artists(page, QStringLiteral("nova lanterns"));
    lyrics_pages::Site7Songs(page, QStringLiteral("/songs/n/lyrics_nova_lanterns.htm"));
    // The input now takes the second argument's place, with a one-letter page, so that argument
    // meets arbitrary text too.
    lyrics_pages::Site7Songs(QStringLiteral("x"), page);
    lyrics_pages::Site7Text(page, artist, title);
    lyrics_pages::Site8Songs(page, QStringLiteral("Nova-Lanterns"));
    lyrics_pages::Site8PrinterLink(page);
    lyrics_pages::Site8Text(page);
    lyrics_pages::Site8Key(page);
    return 0;
}
