/*
 * Builds a paint request from the caller's values in one constructor, turning borrowed string
 * lists into private copies. Album and Bitmap stay borrowed pointers and must remain valid for as
 * long as the request is used.
 */
#include "covers/manager/pic_info_main_change.h"

namespace {

// Null and empty both become null, so testing the pointer alone tells whether there are lines.
std::unique_ptr<QStringList> copyOf(const QStringList* lines)
{
    if (!lines || lines->isEmpty())
        return nullptr;
    return std::make_unique<QStringList>(*lines);
}

}  // namespace

TMainPicChangeInfo::TMainPicChangeInfo(bool loading, int mode, bool marked, const QRect& rect, TAlbum* album,
                                       int fadeTime, const QString& albumTitle, const QString& songArtist,
                                       const QString& text1, const QString& text2, bool hasLists,
                                       const QStringList* lines1, const QStringList* lines2,
                                       TBitmap32* bitmap, std::uint16_t flags, const QStringList* lines3,
                                       bool overlay, bool fullScreen, bool placeholder)
    : Loading(loading), Mode(mode), Marked(marked), Rect(rect), Album(album), ArtistMode(mode == 2),
      FadeTime(fadeTime), AlbumTitle(albumTitle), SongArtist(songArtist), Text1(text1), Text2(text2),
      Lines1(copyOf(lines1)), Lines2(copyOf(lines2)), Bitmap(bitmap), Flags(flags), Lines3(copyOf(lines3)),
      Overlay(overlay), FullScreen(fullScreen), Placeholder(placeholder)
{
    // Needs the finished copies: with hasLists true but both lists empty it ends false. Lines3 has
    // no say.
    HasLists = hasLists && (Lines1 || Lines2);
}
