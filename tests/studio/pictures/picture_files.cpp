/*
 * Lets Qt write every format but "GIF" directly; a GIF goes through a temporary PNG beside the
 * target.
 */
#include "tests/studio/pictures/picture_files.h"

#include "tests/support/tool_runner.h"

#include <QFile>
#include <QFileInfo>

bool savePictureFile(const QImage& picture, const QString& path, const char* format)
{
    if (QByteArray(format) != "GIF")
        return picture.save(path, format);
    const QString png = path + QStringLiteral(".source.png");
    const bool made = picture.save(png, "PNG")
        && zv::test::runTool(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                              QStringLiteral("-y"), QStringLiteral("-i"), png, path});
    // Runs after a failed conversion too, so no PNG stays behind beside the target.
    QFile::remove(png);
    return made && QFileInfo::exists(path);
}
