/*
 * Filters a recorder's log by operation and holds the process-wide recorder pointer.
 */
#include "platform/vcl/canvas_recorder.h"

namespace vcl {
namespace {
TCanvasRecorder* gGlobalRecorder = nullptr;
}  // namespace

QStringList TCanvasRecorder::LinesOf(const QString& operation) const
{
    QStringList result;
    // The bracket ends the name, so asking for "Text" does not also return "TextOut(" lines.
    const QString prefix = operation + QLatin1Char('(');
    for (const QString& line : lines_)
        if (line.startsWith(prefix))
            result.append(line);
    return result;
}

void SetGlobalCanvasRecorder(TCanvasRecorder* recorder)
{
    gGlobalRecorder = recorder;
}

TCanvasRecorder* GlobalCanvasRecorder()
{
    return gGlobalRecorder;
}

}  // namespace vcl
