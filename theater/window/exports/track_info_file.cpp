/*
 * Formats the track details as text and saves them: every field passes through one helper that
 * cleans the value and ends the line, and the joined bytes go to the safe save in one piece.
 */
#include "theater/window/exports/track_info_file.h"

#include "foundation/files/safe_save.h"

namespace {

QByteArray line(const char* key, const QString& value)
{
    QString clean = value;
    for (QChar& c : clean) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return QByteArray(key) + '=' + clean.toUtf8() + '\n';
}

}  // namespace

int CDArtRating(int rating)
{
    // Maps -2 to 0, 0 to 4 and 3 to 10; a rating outside -2..3 is not clamped.
    return rating * 2 + 4;
}

QByteArray TrackInfoText(const TTrackInfo& info)
{
    return line("Artist", info.Artist) + line("Album", info.Album) + line("Genre", info.Genre)
        + line("Rating", QString::number(info.Rating)) + line("Year", info.Year)
        + line("CoverFile", info.CoverFile) + line("Track", info.Track)
        + line("TrackArtist", info.TrackArtist) + line("TrackNr", info.TrackNr)
        + line("TrackFile", info.TrackFile) + line("TrackRating", QString::number(info.TrackRating))
        + line("TrackLength", QString::number(info.TrackLength)) + line("NewCover", info.NewCover);
}

bool WriteTrackInfo(const QString& path, const TTrackInfo& info)
{
    return SaveFileSafely(path, TrackInfoText(info), 0);
}
