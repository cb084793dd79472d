// The theater's help page as delivered (resources/help/Theater.htm): every key of the delivered
// "Zorvane" schemes is listed with the function it runs, so the page and the schemes stay in
// step.

#include "platform/vcl/hot_key_manager.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"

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

}  // namespace
