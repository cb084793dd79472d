// The theater window's album filters (the browser's iterator filters through their chain), its
// "Delete from disk" command and its top-menu commands.

#include "theater/window/frm_images/frm_images.h"

#include "library/model/album_list_iterator.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/adapters/top_menu_adapter.h"
#include "theater/window/filters/filters.h"
#include "theater/window/menus/delete_files.h"
#include "theater/window/menus/top_menu_commands.h"

#include <QDate>

void TFrmImages::createFilters()
{
    parts_.filters_
        = std::make_unique<TTheaterFilters>(nullptr, *parts_.filtersAdapter_, QDate::currentDate().year());
    if (settings_.AlbumSort.IgnoreArtistThe)
        parts_.filters_->SetIgnoreArtistThe(true);
    albumIterator_->Filter = &parts_.filters_->Cache;
}

void TFrmImages::DeleteFromDisk(const QStringList& files)
{
    DeleteFilesFromDisk(files, *parts_.filtersAdapter_);
}

void TFrmImages::TopMenuCommand(int Command, const vcl::TRect& ElemRect)
{
    ::TopMenuCommand(Command, ElemRect, *parts_.topMenuAdapter_);
}
