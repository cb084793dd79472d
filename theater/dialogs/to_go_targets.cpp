// The target paths of the to-go copier's jobs: from the tags through name patterns, from the
// sources' own last folder levels, or without folders.

#include "foundation/files/file_copy.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/text/text_utils.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_job.h"

#include <QRegularExpression>

namespace {

// Limits of names when "Limit length of names" is off.
constexpr int kFreeParts = 90;
constexpr int kFreeTotal = 120;

// Appends the levels of an expanded pattern part. Texts from tags are cleaned of "/" and "\"
// before they reach a part, and empty, "." and ".." levels are left out here, so a target
// never climbs out of the folder it is built under. A control character of a tag becomes a
// blank: a line feed in a name would cut the job's playlist line that names the file.
QString appendLevels(QString path, const QString& expanded)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    for (const QString& part : expanded.split(separators, Qt::SkipEmptyParts)) {
        const QString level = ControlsToBlanks(part).trimmed();
        if (!level.isEmpty() && level != QLatin1String(".") && level != QLatin1String(".."))
            path = JoinPath(path, level);
    }
    return path;
}

QString frontCoverName()
{
    TXStringListLocker lock(gCoverFileTemplates);
    return gCoverFileTemplates.Count() > 0 ? gCoverFileTemplates.Get(0) : QStringLiteral("folder");
}

}  // namespace

void TToGo::BuildTargetsByPattern(const QString& root, const TXStringList& sources, TXStringList& targets,
                                  bool cutWords, int maxTotal, int maxParts, const QString& pattern)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = pattern.split(separators, Qt::SkipEmptyParts);
    const QString cover = frontCoverName();
    QString expanded;
    for (int i = 0; i < sources.Count(); ++i) {
        const auto* item = static_cast<const TToGoCopyInfo*>(sources.GetObject(i));
        QString path = root;
        for (qsizetype j = 0; j < parts.size(); ++j) {
            const bool last = j == parts.size() - 1;
            // Folder levels take the album's artist, so that every song of an album shares
            // them; the last level takes the song's own artist and the source's extension.
            item->Tag->FormatFileName(last && item->IsExtra ? cover : parts[j], cutWords, maxParts, maxParts,
                                      !last, last, maxParts, maxTotal, item->UnknownArtist,
                                      item->VariousArtists, item->VariousSongs,
                                      last ? QString() : item->AlbumArtist, expanded);
            path = appendLevels(path, expanded);
        }
        targets.Add(path);
    }
}

void TToGo::BuildTargets(int job, int levels, const QString& root)
{
    if (job == -1) {
        for (const auto& info : jobs_)
            buildJob(*info, levels, root);
    } else if (TToGoInfo* info = Job(job)) {
        buildJob(*info, levels, root);
    }
    Modified = false;
    FolderFormat.Modified = false;
}

void TToGo::buildJob(TToGoInfo& job, int levels, const QString& root)
{
    const QString base = root.isEmpty() ? job.Folder : root;
    job.Targets.Clear();
    const TToGoFolderFormatInfo& format = FolderFormat;
    const bool limits = format.MaxLengthActive;
    const int maxParts = limits ? format.MaxStringLength : kFreeParts;
    const int maxTotal = limits ? format.MaxLengthTotal : kFreeTotal;
    const bool cut = format.CutWholeWords;

    if (job.IsPlaylist && format.UsePlaylistFolder) {
        BuildTargetsByPattern(appendLevels(base, CleanFileNameW(job.Name, maxTotal, cut)), job.Sources,
                              job.Targets, cut, maxTotal, maxParts, QStringLiteral("%A-%T-%S"));
        return;
    }
    switch (format.DirStructure) {
    case TToGoFolderFormatInfo::kFromTagsExpert:
        BuildTargetsByPattern(base, job.Sources, job.Targets, cut, maxTotal, maxParts, format.FolderFormat);
        break;
    case TToGoFolderFormatInfo::kFromOriginalPath: {
        job.Levels = levels;
        if (!limits) {
            MapFileNames(job.Sources, job.Targets, base, levels, false);
            break;
        }
        TXStringList names;
        BuildTargetsByPattern(QString(), job.Sources, names, cut, maxTotal, maxParts,
                              QStringLiteral("%T-%S"));
        MapFileNames(job.Sources, job.Targets, base, levels, false);
        // The last `levels` components are cleaned, the file name among them (it is replaced
        // below), so the first kept folder level stays as it is.
        QStringList paths = job.Targets.ToStringList();
        CleanPathsW(paths, levels, maxTotal, cut);
        job.Targets.Clear();
        for (int i = 0; i < paths.size(); ++i) {
            const QString name = names.Count() == paths.size() ? names.Get(i) : ExtractFileNameW(paths[i]);
            job.Targets.Add(JoinPath(ExtractFileDirW(paths[i]), name));
        }
        break;
    }
    case TToGoFolderFormatInfo::kNoFolders:
        job.Levels = 0;
        if (limits)
            BuildTargetsByPattern(base, job.Sources, job.Targets, cut, maxTotal, maxParts,
                                  QStringLiteral("%F"));
        else
            MapFileNames(job.Sources, job.Targets, base, 0, false);
        break;
    default: {
        QString pattern;
        if (format.FolderArtist)
            pattern += QStringLiteral("%A\\");
        if (format.FolderAlbum)
            pattern += QStringLiteral("%B\\");
        BuildTargetsByPattern(base, job.Sources, job.Targets, cut, maxTotal, maxParts,
                              pattern + QStringLiteral("%T-%S"));
        break;
    }
    }
}
