#include "programs/zorvane/program_globals.h"

#include "covers/store/full_image_manager.h"
#include "foundation/files/damaged_store.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "library/files/ratings.h"
#include "online/http/http_cache.h"

#include <QFileInfo>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// Owned here; gRatings only points at it.
std::unique_ptr<TRatings> gTheaterRatings;

void saveTheaterRatings()
{
    if (!gTheaterRatings)
        return;
    // Still in use: the theater window did not save it when it closed.
    if (gRatings == gTheaterRatings.get()) {
        LogLine(QStringLiteral("Saving Ratings"));
        try {
            gTheaterRatings->Save(gRatingsFile);
        } catch (const std::exception& e) {
            LogError(QStringLiteral("saving the ratings failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            LogError(QStringLiteral("saving the ratings failed"));
        }
    }
    gRatings = nullptr;
    gTheaterRatings.reset();
}

// A file the server cannot read leaves it without a document: every rating of the run would be
// refused and every save fail. The file is kept aside for the user and a fresh one loaded.
void replaceDamagedRatings()
{
    if (!SetDamagedStoreAside(gRatingsFile, QStringLiteral("ratings file")).isEmpty())
        gTheaterRatings->Load(gRatingsFile);
}

}  // namespace

void InitProgramGlobals()
{
    TFullImageManager::SetFolder(gImagesDir);
    CreateHttpCache();
}

void CreateHttpCache()
{
    gHttpCache = std::make_unique<TkxHTTPCache>(gHttpCacheDir);
    AddGlobalRelease([] { gHttpCache.reset(); });
}

void LoadTheaterRatings()
{
    LogLine(QStringLiteral("Creating Ratings"));
    gTheaterRatings = TRatings::Create();
    gRatings = gTheaterRatings.get();
    AddGlobalRelease(&saveTheaterRatings);
    LogLine(QStringLiteral("Loading Ratings Begin"));
    try {
        if (!gTheaterRatings)
            throw std::runtime_error("the ratings server cannot be created");
        gTheaterRatings->Load(gRatingsFile);
        if (!gTheaterRatings->IsLoaded() && QFileInfo(gRatingsFile).isFile())
            replaceDamagedRatings();
        LogLine(QStringLiteral("Loading Ratings End"));
    } catch (...) {
        LogWarning(QStringLiteral("Exception while loading ratings"));
    }
}
