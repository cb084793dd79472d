#pragma once

#include <QString>

#include <cstdint>

// The texts every tag format carries, as its reader found them: each reader hands the facade
// one of these (`Texts()`), and the facade cleans and stores them in one place. Plain data.
struct TagTexts {
    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    QString Year;
    QString Genre;  // a genre name as written
    int Track = 0;  // 0 when none
    uint32_t GenreIndex = 255;  // a genre given by its ID3v1 number; 255 = none
};
