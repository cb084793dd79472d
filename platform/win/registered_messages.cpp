#include "platform/win/registered_messages.h"

#include "platform/win/runtime_folder.h"
#include "platform/win/window_table.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {

namespace {

constexpr UINT kFirstNumber = 0xC000;
constexpr UINT kLastNumber = 0xFFFF;

// The table is one name per line in "messages"; a name's number is 0xC000 plus its line index.
// Lines are only ever appended, under an exclusive lock, so numbers never change. Answers each
// name's number, in order, appending the names the table lacks with one write; 0 for a name the
// full table has no room for, and for every name when the table cannot be read or written.
std::vector<UINT> lookUpOrAppend(const QString& folder, const QStringList& names)
{
    std::vector<UINT> result(std::size_t(names.size()), 0);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/messages"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return result;
    if (::flock(fd, LOCK_EX) == 0) {
        QFile file;
        if (file.open(fd, QIODevice::ReadWrite)) {
            QHash<QString, UINT> numbers;  // lower-case name; the first line of a name counts
            UINT next = kFirstNumber;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.isEmpty())
                    continue;  // only the end of the file
                if (const QString key = QString::fromUtf8(line).toLower(); !numbers.contains(key))
                    numbers.insert(key, next);
                ++next;
            }
            QByteArray appended;
            std::vector<std::size_t> added;
            for (std::size_t i = 0; i < result.size(); ++i) {
                const QString& name = names[qsizetype(i)];
                const QString key = name.toLower();
                if (const auto it = numbers.constFind(key); it != numbers.constEnd()) {
                    result[i] = it.value();
                } else if (next <= kLastNumber) {
                    numbers.insert(key, next);
                    result[i] = next++;
                    appended += name.toUtf8() + '\n';
                    added.push_back(i);
                }
            }
            if (!appended.isEmpty()) {
                file.seek(file.size());
                if (file.write(appended) != appended.size() || !file.flush())
                    for (const std::size_t i : added)
                        result[i] = 0;
            }
            file.close();
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return result;
}

}  // namespace

namespace {

// Never destroyed: worker threads may still register while the process exits.
struct Names {
    std::mutex mutex;
    QHash<QString, UINT> known;  // folder and lower-case name
};
Names& gNames = *new Names;

}  // namespace

void detail::ReleaseMessageNames()
{
    delete &gNames;
}

UINT RegisterWindowMessage(const QString& name)
{
    return RegisterWindowMessages({name}).front();
}

std::vector<UINT> RegisterWindowMessages(const QStringList& names)
{
    std::vector<UINT> numbers(std::size_t(names.size()), 0);
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return numbers;
    std::lock_guard lock(gNames.mutex);
    QStringList missing;
    std::vector<std::size_t> missingAt;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const QString& name = names[qsizetype(i)];
        // A line break would split the name into two entries of the shared table.
        if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            continue;
        if (const auto it = gNames.known.constFind(folder + QLatin1Char('\n') + name.toLower());
            it != gNames.known.constEnd()) {
            numbers[i] = it.value();
        } else {
            missing.append(name);
            missingAt.push_back(i);
        }
    }
    if (missing.isEmpty())
        return numbers;
    const std::vector<UINT> found = lookUpOrAppend(folder, missing);
    for (std::size_t j = 0; j < found.size(); ++j) {
        numbers[missingAt[j]] = found[j];
        if (found[j] != 0)
            gNames.known.insert(folder + QLatin1Char('\n') + missing[qsizetype(j)].toLower(), found[j]);
    }
    return numbers;
}

}  // namespace win
