#include "theater/window/exports/scrobsub_notifier.h"

#include "foundation/text/log.h"

namespace {

const QString kClientId = QStringLiteral("qzk");

// The submission library exists only on the system it was written for. Init fails, so the
// notifier never initialises and never makes the other calls: they have nothing to do.
class TAbsentScrobSubBinding final : public TScrobSubBinding {
public:
    bool Init(const QString&, quintptr) override { return false; }  // no library on this system
    void Start(const QString&, const QString&, const QString&, int, const QString&) override {}  // unused
    void Pause() override {}  // never called: Init failed
    void Resume() override {}  // never called: Init failed
    void Stop() override {}  // never called: Init failed
    void Term() override {}  // never called: Init failed
};

}  // namespace

std::unique_ptr<TScrobSubBinding> MakeSystemScrobSubBinding()
{
    return std::make_unique<TAbsentScrobSubBinding>();
}

TScrobSubNotifier::TScrobSubNotifier(std::unique_ptr<TScrobSubBinding> binding, quintptr user)
    : binding_(std::move(binding)), user_(user)
{}

bool TScrobSubNotifier::Initialise()
{
    if (initialised_)
        return true;
    LogLine(QStringLiteral("Initializing ScrobSub"));
    if (!binding_->Init(kClientId, user_)) {
        if (!failureLogged_)
            LogError(QStringLiteral("ScrobSub initialization failed"));
        failureLogged_ = true;
        return false;
    }
    initialised_ = true;
    failureLogged_ = false;
    LogLine(QStringLiteral("ScrobSub initialized"));
    return true;
}

void TScrobSubNotifier::Notify(bool enabled, int code, const TScrobSubSong* song, int deck)
{
    if (!enabled || !song || !song->HasTag || (deck != 0 && deck != 1))
        return;
    if (!Initialise())
        return;
    switch (code) {
    case 1: {
        bool stopped = false;
        if (lastSong_ && lastDeck_ != deck) {
            binding_->Stop();
            stopped = true;
        } else if (lastDeck_ == deck && lastSong_ && song->Id != lastSong_) {
            binding_->Stop();
            stopped = true;
        }
        if (!stopped && lastCode_ == 2 && lastSong_ == song->Id && lastDeck_ == deck) {
            binding_->Resume();
            break;
        }
        binding_->Start(song->Artist, song->Title, song->Album, song->LengthSeconds, song->Path);
        break;
    }
    case 2:
        binding_->Pause();
        break;
    case 3:
    case 4:
    case 10:
        binding_->Stop();
        break;
    default:
        return;
    }
    lastCode_ = code;
    lastSong_ = song->Id;
    lastDeck_ = deck;
}

void TScrobSubNotifier::Terminate()
{
    if (!initialised_)
        return;
    LogLine(QStringLiteral("Terminating ScrobSub"));
    binding_->Stop();
    binding_->Term();
    LogLine(QStringLiteral("ScrobSub terminated"));
    initialised_ = false;
}
