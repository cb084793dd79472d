/*
 * Tests both halves of accepting a drag: reading what the dragged data holds, and turning Qt's
 * drag events into the target's handlers. The first half feeds hand-built QMimeData to
 * TEnumFormats and compares flags, file paths and the link. The second sends synthetic Qt events
 * straight to a widget, with recording handlers that note the effect they were offered before they
 * answer. A target has to be activated before it receives anything, and the tests also cover
 * either the target or its window being destroyed first.
 */
#include "platform/vcl/drop_target.h"
#include "platform/vcl/enum_formats.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What a drag from another program holds, and the drop target's events on synthetic drags.

namespace {

// Builds drag data from raw bytes per MIME type, as another program would supply it, so the
// parsing of those bytes is tested too.
std::unique_ptr<QMimeData> mime(std::initializer_list<std::pair<const char*, QByteArray>> formats)
{
    auto data = std::make_unique<QMimeData>();
    for (const auto& [type, bytes] : formats)
        data->setData(QLatin1String(type), bytes);
    return data;
}

// Copies the text as UTF-16 in the machine's byte order, two bytes per code unit, with neither a
// byte order mark nor a terminator.
QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(EnumFormats, FormatsFromTheDraggedData)
{
    // One drag and what should be read from it. Data is move-only, so the cases are pushed one by
    // one; an initializer list would have to copy them.
    struct TCase {
        const char* Name;
        std::unique_ptr<QMimeData> Data;
        bool Text, Bitmap, Files, Url;
        QStringList DroppedFiles;
        QString Link;
    };
    auto image = std::make_unique<QMimeData>();
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image->setImageData(picture);
    std::vector<TCase> cases;
    cases.push_back({"plain text", mime({{"text/plain", "some lyrics"}}), true, false, false, false, {}, {}});
    cases.push_back({"a picture", std::move(image), false, true, false, false, {}, {}});
    // One list feeds two results: file entries become paths, with %20 decoded to a space, and the
    // web address becomes the link.
    cases.push_back({"files and a page in one list",
                     mime({{"text/uri-list",
                            "file:///music/a%20b.mp3\r\nhttps://www.example.com/x\r\nfile:///c.jpg\r\n"}}),
                     false,
                     false,
                     true,
                     true,
                     {"/music/a b.mp3", "/c.jpg"},
                     "https://www.example.com/x"});
    // The hosts differ so that the result tells which format was read: text/x-moz-url wins. Only
    // the first line counts as the address; the title after the line break is left out.
    cases.push_back({"both link formats: the address list's link wins",
                     mime({{"_NETSCAPE_URL", "http://netscape.example/n\nTitle"},
                           {"text/x-moz-url", utf16("http://moz.example/m\nTitle")}}),
                     false,
                     false,
                     false,
                     true,
                     {},
                     "http://moz.example/m"});
    // The text merely repeats the path from the list, so HasText must be false, or the drop would
    // look like words as well as a file.
    cases.push_back({"a file manager's paths as text are no text",
                     mime({{"text/uri-list", "file:///m/a.mp3\r\n"}, {"text/plain", "/m/a.mp3"}}),
                     false,
                     false,
                     true,
                     false,
                     {"/m/a.mp3"},
                     {}});
    cases.push_back({"a bookmark alone",
                     mime({{"_NETSCAPE_URL", "http://netscape.example/n\nTitle"}}),
                     false,
                     false,
                     false,
                     true,
                     {},
                     "http://netscape.example/n"});
    // Three formats carry script, file and ftp addresses, and none counts as a link. The file
    // address does not become a dropped file either, since it does not come from the URI list.
    cases.push_back({"script and file addresses are no links",
                     mime({{"text/uri-list", "javascript:alert(1)\r\n"},
                           {"text/x-moz-url", utf16("file:///etc/passwd\nx")},
                           {"_NETSCAPE_URL", "ftp://host.example/x"}}),
                     false,
                     false,
                     false,
                     false,
                     {},
                     {}});
    // The three slashes leave the host empty, so the http scheme alone is not enough for a link.
    cases.push_back({"an address without host",
                     mime({{"text/uri-list", "http:///nohost\r\n"}}),
                     false,
                     false,
                     false,
                     false,
                     {},
                     {}});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The formats object is given a plain pointer; the case keeps ownership of the data for
        // the whole loop pass.
        const vcl::TEnumFormats formats(c.Data.get());
        EXPECT_EQ(formats.HasText(), c.Text);
        EXPECT_EQ(formats.HasBitmap(), c.Bitmap);
        EXPECT_EQ(formats.HasDIB(), c.Bitmap);
        EXPECT_EQ(formats.HasDroppedFiles(), c.Files);
        EXPECT_EQ(formats.HasFileName(), c.Files);
        EXPECT_EQ(formats.HasUrl(), c.Url);
        EXPECT_EQ(formats.DroppedFiles(), c.DroppedFiles);
        EXPECT_EQ(formats.UrlText(), c.Link);
        EXPECT_EQ(formats.Bitmap().isNull(), !c.Bitmap);
    }
    // Null data is valid input and reads as a drag that holds nothing.
    const vcl::TEnumFormats nothing(nullptr);
    EXPECT_FALSE(nothing.HasText());
    EXPECT_TRUE(nothing.DroppedFiles().isEmpty());
    EXPECT_TRUE(nothing.Bitmap().isNull());
}

TEST(EnumFormats, HtmlAndThePictureItself)
{
    const auto data = mime({{"text/html", "<b>liner notes</b>"}});
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    data->setImageData(picture);
    const vcl::TEnumFormats formats(data.get());
    // Formats are asked for by their Windows names: "HTML Format" is answered from text/html, and
    // a name with no matching data gives false.
    EXPECT_TRUE(formats.HasFormat(QStringLiteral("HTML Format")));
    EXPECT_EQ(formats.Html(), "<b>liner notes</b>");
    EXPECT_EQ(formats.Bitmap().size(), QSize(12, 8));
    EXPECT_EQ(formats.Bitmap().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_FALSE(formats.HasFormat(QStringLiteral("Rich Text Format")));
}

// Ctrl decides: without it the effect is move, with it copy, and with Shift added link. Shift
// alone and Alt change nothing.
TEST(DropTarget, DefaultEffectFollowsTheKeys)
{
    EXPECT_EQ(vcl::DefaultDropEffect(Qt::NoModifier), Qt::MoveAction);
    EXPECT_EQ(vcl::DefaultDropEffect(Qt::ShiftModifier), Qt::MoveAction);
    EXPECT_EQ(vcl::DefaultDropEffect(Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(vcl::DefaultDropEffect(Qt::ControlModifier | Qt::ShiftModifier), Qt::LinkAction);
    EXPECT_EQ(vcl::DefaultDropEffect(Qt::ControlModifier | Qt::AltModifier), Qt::CopyAction);
}

// One handler call as it arrived. Offered is the effect before the handler overwrote it, and Event
// points to a string literal, so it stays valid.
struct TRecorded {
    const char* Event;
    Qt::DropAction Offered;
    QPoint ScreenPoint;
    bool HasData;
};

// Gives each test an inactive target whose four handlers record into `events`; a test must call
// SetActive(true) before drags arrive.
struct DropTargetFixture : testing::Test {
    DropTargetFixture()
    {
        // The offset from the screen's corner makes widget and screen coordinates differ, so a
        // missing conversion would show.
        widget.setGeometry(40, 50, 200, 100);
        data.setText(QStringLiteral("words"));
        // Makes a handler that notes the effect it was offered and then replaces it with a fixed
        // answer, so input and output can be checked apart.
        auto record = [this](const char* name, Qt::DropAction answer) {
            return [this, name, answer](vcl::TFormDropTarget*, const vcl::TFormDropTarget::TDragInfo& info,
                                        Qt::DropAction& effect) {
                events.push_back({name, effect, info.ScreenPoint, info.DataObject != nullptr});
                effect = answer;
            };
        };
        target->OnDragEnter = record("enter", Qt::CopyAction);
        target->OnDragOver = record("over", Qt::IgnoreAction);
        target->OnDragLeave = record("leave", Qt::IgnoreAction);
        target->OnDrop = record("drop", Qt::CopyAction);
    }

    // Sends the event and answers whether the widget took it, with the action it chose.
    std::pair<bool, Qt::DropAction> send(QDropEvent& event)
    {
        // sendEvent delivers at once, so the event already holds the widget's answer when it is
        // read on the next line.
        QApplication::sendEvent(&widget, &event);
        return {event.isAccepted(), event.dropAction()};
    }

    QWidget widget;
    QMimeData data;
    // Declared after the widget, so the target is destroyed first and can still detach from a
    // living window.
    std::unique_ptr<vcl::TFormDropTarget> target = std::make_unique<vcl::TFormDropTarget>(&widget);
    std::vector<TRecorded> events;
};

TEST_F(DropTargetFixture, EventsReachTheHandlersWithTheKeysEffectOnlyWhileActive)
{
    // Sent while the target is still inactive: no handler may run, and the widget must not accept
    // drops.
    QDragEnterEvent early(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    send(early);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(widget.acceptDrops());

    target->SetActive(true);
    EXPECT_TRUE(widget.acceptDrops());
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(send(enter), std::make_pair(true, Qt::CopyAction));
    EXPECT_TRUE(target->DragInProgress());
    QDragMoveEvent over(QPoint(7, 8), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl and Shift offer link, but the "over" handler answers ignore, so the move is not
    // accepted.
    EXPECT_FALSE(send(over).first);
    // Qt's leave event carries neither a position nor data, so the handler gets the last hover
    // point, (7, 8), and a null data object.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&widget, &leave);
    EXPECT_FALSE(target->DragInProgress());
    // Ctrl alone offers copy, Ctrl and Shift link, no key move; the drop answers what the
    // handler chose.
    send(enter);
    // With no key held the handler is offered move; it answers copy, and copy is what the source
    // is told.
    QDropEvent drop(QPointF(9, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(drop), std::make_pair(true, Qt::CopyAction));

    ASSERT_EQ(events.size(), 5u);
    // Drops the second "enter", recorded only because a drop needs a drag in progress before it.
    // The drop then sits at index 3, and four events remain for the last check.
    events.erase(events.begin() + 3);
    EXPECT_STREQ(events[0].Event, "enter");
    EXPECT_EQ(events[0].Offered, Qt::CopyAction);
    EXPECT_EQ(events[0].ScreenPoint, origin + QPoint(5, 6));
    EXPECT_STREQ(events[1].Event, "over");
    EXPECT_EQ(events[1].Offered, Qt::LinkAction);
    EXPECT_STREQ(events[2].Event, "leave");
    EXPECT_FALSE(events[2].HasData);
    EXPECT_EQ(events[2].ScreenPoint, origin + QPoint(7, 8));
    EXPECT_STREQ(events[3].Event, "drop");
    EXPECT_EQ(events[3].Offered, Qt::MoveAction);
    EXPECT_EQ(events[3].ScreenPoint, origin + QPoint(9, 10));

    // Deactivating undoes the registration: the late event adds nothing, and the count stays at
    // four.
    target->SetActive(false);
    EXPECT_FALSE(widget.acceptDrops());
    QDragEnterEvent late(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    send(late);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(DropTargetFixture, ARefusedDropAndAnEffectTheSourceDoesNotOffer)
{
    target->SetActive(true);
    // Replaces the fixture's recorder with a handler that turns the drop down; the sender must
    // then see it as not accepted.
    target->OnDrop = [](vcl::TFormDropTarget*, const vcl::TFormDropTarget::TDragInfo&,
                        Qt::DropAction& effect) { effect = Qt::IgnoreAction; };
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    send(enter);
    QDropEvent refused(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(send(refused).first);

    // A copy-only source gets copy, not the move the keys offer.
    target->OnDrop = nullptr;
    // The refused drop ended the first drag, so a new one has to enter before the next drop.
    send(enter);
    QDropEvent copyOnly(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // No key means move by default, but the source allows only copy. With no handler to choose,
    // the effect falls back to what the source offers.
    EXPECT_EQ(send(copyOnly), std::make_pair(true, Qt::CopyAction));
}

TEST_F(DropTargetFixture, TheTargetGoesBeforeItsWindowAndWithIt)
{
    target->SetActive(true);
    QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    send(enter);
    ASSERT_TRUE(target->DragInProgress());
    // Destroying the target while a drag hovers revokes it.
    target.reset();
    EXPECT_FALSE(widget.acceptDrops());
    QDragEnterEvent again(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    send(again);
    // Only the first "enter" was recorded: neither freeing the target nor the event sent
    // afterwards reached a handler.
    EXPECT_EQ(events.size(), 1u);

    // A window that goes first leaves a target that is no longer active and can still be freed.
    auto window = std::make_unique<QWidget>();
    // Sits on the stack and outlives its window, so its destructor runs with no widget left.
    vcl::TFormDropTarget second(window.get());
    second.SetActive(true);
    window.reset();
    EXPECT_FALSE(second.Active());
    // With the window gone, activating again must be a harmless no-op that leaves the target
    // inactive.
    second.SetActive(true);
    EXPECT_FALSE(second.Active());
}

}  // namespace
