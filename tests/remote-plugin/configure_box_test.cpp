// The plug-in's about box in a host that runs a Qt application (this test program), loaded the
// way the remote software loads it.

#include "remote-plugin/exports/atirm_exports.h"
#include "tests/support/build_paths.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

#include <dlfcn.h>

namespace {

TEST(RemotePluginBox, ConfigureShowsTheAboutBoxAndAnswersOk)
{
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    void* plugin
        = dlopen(QFile::encodeName(zv::test::programPath("ZorvaneATIRM")).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    decltype(&Configure) configure = nullptr;
    void* symbol = dlsym(plugin, "Configure");
    std::memcpy(&configure, &symbol, sizeof symbol);
    ASSERT_NE(configure, nullptr);

    // Reads the box once it is up and presses its only button.
    QString text, title;
    int buttons = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        title = box->windowTitle();
        buttons = static_cast<int>(box->buttons().size());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start(20);

    EXPECT_EQ(configure(0), 1);  // IDOK
    EXPECT_EQ(text, QStringLiteral("Zorvane Plug-In Version 1.0"));
    EXPECT_EQ(title, QStringLiteral("About"));
    EXPECT_EQ(buttons, 1);
    poll.stop();
    // It stays loaded for the rest of this program: unloading is the C host's test.
}

}  // namespace
