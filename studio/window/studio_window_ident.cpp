// The window's side of the identification: its panel is made before the rows and answers for
// the source rules and the album lookup unless the window's services bring their own.
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"

void TfZorvane::createIdentification()
{
    identification_ = std::make_unique<TStudioIdentification>(
        *this, services_.MakeLookupRunner ? services_.MakeLookupRunner() : nullptr, services_.WebViewFactory,
        services_.BatchServices ? services_.BatchServices() : MetaBrainzBatchServices());
    if (!services_.Sources)
        services_.Sources = &identification_->Sources();
    if (!services_.Lookup)
        services_.Lookup = &identification_->Lookup();
}

void TfZorvane::RepaintLookupTracks()
{
    identification_->RepaintLookupTracks();
}
