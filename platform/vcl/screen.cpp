/*
 * Answers monitor questions from one replaceable source: gScreens points at the Qt-backed provider
 * until InstallScreenFacts swaps in another. Each query asks that provider for a fresh list, so
 * nothing here is cached between calls. The main monitor is taken to be entry 0, which is why the
 * screen size is read from there.
 */
#include "platform/vcl/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace vcl {
namespace {

class QtScreens final : public ScreenFacts {
public:
    std::vector<TMonitor> Monitors() const override
    {
        std::vector<TMonitor> result;
        QList<QScreen*> screens = QGuiApplication::screens();
        QScreen* primary = QGuiApplication::primaryScreen();
        // Moves the primary to the front and keeps the others in Qt's order: A, B, C with B
        // primary becomes B, A, C.
        std::stable_partition(screens.begin(), screens.end(), [primary](QScreen* s) { return s == primary; });
        for (QScreen* s : screens) {
            TMonitor m;
            m.MonitorNum = int(result.size());
            m.BoundsRect = TRect::FromQRect(s->geometry());
            m.WorkareaRect = TRect::FromQRect(s->availableGeometry());
            m.Primary = s == primary;
            result.push_back(m);
        }
        // With no screen at all, one primary of 1024 by 768 stands in, so callers still get a
        // monitor.
        if (result.empty())
            result.push_back({0, Bounds(0, 0, 1024, 768), Bounds(0, 0, 1024, 768), true});
        return result;
    }
};

QtScreens gQtScreens;
const ScreenFacts* gScreens = &gQtScreens;

// Distance from a rectangle to another along both axes (0 where they overlap in that axis).
long long gap(const TRect& a, const TRect& b)
{
    const long long dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
    const long long dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
    // The square is enough for comparing distances: 20 across and 0 down gives 400.
    return dx * dx + dy * dy;
}

}  // namespace

void InstallScreenFacts(const ScreenFacts* facts)
{
    // The pointer is borrowed, so the provider must live until another one, or null, is installed.
    gScreens = facts ? facts : &gQtScreens;
}

int MonitorCount()
{
    return int(gScreens->Monitors().size());
}

TMonitor Monitors(int index)
{
    const std::vector<TMonitor> all = gScreens->Monitors();
    if (all.empty())
        return {};
    return index >= 0 && index < int(all.size()) ? all[size_t(index)] : all.front();
}

int ScreenWidth()
{
    return Monitors(0).Width();
}

int ScreenHeight()
{
    return Monitors(0).Height();
}

TMonitor MonitorNearestRect(const TRect& rect)
{
    const std::vector<TMonitor> all = gScreens->Monitors();
    if (all.empty())
        return {};
    const TMonitor* best = &all.front();
    // Starting at -1 lets the first monitor win even with no overlap.
    long long bestArea = -1;
    long long bestGap = LLONG_MAX;
    for (const TMonitor& m : all) {
        const QRect overlap = rect.ToQRect().intersected(m.BoundsRect.ToQRect());
        const long long area
            = overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
        const long long distance = gap(rect, m.BoundsRect);
        // The gap decides only while nothing overlaps; on equal areas above 0 the earlier monitor
        // stays.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestGap)) {
            best = &m;
            bestArea = area;
            bestGap = distance;
        }
    }
    return *best;
}

FakeScreens::FakeScreens(const std::vector<TRect>& monitors)
{
    for (const TRect& r : monitors)
        monitors_.push_back({int(monitors_.size()), r, r, monitors_.empty()});
    InstallScreenFacts(this);
}

FakeScreens::~FakeScreens()
{
    InstallScreenFacts(nullptr);
}

}  // namespace vcl
