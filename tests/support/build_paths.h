#pragma once

#include <QString>

#include <cstddef>

// Where the tests find the clone's files, the build's outputs and the programs they start. The
// paths are asked at run time from one unit the build generates (build_tree_paths.cpp in the
// build folder), so the test programs' compile flags carry no path of the clone, and a clone at a
// new path recompiles that one unit, not every test program.
namespace zv::test {

// <clone>/<relative>, e.g. sourcePath("resources/skins").
QString sourcePath(const char* relative);

// <build folder>/<relative>.
QString buildPath(const char* relative);

// The shared corpus folder as the build found it beside the clone (../shared/corpus).
QString builtCorpusFolder();

// The file the build writes for the program or shared library of the tree whose target is
// <target> ("zv-play", "Quillrate2"). A name the build does not know ends the process with a
// message: it is a fault of the test, not of the code under test.
QString programPath(const char* target);

// What the generated unit defines.
namespace build_tree {
struct Program {
    const char* target;
    const char* file;
};
extern const char* const kSourceFolder;
extern const char* const kBuildFolder;
extern const char* const kCorpusFolder;
extern const Program* const kPrograms;
extern const std::size_t kProgramCount;
}  // namespace build_tree

}  // namespace zv::test
