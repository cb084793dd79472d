// Lower tabs 0 and 2: the tagging guide and the rename options; the lower panel's buttons at the
// right end of the tab row; which page the lower panel shows.

#include "studio/window/studio_identification.h"

#include "foundation/process/environment.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QFile>
#include <QResizeEvent>
#include <QTextBrowser>

#include <utility>

namespace {

// The rename options stand this far below the top of their page.
constexpr int kRenameOptionsTop = 4;

// Fills the tagging guide from the help folder once its page first has room to show it. The
// guide asks for no height, so the first frame gives it none; laying its document out there
// would cost the start a tenth of its work for a page nobody sees yet.
class TGuideFiller final : public QObject {
public:
    TGuideFiller(QTextBrowser& guide, QString file) : QObject(&guide), guide_(guide), file_(std::move(file))
    {
        guide_.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !static_cast<QResizeEvent*>(event)->size().isEmpty()) {
            watched->removeEventFilter(this);
            // Without the file the page stays empty; the window works on.
            QFile guide(file_);
            if (guide.open(QIODevice::ReadOnly))
                guide_.setHtml(QString::fromUtf8(guide.readAll()));
            deleteLater();
        }
        return false;
    }

private:
    QTextBrowser& guide_;
    const QString file_;
};

}  // namespace

void TStudioIdentification::buildGuidePage(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    pnlTagGuide = new vcl::TPanel(owner);
    pnlTagGuide->Name = QStringLiteral("pnlTagGuide");
    pnlTagGuide->SetParent(parent);
    auto* column = new QVBoxLayout(pnlTagGuide->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    memTagGuide = new QTextBrowser(pnlTagGuide->Widget());
    memTagGuide->setObjectName(QStringLiteral("memTagGuide"));
    // The guide is a page to read; a link in it does not turn the pane into a browser.
    memTagGuide->setOpenLinks(false);
    // The guide scrolls, so it asks for no height: the lower panel can keep to its tabs
    // under the list until the user opens it.
    memTagGuide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    column->addWidget(memTagGuide);
    new TGuideFiller(*memTagGuide, gHelpDir + QStringLiteral("/TaggingGuide.htm"));
}

void TStudioIdentification::buildRenamePage(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    pnlRenameOptions = new vcl::TPanel(owner);
    pnlRenameOptions->Name = QStringLiteral("pnlRenameOptions");
    pnlRenameOptions->SetParent(parent);
    auto* page = new QVBoxLayout(pnlRenameOptions->Widget());
    page->setContentsMargins(0, kRenameOptionsTop, 0, 0);
    pnlFormatFilenames = new vcl::TPanel(owner);
    pnlFormatFilenames->Name = QStringLiteral("pnlFormatFilenames");
    pnlFormatFilenames->SetParent(pnlRenameOptions);
    auto* lines = new QVBoxLayout(pnlFormatFilenames->Widget());
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // The box is as wide as its lines ask, but never wider than its page: centred when the
    // page has room, narrower when it has not, where the elided names give up their width.
    page->addWidget(pnlFormatFilenames->Widget(), 0, Qt::AlignHCenter | Qt::AlignTop);
    page->addStretch(1);

    // The tag pane's rename line and move line come here whole, with every control on them.
    vcl::TPanel* pane = window_.pnlTagEdit;
    for (vcl::TControl* first :
         std::initializer_list<vcl::TControl*> {window_.cbRenameFiles, window_.cbMoveFiles}) {
        QBoxLayout* line = lineHolding(pane->Widget()->layout(), first->Widget());
        if (!line)
            continue;
        // Out of the pane's layout first, so the pane does not take the controls out of the
        // line when they leave it.
        if (auto* holder = qobject_cast<QLayout*>(line->parent()))
            holder->removeItem(line);
        line->setParent(nullptr);
        for (int i = pane->ControlCount() - 1; i >= 0; --i)
            if (vcl::TControl* control = pane->Controls(i); line->indexOf(control->Widget()) >= 0)
                control->SetParent(pnlFormatFilenames);
        lines->addLayout(line);
    }
}

void TStudioIdentification::buildUpButtonGroup(QBoxLayout* topRow)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    grpUpButton = new vcl::TPanel(owner);
    grpUpButton->Name = QStringLiteral("grpUpButton");
    grpUpButton->SetParent(window_.pnlLowerPanel);
    auto* group = new QHBoxLayout(grpUpButton->Widget());
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(2);
    group->setSizeConstraint(QLayout::SetFixedSize);
    // Every button the row holds beside the tabs joins the group, in its order.
    vcl::TPanel* lower = window_.pnlLowerPanel;
    for (int i = 0; i < lower->ControlCount();) {
        vcl::TControl* control = lower->Controls(i);
        if (control == grpUpButton || control == tabLower || topRow->indexOf(control->Widget()) < 0) {
            ++i;
            continue;
        }
        topRow->removeWidget(control->Widget());
        control->SetParent(grpUpButton);
        group->addWidget(control->Widget());
    }
    // The tabs take the row's width; the group keeps the right end whatever the row's width.
    topRow->addWidget(grpUpButton->Widget(), 0, Qt::AlignRight);
}

void TStudioIdentification::showLowerPages()
{
    const int tab = window_.Tab();
    const bool editing = tab == kTabEditTags;
    const int page = tabLower->ActivePageIndex();
    // The batch panel is built before it first shows (BuildBatchPage comes back here).
    if (!batch_ && editing && page == 3) {
        BuildBatchPage();
        return;
    }
    pnlTagGuide->SetVisible(editing && page == 0);
    pnlBottomEditing->SetVisible(editing && page == 1);
    pnlRenameOptions->SetVisible(tab == kTabRenameMove || (editing && page == 2));
    if (batch_)
        pnlBatchIdentification->SetVisible(editing && page == 3);
    webPane_->TabsChanged();
}
