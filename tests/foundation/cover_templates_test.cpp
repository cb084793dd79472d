/*
 * Checks how the list of cover file templates is filled, padded and split into the fixed text
 * pieces that file names are matched against. The list is global and guarded by a lock, and its
 * parsed pieces hang on the lines as objects. Setting the defaults only replaces the lines; a
 * separate parse must follow before matching works.
 */
#include "foundation/process/cover_templates.h"

#include <gtest/gtest.h>

namespace {

QStringList templates()
{
    TXStringListLocker lock(gCoverFileTemplates);
    return gCoverFileTemplates.ToStringList();
}

QStringList fragmentsOf(int index)
{
    TXStringListLocker lock(gCoverFileTemplates);
    const auto* p = static_cast<const QStringList*>(gCoverFileTemplates.GetObject(index));
    return p ? *p : QStringList {QStringLiteral("<none>")};
}

// The templates are the process's: each test leaves the parsed defaults it started with.
class CoverTemplates : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The order matters: setting the defaults drops the pieces, and parsing builds them again.
        SetDefaultCoverFileTemplates();
        ParseCoverFileTemplates();
    }
};

TEST_F(CoverTemplates, DefaultsAreParsedAtStart)
{
    ASSERT_EQ(templates().size(), 6);
    EXPECT_EQ(fragmentsOf(0), QStringList {QStringLiteral("folder")});
    EXPECT_EQ(fragmentsOf(1), QStringList {QStringLiteral("back-")});
    EXPECT_EQ(fragmentsOf(4), QStringList {QStringLiteral("frontinside-")});
    EXPECT_TRUE(MatchesFrontCoverTemplate(QStringLiteral("Folder.JPG")));
    EXPECT_FALSE(MatchesFrontCoverTemplate(QStringLiteral("cover.jpg")));
}

TEST_F(CoverTemplates, FewerThanFourLinesArePadded)
{
    // The empty second line is filled from the defaults too, not kept as a blank.
    SetCoverFileTemplates({QStringLiteral("cover"), QString()});
    EXPECT_EQ(templates(),
              (QStringList {QStringLiteral("cover"), QStringLiteral("Back-%A-%B"), QStringLiteral("CD-%A-%B"),
                            QStringLiteral("Inlet-%A-%B")}));
    EXPECT_TRUE(MatchesFrontCoverTemplate(QStringLiteral("Cover.png")));
    SetCoverFileTemplates({});
    EXPECT_EQ(templates().size(), 6);
    SetDefaultCoverFileTemplates();
    EXPECT_EQ(fragmentsOf(0), QStringList {QStringLiteral("<none>")});  // the caller parses
    EXPECT_FALSE(MatchesFrontCoverTemplate(QStringLiteral("folder.jpg")));
}

TEST_F(CoverTemplates, PiecesAreTheFixedTextsThatAreNoNumbers)
{
    SetCoverFileTemplates({QStringLiteral("%A - %B"), QStringLiteral("2005"), QStringLiteral("%A-1-%B"),
                           QStringLiteral("Scan %B front")});
    EXPECT_EQ(fragmentsOf(0), QStringList {QStringLiteral(" - ")});
    // "2005" is a number as a whole and is dropped, while "-1-" below stays because of its dashes.
    EXPECT_EQ(fragmentsOf(1), QStringList {});
    EXPECT_EQ(fragmentsOf(2), QStringList {QStringLiteral("-1-")});
    EXPECT_EQ(fragmentsOf(3), (QStringList {QStringLiteral("scan "), QStringLiteral(" front")}));
}

}  // namespace
