/*
 * Registers two font files with Qt and hands back the family name the first of them reports,
 * worked out once per process.
 */
#include "tests/support/test_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zv::test {

QString loadTestFont()
{
    // The result is kept for the whole process, so an empty name from a failed load stays empty
    // too.
    static const QString family = [] {
        const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        QString name;
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(folder + QString::fromLatin1(file));
            if (id < 0)
                return QString();
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    return family;
}

}  // namespace zv::test
