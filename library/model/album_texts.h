#pragma once

#include <QString>
#include <QStringList>

#include <array>

class TAlbum;
class TModelItem;
class TSong;

// The texts, keys and picture-store folders the windows derive from albums (the TAlbum
// operations live in album_texts.cpp), and the artist picture folders of TArtist.

// Translatable texts, replaced by the theater from its language file.
extern std::array<QString, 6> gARatingsText;  // ratings -2..3: "Unrated", "Bad", ... "Best"
extern std::array<QString, 6> gARStarsText;  // "unrated", "1 Star", ... "5 Stars"
extern std::array<QString, 8> gADateDiffText;  // "This week" ... " years", "never"

// gARatingsText at the rating clamped to -2..3.
QString RatingText(int rating);
// "This week" up to 7 days, ... "1-2 years" up to 730, then "<n> years", "never" from 18250 on.
QString AgeText(int days);

// The picture-store folders of artists (class functions only).
class TArtist {
public:
    // MakeArtistKey with blanks kept, at most 30 characters.
    static QString MakeKey(const QString& name);
    // Empty for null; for a song of a missing, various-artists or unknown-artist album its own
    // artist's folder, else the album artist's folder.
    static QString GetImageFolder(TModelItem* item);
    static QString GetAlbumArtistFolder(const TAlbum* album);
    static QString GetSongArtistFolder(const TSong* song);
    // The artist picture file name (made unique on disk) in GetImageFolder; empty for null.
    static QString GetImageFile(TModelItem* item, const QString& extension);
    // Adds the item's image folder and the folders above member albums of its artist group that
    // are named after the artist; how many were added.
    static int CollectImageFolders(TModelItem* item, QStringList& list);
};
