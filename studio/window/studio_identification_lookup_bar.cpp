// The lookup bar's widths: its boxes follow the lookup group's width, within the limits
// LayoutLookupBar sets, whenever the group is resized (its splitter dragged, the window resized,
// the layout options changed).

#include "studio/window/studio_identification.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"

#include <QEvent>
#include <QLayout>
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

// A splitter closer than this to its edge counts as closed when clicked.
constexpr int kClosedLookupPane = 20;

}  // namespace

void TStudioIdentification::watchLookupGroupSize()
{
    new TLookupGroupSizeWatch(grpBrainzTracks->Widget(), [this] { layoutLookupBar(); });
}

void TStudioIdentification::layoutLookupBar()
{
    if (!cbBrainzGenre || layingOutLookupBar_)
        return;
    layingOutLookupBar_ = true;
    QWidget* group = grpBrainzTracks->Widget();
    // A box's left follows the widths before it on its line: the first round sets the artist
    // and title, the second the album edit and the releases, the third the genre.
    for (int round = 0; round < 3; ++round) {
        TLookupBarMetrics m;
        m.GroupWidth = group->width();
        m.AlbumBoxInAlbumsPanel = panel_.State.ShowArtistAlbum;
        m.VariousArtistsWidth = btnBrainzVA->Widget()->sizeHint().width();
        m.AlbumEditLeft = edtBrainzAlbum->Widget()->x();
        m.AlbumsPanelLeft = cbFreeDB->Widget()->x();
        m.GenreBoxLeft = cbBrainzGenre->Widget()->x();
        const TLookupBarLayout l = LayoutLookupBar(m);
        lookupBarSetWidth(edtBrainzArtist, l.ArtistEditWidth);
        lookupBarSetWidth(edtBrainzTitle, l.TitleEditWidth);
        lookupBarSetWidth(edtBrainzAlbum, l.AlbumEditWidth);
        lookupBarSetWidth(cbFreeDB, l.AlbumBoxWidth);
        lookupBarSetWidth(cbBrainzGenre, l.GenreBoxWidth);
        group->layout()->activate();
    }
    layingOutLookupBar_ = false;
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
