#include "platform/vcl/drag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace vcl {
namespace {

class QtDragSource final : public DragSource {
public:
    Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed,
                             const QImage& picture) override
    {
        auto* drag = new QDrag(source);
        drag->setMimeData(data);
        if (!picture.isNull()) {
            drag->setPixmap(QPixmap::fromImage(picture));
            drag->setHotSpot(kDragHotSpot);
        }
        return drag->exec(allowed);
    }
};

QtDragSource gQtDrag;
DragSource* gDrag = &gQtDrag;

}  // namespace

DragSource& Drag()
{
    return *gDrag;
}

void InstallDragSource(DragSource* source)
{
    gDrag = source ? source : &gQtDrag;
}

Qt::DropAction DragFiles(QWidget* source, const QStringList& paths, Qt::DropActions allowed,
                         const QImage& picture)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return Drag().StartDrag(source, data, allowed, picture);
}

FakeDragSource::FakeDragSource()
{
    InstallDragSource(this);
}

FakeDragSource::~FakeDragSource()
{
    InstallDragSource(nullptr);
}

Qt::DropAction FakeDragSource::StartDrag(QWidget*, QMimeData* data, Qt::DropActions allowed,
                                         const QImage& picture)
{
    const std::unique_ptr<QMimeData> owned(data);
    ++DragCount;
    Files.clear();
    for (const QUrl& url : data->urls())
        Files.append(url.toLocalFile());
    Text = data->text();
    Picture = picture;
    return allowed.testFlag(Answer) ? Answer : Qt::IgnoreAction;
}

}  // namespace vcl
