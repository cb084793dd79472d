#pragma once

#include "tests/support/ci_gate.h"

#include <QString>

namespace zv::test {

// The folder of real files from the shared corpus (its mutagen/ folder): ZV_CORPUS_DIR from the
// environment when set (a checkout elsewhere than beside shared/), else the build's.
QString corpusFolder();

// The corpus file's path, or an empty text when it is not there.
QString corpusFile(const QString& name);

}  // namespace zv::test

// Ends the running test when `present` is false: a failure in CI, a skip elsewhere.
#define ZV_REQUIRE_CORPUS(present)                                                                           \
    ZV_REQUIRE_TOOL(present, "the corpus is missing: " + zv::test::corpusFolder().toStdString())
