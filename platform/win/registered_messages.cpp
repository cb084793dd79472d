#include "platform/win/registered_messages.h"

#include "platform/win/runtime_folder.h"
#include "platform/win/window_table.h"

#include <QFile>
#include <QHash>

#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {

namespace {

constexpr UINT kFirstNumber = 0xC000;
constexpr UINT kLastNumber = 0xFFFF;

// The table is one name per line in "messages"; a name's number is 0xC000 plus its line index.
// Lines are only ever appended, under an exclusive lock, so numbers never change.
UINT lookUpOrAppend(const QString& folder, const QString& name)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/messages"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    UINT result = 0;
    if (::flock(fd, LOCK_EX) == 0) {
        QFile file;
        if (file.open(fd, QIODevice::ReadWrite)) {
            const QList<QByteArray> lines = file.readAll().split('\n');
            UINT index = 0;
            for (const QByteArray& line : lines) {
                if (line.isEmpty())
                    continue;  // only the end of the file
                if (QString::fromUtf8(line).compare(name, Qt::CaseInsensitive) == 0) {
                    result = kFirstNumber + index;
                    break;
                }
                ++index;
            }
            if (result == 0 && kFirstNumber + index <= kLastNumber) {
                file.seek(file.size());
                if (file.write(name.toUtf8() + '\n') > 0 && file.flush())
                    result = kFirstNumber + index;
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
    // A line break would split the name into two entries of the shared table.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return 0;
    std::mutex& mutex = gNames.mutex;
    QHash<QString, UINT>& known = gNames.known;
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return 0;
    const QString key = folder + QLatin1Char('\n') + name.toLower();
    std::lock_guard lock(mutex);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return it.value();
    const UINT number = lookUpOrAppend(folder, name);
    if (number != 0)
        known.insert(key, number);
    return number;
}

}  // namespace win
