#pragma once

// A picture of a dialog that zv-dialog shows on the test's X server ("shot NAME", remote.h):
// the dialog's own picture and the server's, checked equal.

#include "tests/support/tool_conversation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <optional>

namespace zv::test {

// The picture the server shows (the shot is written to `folder`); a failed check when it is
// missing or differs from what the dialog drew.
inline QImage CheckedShot(ToolConversation& run, const QString& folder, const QString& name)
{
    const std::optional<QString> answer
        = run.ask(QStringLiteral("shot ") + name, QStringLiteral("shot ") + name);
    EXPECT_TRUE(answer.has_value()) << name.toStdString();
    const QImage painted = QImage(QDir(folder).filePath(name + QStringLiteral("-painted.png")))
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = QImage(QDir(folder).filePath(name + QStringLiteral("-shown.png")))
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(shown.isNull()) << name.toStdString();
    EXPECT_EQ(shown, painted) << name.toStdString()
                              << ": the X server shows other pixels than the dialog drew";
    return shown;
}

}  // namespace zv::test
