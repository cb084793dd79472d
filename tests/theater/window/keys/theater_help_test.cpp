// The theater's help as delivered: its page (resources/help/Theater.htm) lists every key of the
// delivered "Zorvane" schemes with the function it runs, so the page and the schemes stay in
// step; and the help file has the texts the window draws and shows.

#include "foundation/process/help_texts.h"
#include "platform/vcl/hot_key_manager.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "theater/window/menus/top_menu_commands.h"
#include "theater/window/upkeep/scan_status.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// A scheme line's key as the page names it: its text, or for a "##" value the key's text.
QString schemeKeyText(const QString& binding)
{
    return binding.startsWith(QStringLiteral("##")) ? vcl::HotKeyToText(binding.mid(2).toInt()) : binding;
}

TEST(TheaterHelp, EveryKeyOfTheDeliveredSchemesIsListedWithItsFunction)
{
    const QString help
        = QString::fromUtf8(zv::test::readFile(zv::test::sourcePath("resources/help/Theater.htm")));
    ASSERT_FALSE(help.isEmpty());
    for (const char* scheme : {"resources/keys/Zorvane.txt", "resources/keys/Shortcuts/Zorvane.txt"}) {
        const QString text = QString::fromUtf8(zv::test::readFile(zv::test::sourcePath(scheme)));
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 10) << scheme;
        for (const QString& line : lines) {
            const QString function = line.section(QLatin1Char('='), 0, 0).trimmed();
            const QString key = schemeKeyText(line.section(QLatin1Char('='), 1).trimmed());
            ASSERT_FALSE(key.isEmpty()) << scheme << ": " << line.toStdString();
            const QString row = QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(key, function);
            EXPECT_TRUE(help.contains(row)) << scheme << ": " << row.toStdString();
        }
    }
}

TEST(TheaterHelp, TheHelpFileHasEveryTextTheWindowDrawsOrShows)
{
    THelpInfos help;
    help.LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
    struct Text {
        int id;
        const char* what;
    };
    const Text texts[] = {
        {741, "the album pictures' tab"},
        {742, "the artist pictures' tab"},
        {743, "the lyrics switch"},
        {748, "the artist information switch"},
        {753, "the lyrics switch, on"},
        {758, "the artist information switch, on"},
        {763, "the picture's delete button"},
        {TopMenu::kHelpOnlineFirst, "the online help's message"},
        {TopMenu::kHelpOnlineSecond, "the online help's message"},
        {950, "the empty overlay"},
        {951, "the empty overlay"},
        {952, "the empty overlay"},
        {953, "the empty overlay"},
        {954, "the empty overlay"},
        {955, "the overlay's page marker"},
        {TScanStatus::kIdleHelpId, "the idle scan status line"},
    };
    for (const Text& t : texts)
        EXPECT_FALSE(help.GetHelpText(t.id).trimmed().isEmpty()) << t.id << ", " << t.what;
    EXPECT_FALSE(help.GetHelpHint(TScanStatus::kHintHelpId).isEmpty()) << "the scan status line's hint";
}

}  // namespace
