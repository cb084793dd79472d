#pragma once

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"

#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

// The kill test of the album cache, shared by its quick run (library tests) and its long run
// (label slow). The executable depends on cache-save-loop, which it starts.

inline constexpr int kKillTestAlbums = 300;

// Kills the saving helper `kills` times at random moments of its saving and checks after each
// kill that the cache loads whole: every album, all of one version.
inline void killWhileSaving(int kills)
{
    InitLibraryModel();
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/kill-%1").arg(kills);
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/MusicDB.mpc");
    QRandomGenerator random(2026);
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE(i);
        {
            zv::test::ProgramRun saver(zv::test::programPath("cache-save-loop"),
                                       {file, QString::number(kKillTestAlbums)});
            ASSERT_TRUE(saver.started());
            // The first kill comes after one whole save, so that there is an old file to keep.
            ASSERT_TRUE(saver.outputContains("saved"));
            QThread::msleep(random.bounded(1, 80));
            saver.kill();
        }
        TAlbumList loaded;
        TAlbumDiskCache cache(true);
        cache.Load(&loaded, file);
        EXPECT_EQ(cache.Count, kKillTestAlbums);
        int newTitles = 0;
        for (int a = 0; a < loaded.Count(); ++a)
            newTitles += loaded.GetAlbum(a)->Title.endsWith(QLatin1String(" new")) ? 1 : 0;
        EXPECT_TRUE(newTitles == 0 || newTitles == loaded.Count()) << newTitles << " new titles";
        loaded.ClearAndFreeAll(true);
    }
}
