/*
 * Checks how playback state becomes a record of fixed size and how that record travels.
 * FillNowPlaying's result is compared byte for byte with a TFixture, and TakeNowPlaying is given
 * acceptable and unacceptable messages. The client tests then send a host's state through
 * TNowPlaying to windows that store each record they receive. Offsets and sizes are literals here,
 * so a changed layout fails these tests until the numbers are changed as well.
 */
#include "theater/window/playback/now_playing.h"

#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

// The now-playing snapshot: its bytes against fixtures written from the record's layout by
// hand, the client list over real windows of this process, and the mini player's reading of
// what arrives.

namespace {

constexpr int kRecordSize = 15492;

// A snapshot written byte by byte at the layout's offsets.
class TFixture {
public:
    // All bytes start at zero, so whatever a fixture does not set is expected to be zero, and a
    // stray write by the code under test shows up as a difference.
    TFixture() : bytes_(kRecordSize, '\0') {}
    // The setters return the fixture so that calls can be chained, and a later write replaces an
    // earlier one. The tray case relies on this when it sets byte 32 back to 0 over the base
    // fixture.
    TFixture& Byte(int offset, int value)
    {
        bytes_[offset] = static_cast<char>(value);
        return *this;
    }
    TFixture& Int(int offset, std::int32_t value)
    {
        // Bytes go out lowest first. The value -2 becomes 0xFFFFFFFE and is stored as FE FF FF FF;
        // 245 is stored as F5 00 00 00. Going through an unsigned type keeps the shifts well
        // defined for negative values.
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Copies no terminator; the zero fill supplies it. The caller must keep offset plus length
    // within the record.
    TFixture& Text(int offset, const QByteArray& utf8)
    {
        std::memcpy(bytes_.data() + offset, utf8.constData(), std::size_t(utf8.size()));
        return *this;
    }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The explicit size keeps the zero bytes inside the record, and the copy does not change when the
// record is filled again.
QByteArray bytesOf(const TCommandRecord& record)
{
    return QByteArray(record.data(), kRecordSize);
}

// The offsets where two byte arrays differ, for a readable failure.
std::string differences(const QByteArray& a, const QByteArray& b)
{
    std::string out;
    int shown = 0;
    // Stops after twelve differences to keep the message short. If byte 24 is 254 in a and 0 in b,
    // the entry reads " @24:254/0"; the unsigned casts prevent negative numbers. Both arrays must
    // hold a whole record.
    for (int i = 0; i < kRecordSize && shown < 12; ++i)
        if (a[i] != b[i]) {
            out += " @" + std::to_string(i) + ":" + std::to_string(static_cast<unsigned char>(a[i])) + "/"
                + std::to_string(static_cast<unsigned char>(b[i]));
            ++shown;
        }
    return out;
}

TNowPlayingSong aSong()
{
    TNowPlayingSong song;
    // The id is static so that its address outlives the call and is the same each time. Two songs
    // from here therefore count as the same song unless a test replaces Id.
    static const int id = 0;
    song.Id = &id;
    song.Title = QStringLiteral("Jóga");
    song.Artist = QStringLiteral("Björk");
    song.Album = QStringLiteral("Homogenic");
    song.AlbumKey = QStringLiteral("4021");
    song.ArtistKey = QStringLiteral("BJORK");
    song.TrackNumber = 3;
    song.Rating = 1;
    return song;
}

// The counterpart of baseFixture: the two describe the same state, once as fields and once as
// bytes, and must be changed together.
TNowPlayingState baseState()
{
    TNowPlayingState s;
    s.Volume = 50;
    s.InFront = true;
    s.InfoColors = DefaultColorElements()[clrArtistAlbumInfo];
    return s;
}

// The fields every fixture below shares: volume 50, in front, normal window, the default
// colours of the artist/album-information element.
TFixture baseFixture()
{
    TFixture f;
    f.Int(28, 50).Byte(32, 1).Int(36, 1).Int(3184, 0x7D5D3A).Int(3188, 0xD5D2CA);
    return f;
}

}  // namespace

// Offset 24 holds 1 with a song in play and -2 otherwise, and the texts follow the same condition:
// a Latest song alone does not fill them. Each row starts from the shared base and changes the
// state and the expected bytes side by side.
TEST(NowPlayingSnapshot, FillsTheBytesOfEachStateAsTheLayoutSays)
{
    struct Case {
        const char* name;
        std::function<void(TNowPlayingState&)> state;
        std::function<void(TFixture&)> expected;
    };
    const Case cases[] = {
        {"nothing loaded", [](TNowPlayingState&) {}, [](TFixture& f) { f.Int(24, -2); }},
        {"a song loaded but none in play: no texts", [](TNowPlayingState& s) { s.Latest = aSong(); },
         [](TFixture& f) { f.Int(24, -2); }},
        {"a paused song keeps its texts, length and position",
         [](TNowPlayingState& s) {
             s.Latest = aSong();
             s.SongInPlay = true;
             s.LengthSeconds = 245;
             s.PositionSeconds = 61;
             s.Equalizer = true;
         },
         [](TFixture& f) {
             // The accented letters are written as UTF-8 bytes, so "Jóga" takes five. A hex escape
             // runs on through any hex digits after it; these literals work because g and r are
             // not hex digits.
             f.Byte(18, 1).Int(24, 1).Text(40, "4021").Text(104, "J\xC3\xB3ga").Text(1129, "Bj\xC3\xB6rk");
             f.Text(2154, "Homogenic").Int(3180, 3).Int(3192, 245).Int(3196, 61);
         }},
        {"hidden in the tray while playing, muted, with automatic gain",
         [](TNowPlayingState& s) {
             s.Latest = aSong();
             s.SongInPlay = true;
             s.Playing = s.Silent = s.AutoGain = true;
             s.InFront = false;
             s.WindowState = kWindowHidden;
             // The position is left unset, so the fixture expects zero at 3196.
             s.LengthSeconds = 10;
         },
         [](TFixture& f) {
             f.Byte(16, 1).Byte(17, 1).Byte(19, 1).Int(24, 1).Text(40, "4021").Text(104, "J\xC3\xB3ga");
             f.Text(1129, "Bj\xC3\xB6rk").Text(2154, "Homogenic").Int(3180, 3).Int(3192, 10);
             f.Byte(32, 0).Int(36, 4);
         }},
        {"a 2,000-character title arrives as its first 1,024",
         [](TNowPlayingState& s) {
             s.Latest = aSong();
             s.Latest->Title = QString(2000, QLatin1Char('t'));
             // With these emptied, the title is the only text expected. The artist key stays
             // "BJORK" but appears in no fixture, because it is not part of the record; the track
             // number still gives the 3 at offset 3180.
             s.Latest->Artist = s.Latest->Album = s.Latest->AlbumKey = QString();
             s.SongInPlay = true;
         },
         [](TFixture& f) { f.Int(24, 1).Text(104, QByteArray(1024, 't')).Int(3180, 3); }},
        {"a character that would be cut is left out whole",
         [](TNowPlayingState& s) {
             s.Latest = aSong();
             // The 1,023 letters fill all but one of the 1,024 bytes for text, and the accented
             // letter needs two. Cutting at 1,024 would leave half a character, so the text ends
             // at 1,023.
             s.Latest->Title = QString(1023, QLatin1Char('a')) + QStringLiteral("\u00E9")
                 + QString(976, QLatin1Char('b'));
             s.Latest->Artist = s.Latest->Album = s.Latest->AlbumKey = QString();
             s.SongInPlay = true;
         },
         [](TFixture& f) { f.Int(24, 1).Text(104, QByteArray(1023, 'a')).Int(3180, 3); }},
        {"maximised and minimised", [](TNowPlayingState& s) { s.WindowState = kWindowMaximized; },
         [](TFixture& f) { f.Int(24, -2).Int(36, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNowPlayingState state = baseState();
        c.state(state);
        TCommandRecord record;
        FillNowPlaying(state, record);
        TFixture expected = baseFixture();
        c.expected(expected);
        EXPECT_TRUE(bytesOf(record) == expected.Bytes()) << differences(bytesOf(record), expected.Bytes());
    }
}

// Fills the same record twice. The 300 letters of the first title must all be gone after the
// second fill, while the code in byte 8 survives both.
TEST(NowPlayingSnapshot, ARefreshClearsWhatTheLastSongLeftAndKeepsTheVolumeWhileStartingUp)
{
    TCommandRecord record;
    record.SetByte(8, 6);  // the play-state code is the handler's
    TNowPlayingState state = baseState();
    state.Latest = aSong();
    state.Latest->Title = QString(300, QLatin1Char('x'));
    state.SongInPlay = true;
    FillNowPlaying(state, record);

    TNowPlayingState next = baseState();
    next.StartingUp = true;
    // During startup the state's volume is not taken over: the record keeps 50 from the first
    // fill, as the base fixture expects, and 99 must not appear.
    next.Volume = 99;
    // With no colours in the state the record keeps those of the previous fill, so the base
    // fixture's colours are still expected.
    next.InfoColors.reset();
    FillNowPlaying(next, record);
    // The chain returns a reference to a temporary, so expected must be a value that copies it
    // before the temporary ends.
    const TFixture expected = baseFixture().Byte(8, 6).Int(24, -2);
    EXPECT_TRUE(bytesOf(record) == expected.Bytes()) << differences(bytesOf(record), expected.Bytes());
}

TEST(NowPlayingSnapshot, TheMiniPlayerTakesOnlyAWholeRecordAndBoundsItsTexts)
{
    struct Case {
        const char* name;
        int size;
        std::uint64_t dwData;
        bool taken;
    };
    const Case cases[] = {
        {"15,000 bytes", 15000, 0, false},
        {"20,000 bytes", 20000, 0, false},
        {"one byte short", kRecordSize - 1, 0, false},
        {"another kind of data", kRecordSize, 1, false},
        {"a whole record", kRecordSize, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray sent(c.size, 'Z');  // no terminator anywhere
        win::COPYDATASTRUCT data;
        data.dwData = c.dwData;
        data.cbData = static_cast<std::uint32_t>(sent.size());
        data.lpData = sent.constData();
        TCommandRecord record;
        // A marker for refused messages: 7 must still be there afterwards, whereas a copied record
        // would have put four Z bytes in its place.
        record.SetInt32(24, 7);
        EXPECT_EQ(TakeNowPlaying(&data, record), c.taken);
        if (!c.taken) {
            EXPECT_EQ(record.Int32(24), 7);
            continue;
        }
        EXPECT_EQ(record.Text(TCommandRecord::kSongTitle), QString(1024, QLatin1Char('Z')));
        // Each sum is the last byte of a text field, where a terminator must be forced although
        // the sender gave none. The title's is 104 + 1024 = 1128, just before the artist at 1129.
        // The last one, 11394 + 4097 = 15491, is the final byte of the record.
        for (int lastByte :
             {40 + 63, 104 + 1024, 1129 + 1024, 2154 + 1024, 3200 + 4096, 7297 + 4096, 11394 + 4097})
            EXPECT_EQ(record.Byte(lastByte), 0) << lastByte;
        EXPECT_EQ(record.Byte(3179), 'Z');  // not a text
    }
    EXPECT_FALSE(TakeNowPlaying(nullptr, gNowPlaying));
}

namespace {

// Ready decides whether a refresh may run, State is what the refresh reads, and Log keeps the
// order of the notifications.
class TStateHost : public TNowPlayingHost {
public:
    bool Ready = true;
    TNowPlayingState State = baseState();
    QStringList Log;

    bool CanRefresh() const override { return Ready; }
    TNowPlayingState NowPlayingState() const override { return State; }
    void NewSongInPlay(bool artistChanged) override
    {
        Log << (artistChanged ? QStringLiteral("new artist") : QStringLiteral("new song"));
    }
    void SongInPlayRefreshed() override { Log << QStringLiteral("refreshed"); }
};

// A window of this process that keeps each snapshot it is sent.
struct TClientWindow {
    // The window procedure keeps a reference to received, so the vector must outlive the window;
    // the tests declare it first for that reason.
    explicit TClientWindow(std::vector<std::pair<win::HWND, QByteArray>>& received)
    {
        Handle = win::CreateWindow(
            QStringLiteral("ZvSnapshotClient"), QStringLiteral("client"),
            [&received](win::HWND self, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                // Creation and destruction send messages of their own, which must not be read as
                // snapshots.
                if (msg != win::WM_COPYDATA)
                    return win::LRESULT(0);
                const auto* data = reinterpret_cast<const win::COPYDATASTRUCT*>(lParam);
                EXPECT_EQ(data->dwData, 0u);
                EXPECT_EQ(data->cbData, std::uint32_t(kRecordSize));
                // The tests give TNowPlaying 777 as the theater's handle, and WM_COPYDATA carries
                // the sender's window in wParam. No window with that handle is needed.
                EXPECT_EQ(wParam, win::WPARAM(777));
                // The sender's data can be read only while the message is being handled, so the
                // bytes are copied here.
                received.emplace_back(self,
                                      QByteArray(static_cast<const char*>(data->lpData), int(data->cbData)));
                return win::LRESULT(1);
            });
    }
    ~TClientWindow() { win::DestroyWindow(Handle); }
    win::HWND Handle = 0;
};

}  // namespace

TEST(NowPlayingClients, ANewClientGetsTheCurrentRecordOnceAndEveryRefreshAfter)
{
    std::vector<std::pair<win::HWND, QByteArray>> received;
    TClientWindow first(received), second(received);
    TStateHost host;
    TCommandRecord record;
    TNowPlaying nowPlaying(host, 777, record);

    EXPECT_TRUE(nowPlaying.AddClient(first.Handle));
    // The record is there as soon as AddClient returns, with no messages pumped in between. Adding
    // the same window again returns false and sends nothing.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, QByteArray(kRecordSize, '\0'));  // joined before any refresh
    EXPECT_FALSE(nowPlaying.AddClient(first.Handle));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(nowPlaying.AddClient(second.Handle));

    received.clear();
    host.State.Latest = aSong();
    host.State.SongInPlay = true;
    // The code is set before the refresh so that it is part of what goes out; it is read back from
    // byte 8 below.
    nowPlaying.SetLastPlayStateCode(1);
    nowPlaying.UpdateNowPlaying();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, first.Handle);
    EXPECT_EQ(received[1].first, second.Handle);
    EXPECT_EQ(received[1].second, bytesOf(record));
    EXPECT_EQ(received[1].second[8], 1);
    // Six bytes are the five of the title and its terminator. The length is given explicitly
    // because the literal contains a zero byte.
    EXPECT_EQ(received[1].second.mid(104, 6), QByteArray("J\xC3\xB3ga\0", 6));

    nowPlaying.RemoveClient(first.Handle);
    received.clear();
    nowPlaying.UpdateNowPlaying();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, second.Handle);
}

TEST(NowPlayingClients, AClientWhoseWindowIsGoneLeavesTheList)
{
    std::vector<std::pair<win::HWND, QByteArray>> received;
    TStateHost host;
    // Uses the global record, which may hold bytes from an earlier test, so this test looks at the
    // receivers and not at the contents.
    TNowPlaying nowPlaying(host, 777, gNowPlaying);
    TClientWindow staying(received);
    win::HWND gone = 0;
    {
        // The inner scope destroys this window while its handle is still registered. The next
        // refresh must reach the remaining client all the same and leave only that one in the
        // list.
        TClientWindow leaving(received);
        gone = leaving.Handle;
        nowPlaying.AddClient(gone);
        nowPlaying.AddClient(staying.Handle);
    }
    received.clear();
    nowPlaying.UpdateNowPlaying();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, staying.Handle);
    EXPECT_EQ(nowPlaying.Clients(), std::vector<win::HWND> {staying.Handle});
}

TEST(NowPlayingClients, NothingIsRefreshedOrSentWhileTheTheaterCannotRefresh)
{
    std::vector<std::pair<win::HWND, QByteArray>> received;
    TClientWindow client(received);
    TStateHost host;
    TCommandRecord record;
    TNowPlaying nowPlaying(host, 777, record);
    nowPlaying.AddClient(client.Handle);
    received.clear();
    // Set after the client has joined, and the joining record is cleared, so any entry in received
    // would come from the refresh.
    host.Ready = false;
    host.State.Latest = aSong();
    host.State.SongInPlay = true;
    nowPlaying.UpdateNowPlaying();
    EXPECT_TRUE(received.empty());
    // A fill writes 1 or -2 at this offset, so 0 shows that the record was never filled.
    EXPECT_EQ(record.Int32(24), 0);
    EXPECT_TRUE(host.Log.isEmpty());
}

TEST(NowPlayingClients, ASongChangeIsReportedOnceWithWhetherTheArtistChanged)
{
    TStateHost host;
    TCommandRecord record;
    TNowPlaying nowPlaying(host, 777, record);
    // The addresses of the three elements serve as song identities; their equal values play no
    // part.
    const int ids[3] = {};
    // Puts a song in play, refreshes once and returns what was reported, leaving the log empty for
    // the next call.
    auto play = [&](int index, const char* artistKey) {
        TNowPlayingSong song = aSong();
        song.Id = &ids[index];
        song.ArtistKey = QString::fromLatin1(artistKey);
        host.State.Latest = song;
        host.State.SongInPlay = true;
        nowPlaying.UpdateNowPlaying();
        return std::exchange(host.Log, {});
    };
    nowPlaying.UpdateNowPlaying();  // nothing in play
    EXPECT_EQ(std::exchange(host.Log, {}), QStringList());
    // The first song counts as a new artist because none came before it. Repeating it reports only
    // the refresh; another id with the same artist key is a new song, and with a different key a
    // new artist.
    EXPECT_EQ(play(0, "BJORK"), (QStringList {"new artist", "refreshed"}));
    EXPECT_EQ(play(0, "BJORK"), (QStringList {"refreshed"}));
    EXPECT_EQ(play(1, "BJORK"), (QStringList {"new song", "refreshed"}));
    EXPECT_EQ(play(2, "PORTISHEAD"), (QStringList {"new artist", "refreshed"}));
}
