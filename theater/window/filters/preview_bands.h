#pragma once

// The preview bands' groups: the albums the browser shows, in their order, cut into groups by
// what the order sorts on (the artist, the title, the genre, the folder, the year, the minutes
// played, the rating, the average song rating class, the age since added or last played), each
// group a label and a run of albums; and the shown form of a label in the room a band has. Pure
// functions of the albums given.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TAlbum;

struct TBandGroup {
    QString Label;
    int First = 0;  // index of its first album in the list
    int Count = 0;
    bool operator==(const TBandGroup&) const = default;
};

struct TBandContext {
    QStringList StartFolders;  // the folder order's labels are the path below these
    std::uint64_t Now = 0;  // FILETIME; the age orders' reference time
    double TitleSimilarity = 0.75;  // titles at least this similar stay in one group
};

// Every 100 albums of one average-rating class start a group with an empty label.
constexpr int kRatingClassRun = 100;
// Minutes-played labels start a new group only at this many seconds apart (or below 60).
constexpr int kPlaytimeGroupStep = 901;

// The groups of albums under the album order (library/model/album_orders.h); none for an empty
// list.
std::vector<TBandGroup> BuildBandGroups(const std::vector<TAlbum*>& albums, int order,
                                        const TBandContext& context);
// The index of the group that holds album index; -1 outside every group.
int BandGroupOf(const std::vector<TBandGroup>& groups, int albumIndex);
// A label as a band shows it: in the artist orders without a leading "The ", cut to chars
// characters (a single character upper-cased); empty when chars < 1.
QString ShownBandLabel(const QString& label, int order, int chars);
