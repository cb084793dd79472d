// The English tray language file says what the tray and the updates dialog say without it: a
// key that drifted from the built-in text, or that names no control, would change the English
// tray only when a language file is loaded.

#include "foundation/process/languages.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/tray/tray_fixture.h"
#include "tray/tray_strings.h"
#include "tray/update_manager.h"
#include "tray/updates_dialog.h"

#include <map>
#include <memory>

namespace {

// Every named component below the root (menu items through their menus) -> its caption and
// hint.
using Texts = std::map<QString, QStringList>;

void collect(const vcl::TComponent* component, Texts& texts)
{
    if (const auto* item = dynamic_cast<const vcl::TMenuItem*>(component)) {
        texts[item->Name.toLower()] = {item->Caption(), item->Hint()};
        for (int i = 0; i < item->Count(); ++i)
            collect(item->Items(i), texts);
        return;
    }
    if (const auto* menu = dynamic_cast<const vcl::TPopupMenu*>(component))
        collect(menu->Items(), texts);
    else if (const auto* control = dynamic_cast<const vcl::TControl*>(component))
        texts[control->Name.toLower()] = {control->Caption(), control->Hint()};
    for (int i = 0; i < component->ComponentCount(); ++i)
        collect(component->Components(i), texts);
}

class TrayTexts : public zv::test::TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        saved_.swap(gControlTextChanger);
    }
    void TearDown() override
    {
        gControlTextChanger.swap(saved_);
        TrayFixture::TearDown();
    }
    std::unique_ptr<TControlTextChanger> saved_;
};

TEST_F(TrayTexts, TheShippedEnglishTextsRepeatTheBuiltInOnes)
{
    Texts builtIn;
    collect(&tray(), builtIn);
    TfrmUpdates ownUpdates;
    collect(&ownUpdates, builtIn);
    const QStringList ownTray = gTrayStrings;
    // The updates dialog's texts as it shows them (line breaks made).
    const auto updateTexts = [] {
        QStringList texts;
        for (int i = 0; i < int(gUpdateStrings.size()); ++i)
            texts.append(UpdateText(i));
        return texts.join(QLatin1Char('|')).toStdString();
    };
    const std::string ownUpdate = updateTexts();

    const QString file = zv::test::sourcePath("resources/help/tray_controls.txt");
    gControlTextChanger = std::make_unique<TControlTextChanger>();
    ASSERT_TRUE(gControlTextChanger->LoadFromFile(file));
    LoadTrayStrings();
    LoadUpdateStrings();
    EXPECT_EQ(gTrayStrings.join(QLatin1Char('\n')).toStdString(),
              ownTray.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(updateTexts(), ownUpdate);

    TfrmZorvaneTray shippedTray;
    gControlTextChanger->TranslateComponent(&shippedTray, QStringLiteral("tray_"));
    TfrmUpdates shippedUpdates;
    gControlTextChanger->TranslateComponent(&shippedUpdates, QStringLiteral("upd_"));
    Texts shipped;
    collect(&shippedTray, shipped);
    collect(&shippedUpdates, shipped);

    int keys = 0;
    for (const QString& line : zv::test::readLines(file)) {
        const QString key = line.left(line.indexOf(QLatin1Char('='))).toLower();
        if (key.isEmpty() || key.startsWith(QLatin1Char('g')))
            continue;  // the arrays, compared above
        ++keys;
        QString name = key;
        for (const char* prefix : {"tray_", "upd_"})
            if (name.startsWith(QLatin1String(prefix)))
                name = name.mid(qsizetype(qstrlen(prefix)));
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(shipped.count(name), 1u) << "a key that names no control is never used";
        EXPECT_EQ(shipped[name], builtIn[name]);
    }
    EXPECT_GT(keys, 40) << "the file was read";
}

}  // namespace
