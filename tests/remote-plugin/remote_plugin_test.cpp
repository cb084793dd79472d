// The remote-control plug-in as the remote software uses it: loaded by zv-remote-host, a host in
// plain C without a Qt application, with the theater's stand-in (zv-winpeer) recording what the
// plug-in posts.

#include "platform/win/registered_messages.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using zv::test::Peer;

// zv-remote-host's lines for one command on the built plug-in; the host must end with 0.
// AddressSanitizer checks every access of the plug-in's code while it is loaded, and for leaks
// at the host's exit, when the plug-in has been unloaded: the messaging layer's state must have
// gone with it. The OpenMP runtime that Qt's libraries bring keeps 8 bytes of its own start-up
// that an unload loses, so the host keeps it loaded from its start (the link order check of the
// sanitizer would refuse a library loaded before its own).
QList<QByteArray> host(const QStringList& command)
{
    const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    const QByteArray preload = qgetenv("LD_PRELOAD");
    qputenv("ASAN_OPTIONS", asanOptions + (asanOptions.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    qputenv("LD_PRELOAD", "libgomp.so.1");
    zv::test::ProgramRun run(zv::test::programPath("zv-remote-host"),
                             QStringList {zv::test::programPath("ZorvaneATIRM")} + command);
    for (const auto& [name, value] :
         {std::pair {"ASAN_OPTIONS", asanOptions}, std::pair {"LD_PRELOAD", preload}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    EXPECT_TRUE(run.started());
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.errors().constData();
    return run.output().trimmed().split('\n');
}

// The command codes the stand-in has recorded as "Zorvane-Message", in order, once it has
// recorded `count` of them (or the wait ran out).
std::vector<int> recordedCodes(Peer& theater, std::size_t count)
{
    const QByteArray prefix
        = "msg " + QByteArray::number(win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"))) + ' ';
    std::vector<int> codes;
    for (int round = 0; round < 100; ++round) {
        codes.clear();
        for (const QByteArray& line : theater.output.split('\n')) {
            if (line.startsWith(prefix))
                codes.push_back(line.mid(prefix.size()).split(' ').value(0).toInt());
        }
        if (codes.size() >= count)
            break;
        theater.process.waitForReadyRead(100);
        theater.output += theater.process.readAllStandardOutput();
    }
    return codes;
}

TEST(RemotePlugin, ExportsExactlyTheFiveFunctions)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), zv::test::programPath("ZorvaneATIRM")});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    QSet<QByteArray> names;
    for (const QByteArray& line : nm.readAllStandardOutput().trimmed().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        names.insert(fields.last().split('@').first());
    }
    EXPECT_EQ(names,
              (QSet<QByteArray> {"AreYouInFocus", "Configure", "EnumerateProgrammableFunction", "HandleKey",
                                 "WhatKeysDoYouWant"}));
}

TEST(RemotePlugin, KeysPostTheirCommandsToTheRunningTheater)
{
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    const std::map<int, int> pressed {{25, 40}, {26, 41}, {27, 15}, {30, 25}, {31, 24}, {32, 23},
                                      {33, 22}, {35, 17}, {36, 18}, {37, 5},  {38, 6},  {39, 7},
                                      {44, 28}, {45, 29}, {46, 27}, {47, 26}, {48, 21}};
    const std::map<int, int> repeating {{25, 40}, {26, 41}, {35, 17}, {36, 18}};
    const struct {
        const char* what;
        const char* programmable;
        const char* state;
        std::map<int, int> taken;
    } cases[] = {
        {"released", "0", "0", {}},
        {"an unknown state", "0", "3", {}},
        {"programmable keys", "1", "1", {}},
        {"programmable keys (any number)", "-7", "1", {}},
        {"repeating", "0", "2", repeating},
        {"pressed", "0", "1", pressed},  // last: any stray post of the cases before shows up in order
    };
    std::vector<int> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QByteArray> lines
            = host({QStringLiteral("keys"), QString::fromUtf8(c.programmable), QString::fromUtf8(c.state),
                    QStringLiteral("0"), QStringLiteral("70")});
        ASSERT_EQ(lines.size(), 71);
        for (int key = 0; key <= 70; ++key) {
            const auto it = c.taken.find(key);
            EXPECT_EQ(lines[key], "key " + QByteArray::number(key) + (it != c.taken.end() ? " 1" : " 0"));
            if (it != c.taken.end())
                expected.push_back(it->second);
        }
    }
    EXPECT_EQ(recordedCodes(theater, expected.size()), expected);
}

TEST(RemotePlugin, ListsItsProgrammableFunctionsAndAnswers)
{
    QStringList indexes {QStringLiteral("names")};
    for (int i = 0; i <= 36; ++i)
        indexes << QString::number(i);
    indexes << QStringLiteral("65571") << QStringLiteral("65572")
            << QStringLiteral("4294967295");  // low 16 bits: 35, 36, 65535
    const QList<QByteArray> lines = host(indexes);
    ASSERT_EQ(lines.size(), 40);
    QSet<QByteArray> names;
    for (int i = 0; i <= 35; ++i) {
        EXPECT_FALSE(lines[i].endsWith("(null)")) << lines[i].constData();
        names.insert(lines[i].mid(lines[i].indexOf(' ', 5) + 1));
    }
    EXPECT_EQ(names.size(), 36);
    EXPECT_EQ(lines[0], "name 0 Toggles|Title autoscrolling");
    EXPECT_EQ(lines[10], "name 10 Equalizer Settings|Loads a preset from an equalizer file");
    EXPECT_EQ(lines[18], "name 18 Equalizer Settings|Opens delete auto load preset dialog");
    EXPECT_EQ(lines[19], "name 19 Sets time display mode to elapsed");
    EXPECT_EQ(lines[35], "name 35 Configures current visualization");
    EXPECT_EQ(lines[36], "name 36 (null)");
    EXPECT_EQ(lines[37], "name 65571 Configures current visualization");
    EXPECT_EQ(lines[38], "name 65572 (null)");
    EXPECT_EQ(lines[39], "name 4294967295 (null)");

    // Without a Qt application in the host the about box cannot show: the answer of its button.
    EXPECT_EQ(host({QStringLiteral("answers")}), (QList<QByteArray> {"mask 8401", "focus 0", "configure 1"}));
}

QByteArray focusAnswer()
{
    return host({QStringLiteral("answers")}).value(1);
}

TEST(RemotePlugin, IsInFocusWhileTheTheaterOrADialogItOwnsIsInFront)
{
    EXPECT_EQ(focusAnswer(), "focus 0") << "nothing in front";
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    EXPECT_EQ(focusAnswer(), "focus 0") << "the theater runs behind";
    Peer active;
    ASSERT_TRUE(active.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"),
                             QStringLiteral("serve"), QStringLiteral("active")));
    EXPECT_EQ(focusAnswer(), "focus 1");
    {
        Peer other;
        ASSERT_TRUE(other.start(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"),
                                QStringLiteral("serve"), QStringLiteral("active")));
        EXPECT_EQ(focusAnswer(), "focus 0") << "another program came in front";
    }
    EXPECT_EQ(focusAnswer(), "focus 1") << "the theater is in front again once the other has gone";
    Peer withDialog;
    ASSERT_TRUE(withDialog.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"),
                                 QStringLiteral("serve"), QStringLiteral("dialog")));
    EXPECT_EQ(focusAnswer(), "focus 1") << "a dialog the theater owns";
    Peer otherDialog;
    ASSERT_TRUE(otherDialog.start(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"),
                                  QStringLiteral("serve"), QStringLiteral("dialog")));
    EXPECT_EQ(focusAnswer(), "focus 0") << "a dialog of another program";
}

TEST(RemotePlugin, LoadsPostsAndUnloadsAgainLeavingNoThread)
{
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    const QList<QByteArray> lines = host({QStringLiteral("cycles"), QStringLiteral("3")});
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "cycle 0 1");
    EXPECT_EQ(lines[1], "cycle 1 1");
    EXPECT_EQ(lines[2], "cycle 2 1");
    EXPECT_EQ(lines[3], "unloaded");
    const QList<QByteArray> threads = lines[4].split(' ');
    ASSERT_EQ(threads.size(), 3);
    EXPECT_EQ(threads[1], threads[2]) << lines[4].constData();
    const QList<QByteArray> fds = lines[5].split(' ');
    ASSERT_EQ(fds.size(), 3);
    EXPECT_EQ(fds[0], "fds");
    EXPECT_EQ(fds[1], fds[2]) << "a connection to the theater stayed open: " << lines[5].constData();
    EXPECT_EQ(recordedCodes(theater, 3), (std::vector<int> {5, 5, 5}));
}

}  // namespace
