// The lookup bar's widths: its boxes follow the lookup group's width, within the limits
// LayoutLookupBar sets, whenever the group is resized (its splitter dragged, the window resized,
// the layout options changed).

#include "studio/window/studio_identification.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"

#include <QTreeWidget>

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

class TLookupGroupSizeWatch final : public QObject {
public:
    TLookupGroupSizeWatch(QWidget* group, std::function<void()> resized)
        : QObject(group), resized_(std::move(resized))
    {
        group->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

void lookupBarSetWidth(vcl::TControl* control, int width)
{
    if (width >= 0)
        control->Widget()->setFixedWidth(width);
}

// Between the release box and the genre while the artist and album show.
constexpr int kGenreGap = 8;

// A splitter closer than this to its edge counts as closed when clicked.
constexpr int kClosedLookupPane = 20;

}  // namespace

void TStudioIdentification::watchLookupGroupSize()
{
    new TLookupGroupSizeWatch(grpBrainzTracks->Widget(), [this] { layoutLookupBar(); });
}

void TStudioIdentification::layoutLookupBar()
{
    if (!cbBrainzGenre)
        return;
    // The album edit and the release box each begin their line; the genre follows the release
    // box after the gap, so its left is known once the box's width is.
    TLookupBarMetrics m;
    m.GroupWidth = grpBrainzTracks->Widget()->width();
    m.AlbumBoxInAlbumsPanel = panel_.State.ShowArtistAlbum;
    m.VariousArtistsWidth = btnBrainzVA->Widget()->sizeHint().width();
    m.AlbumSearchButtonWidth = btnBrainzSearchAlbum->Widget()->minimumWidth();
    m.RememberButtonWidth = btnBrainzRemember->Widget()->minimumWidth();
    m.AlbumEditLeft = 0;
    m.AlbumsPanelLeft = 0;
    m.GenreBoxLeft = LayoutLookupBar(m).AlbumBoxWidth + kGenreGap;
    const TLookupBarLayout l = LayoutLookupBar(m);
    lookupBarSetWidth(edtBrainzArtist, l.ArtistEditWidth);
    lookupBarSetWidth(edtBrainzTitle, l.TitleEditWidth);
    lookupBarSetWidth(edtBrainzAlbum, l.AlbumEditWidth);
    lookupBarSetWidth(cbFreeDB, l.AlbumBoxWidth);
    lookupBarSetWidth(cbBrainzGenre, l.GenreBoxWidth);
    const int gap = std::max(0, l.GenreBoxLeft - l.AlbumBoxWidth);
    if (lookupGenreGap_->sizeHint().width() != gap) {
        lookupGenreGap_->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        grpBrainzTracks->Widget()->layout()->invalidate();
    }
}

void TStudioIdentification::followLookupBarHeight()
{
    // The bar's lines over the track list; a line whose boxes are all hidden takes no room.
    auto* column = static_cast<QBoxLayout*>(grpBrainzTracks->Widget()->layout());
    int height = 0;
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* line = column->itemAt(i);
        if (line->widget() == lvFreeDBTracks)
            break;
        if (!line->isEmpty())
            height += line->sizeHint().height() + column->spacing();
    }
    const int grown = lookupBarHeight_ > 0 ? height - lookupBarHeight_ : 0;
    lookupBarHeight_ = height;
    if (grown == 0 || !spBrainzFiles->PaneVisible(1) || !spBrainzFiles->PaneVisible(2))
        return;
    // The lookup pane keeps the tracks' height; the list gives or takes the difference.
    const bool lookupFirst = upperLookupPane() == spBrainzFiles->Pane1();
    vcl::SetSplitterPos(*spBrainzFiles, spBrainzFiles->Position() + (lookupFirst ? grown : -grown));
}

void TStudioIdentification::spBrainzFilesClick()
{
    if (spBrainzFiles->Position() >= kClosedLookupPane)
        return;
    applyLookupPanes();
    if (spBrainzFiles->PaneVisible(1) && spBrainzFiles->PaneVisible(2))
        vcl::SetSplitterPos(*spBrainzFiles, std::max(spBrainzFiles->Tag, kClosedLookupPane));
    layoutLookupBar();
}
