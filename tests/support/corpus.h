#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace zv::test {

// The folder of real files from the shared corpus (its mutagen/ folder): ZV_CORPUS_DIR from the
// environment when set (a checkout elsewhere than beside shared/), else the build's.
QString corpusFolder();

// The corpus file's path, or an empty text when it is not there.
QString corpusFile(const QString& name);

// True in CI (CI set to anything but "false" or "0"), where the corpus must be there.
bool corpusRequired();

}  // namespace zv::test

// Ends the running test when `present` is false: a failure in CI, where a missing corpus would
// otherwise let its tests pass unseen; a skip elsewhere.
#define ZV_REQUIRE_CORPUS(present)                                                                           \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (zv::test::corpusRequired())                                                                  \
                GTEST_FAIL() << "the corpus is missing: " << zv::test::corpusFolder().toStdString();         \
            else                                                                                             \
                GTEST_SKIP() << "no corpus";                                                                 \
        }                                                                                                    \
    } while (false)
