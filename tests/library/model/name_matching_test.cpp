/*
 * Checks from a table whether two texts count as similar for a given key length and closeness
 * limit. Both the limit and the cut matter: the two volumes of one title match at length 13 and
 * differ at 30.
 */
#include "library/model/name_matching.h"

#include <gtest/gtest.h>

namespace {

TEST(NameMatching, NormalizedTextsCompareByTheirAlbumKeys)
{
    const struct {
        const char* a;
        const char* b;
        int maxLength;
        double closeness;
        bool similar;
    } cases[] = {
        {"", "", 30, 0.8, true},
        {"", "Abbey Road", 30, 0.8, false},
        {"Abbey Road", "abbey road", 30, 0.99, true},
        {"Abbey Road", "Abbey Road (Remastered)", 30, 0.99, true},
        {"Motörhead", "Motorhead", 30, 0.99, true},
        {"Abbey Road", "Let It Be", 30, 0.8, false},
        // Only the first maxLength characters of the keys count.
        {"Greatest Hits Volume One", "Greatest Hits Volume Two", 13, 0.99, true},
        {"Greatest Hits Volume One", "Greatest Hits Volume Two", 30, 0.99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        // The table holds UTF-8 bytes, so both texts are decoded as such; otherwise the accented
        // row would compare wrong letters.
        EXPECT_EQ(
            SimilarNormalizedTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.maxLength, c.closeness),
            c.similar);
    }
}

}  // namespace
