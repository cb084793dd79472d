#include "foundation/process/start_heap.h"

#include "tests/support/build_paths.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZV_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// The mappings of this process advised for huge pages ("hg" among their flags), by address.
QStringList advisedMappings()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QStringList advised;
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return advised;
    QString mapping;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0 && line.left(space).contains('-') && !line.startsWith("VmFlags"))
            mapping = QString::fromLatin1(line.left(space));
        else if (line.startsWith("VmFlags:") && line.contains(" hg"))
            advised.append(mapping);
    }
    return advised;
}

// In a process of glibc's allocator the heap itself is advised, and only it, and later blocks
// up to 1 MB come from the heap. Without transparent huge pages in the kernel nothing is.
TEST(StartHeap, TheHeapAloneIsAdvisedAndKeepsTheStartsBlocks)
{
    zv::test::ProgramRun probe(zv::test::programPath("zv-start-heap-probe"));
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.finished());
    ASSERT_EQ(probe.process().exitCode(), 0) << probe.errors().constData();
    const QList<QByteArray> lines = probe.output().trimmed().split('\n');
    const bool hugePages = QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    QList<QByteArray> advised;
    for (const QByteArray& line : lines)
        if (line.startsWith("advised "))
            advised.append(line.mid(8));
    EXPECT_EQ(advised, hugePages ? QList<QByteArray> {"[heap]"} : QList<QByteArray> {})
        << probe.output().constData();
    EXPECT_TRUE(lines.contains("small 1")) << probe.output().constData();
    EXPECT_TRUE(lines.contains("large 1")) << probe.output().constData();
}

// Under another allocator (this test program's, the sanitizers') the block is none of the
// heap's: nothing may be advised, least of all memory of the allocator's own.
TEST(StartHeap, AnotherAllocatorsMemoryIsLeftAlone)
{
#ifndef ZV_OWN_ALLOCATOR
    GTEST_SKIP() << "this build uses glibc's allocator: the probe's test covers it";
#endif
    const QStringList before = advisedMappings();
    ReserveStartHeap();
    EXPECT_EQ(advisedMappings(), before);
}

}  // namespace
