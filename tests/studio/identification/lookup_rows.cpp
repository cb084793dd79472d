/*
 * Builds each row from one record, writing its values both to a tag and to the column texts, so
 * code reading either finds the same data.
 */
#include "tests/studio/identification/lookup_rows.h"

TFileRow& TLookupRows::Add(const TLookupRowData& data)
{
    auto row = std::make_unique<TFileRow>();
    row->Id = rows_.size() + 1;
    row->FullPath = QStringLiteral("/music/%1.mp3").arg(rows_.size() + 1);
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetFilePath(row->FullPath);
    tag->SetTitle(data.Title);
    tag->SetArtist(data.Artist);
    tag->SetAlbum(data.Album);
    // An empty or non-numeric text gives 0 here, while the column keeps it as written.
    tag->SetTrackNumber(data.Track.toInt());
    tag->Duration = static_cast<uint32_t>(data.Duration);
    tag->Valid = true;
    row->Tag = std::move(tag);
    row->Texts[kColTitle] = data.Title;
    row->Texts[kColArtist] = data.Artist;
    row->Texts[kColAlbum] = data.Album;
    row->Texts[kColTrack] = data.Track;
    rows_.push_back(std::move(row));
    // Rows are held by pointer, so this reference survives later Add calls.
    return *rows_.back();
}

void TLookupRows::AddNumbered(int count, const QString& artist, const QString& album)
{
    for (int i = 1; i <= count; ++i)
        Add({QStringLiteral("Song %1").arg(i), 200, artist, album, QString::number(i)});
}
