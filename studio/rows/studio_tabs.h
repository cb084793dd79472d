#pragma once

// The studio's main tabs, by index.
enum TStudioTab : int {
    kTabExplore = 0,
    kTabEditTags = 1,
    kTabRenameMove = 2,
    kTabAlbumArt = 3,
    kTabInternet = 4,
};
