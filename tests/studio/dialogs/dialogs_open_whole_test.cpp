// The studio's dialogs open showing all their controls, even when given back a size read before
// the window system framed them (the frame's width and height lost from the client).

#include "studio/dialogs/config_form.h"
#include "studio/dialogs/genres_form.h"

#include "foundation/system/settings_store.h"

#include "tests/support/controls_outside_client.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace studio_dialogs_open_whole {

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<vcl::TForm>()> make;
};

}  // namespace studio_dialogs_open_whole

TEST(StudioDialogsOpenWhole, EveryVisibleControlLiesInsideTheClientArea)
{
    TkxIniFile settings(QStringLiteral("Kestrune/OpenWholeTest-")
                        + QUuid::createUuid().toString(QUuid::Id128));
    const studio_dialogs_open_whole::Dialog dialogs[] = {
        {"options", [&] { return std::make_unique<TfrmConfig>(nullptr, settings); }},
        {"my genres", [] { return std::make_unique<TfrmGenres>(nullptr); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<vcl::TForm> form = d.make();
        // An openbox frame: a pixel at each side, a title bar and a bottom handle.
        form->SetBounds(40, 30, form->Width() - 2, form->Height() - 25);
        form->Show();
        QCoreApplication::processEvents();
        EXPECT_EQ(zv::test::ControlsOutsideClient(*form).join(QLatin1Char('\n')).toStdString(), "");
        form->Hide();
    }
}
