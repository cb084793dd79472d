/*
 * Turns the constants and the program table that the build generates into paths for the tests.
 */
#include "tests/support/build_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv::test {

QString sourcePath(const char* relative)
{
    return QString::fromUtf8(build_tree::kSourceFolder) + QLatin1Char('/') + QString::fromUtf8(relative);
}

QString buildPath(const char* relative)
{
    return QString::fromUtf8(build_tree::kBuildFolder) + QLatin1Char('/') + QString::fromUtf8(relative);
}

QString builtCorpusFolder()
{
    return QString::fromUtf8(build_tree::kCorpusFolder);
}

QString programPath(const char* target)
{
    // Names must match whole and in case. An unknown one ends the process here, so callers never
    // get an empty path to check for.
    for (std::size_t i = 0; i < build_tree::kProgramCount; ++i) {
        if (std::strcmp(build_tree::kPrograms[i].target, target) == 0)
            return QString::fromUtf8(build_tree::kPrograms[i].file);
    }
    std::fprintf(stderr, "the build has no program or library named \"%s\"\n", target);
    std::abort();
}

}  // namespace zv::test
