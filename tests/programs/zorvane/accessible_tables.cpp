/*
 * Walks the accessibility trees of running programs over D-Bus, to collect their tables or to find
 * where one control lies. visitAccessiblePrograms asks the session bus for the accessibility bus's
 * address, connects there and hands on each child of the registry's root. visitAccessible then
 * goes down that program's tree and lets a callback decide whether to look below a node. Requests
 * block with a time limit, and a failed one yields an empty value, so the walk leaves that part
 * out instead of reporting an error.
 */
#include "tests/programs/zorvane/accessible_tables.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

#include <functional>
#include <optional>

namespace {

// The limit holds for one call. A walk makes several calls for each node, so against a slow
// program it can last far longer in all.
constexpr int kAccessibleCallMs = 5000;
// Deeper than any window's widget tree; a node with more children is a list's items.
constexpr int kAccessibleMaxDepth = 40;
// With 400 children all are walked, with 401 none; the node itself is visited either way.
constexpr int kAccessibleMaxChildren = 400;

const QString kAtspiAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAtspiTable = QStringLiteral("org.a11y.atspi.Table");
// GetExtents' coordinate type for the screen's (1 is the window's).
constexpr uint kAtspiScreenCoordinates = 0;

// Only an address, a bus name with an object path: everything else about the node takes a further
// call, and the node may be gone by then.
struct TAccessibleNode {
    QString Service;
    QString Path;
};

// Wraps the blocking calls so that callers see an optional instead of a D-Bus error. The
// connection is a shared handle, so copying it opens no second one.
class TAccessibleBus {
public:
    explicit TAccessibleBus(const QDBusConnection& bus) : bus_(bus) {}

    std::optional<QList<QVariant>> call(const TAccessibleNode& node, const QString& interface,
                                        const QString& method, const QList<QVariant>& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(node.Service, node.Path, interface, method);
        message.setArguments(arguments);
        // QDBus::Block runs no event loop while waiting, so a program whose widgets live on this
        // same thread could not answer.
        const QDBusMessage reply = bus_.call(message, QDBus::Block, kAccessibleCallMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return reply.arguments();
    }
    std::optional<QVariant> property(const TAccessibleNode& node, const QString& interface,
                                     const QString& name)
    {
        const auto reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("Get"), {interface, name});
        if (!reply || reply->isEmpty())
            return std::nullopt;
        // Properties.Get wraps its value in a D-Bus variant, hence the two steps: first out of the
        // argument, then out of the QDBusVariant.
        return reply->first().value<QDBusVariant>().variant();
    }
    // A method's (so) answer: the node it names.
    std::optional<TAccessibleNode> node(const TAccessibleNode& of, const QString& interface,
                                        const QString& method, const QList<QVariant>& arguments)
    {
        const auto reply = call(of, interface, method, arguments);
        if (!reply || reply->isEmpty())
            return std::nullopt;
        // A structure arrives still packed. Its fields must be read in the order they were sent,
        // bus name before path, between beginStructure and endStructure.
        const QDBusArgument argument = reply->first().value<QDBusArgument>();
        TAccessibleNode found;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> found.Service >> path;
        argument.endStructure();
        found.Path = path.path();
        return found;
    }
    QString name(const TAccessibleNode& node)
    {
        // A failed call and a node without a name both give an empty string.
        return property(node, kAtspiAccessible, QStringLiteral("Name")).value_or(QVariant()).toString();
    }
    // Empty when the call fails, which visitAccessible takes as a sign to skip the node and all
    // below it.
    QString role(const TAccessibleNode& node)
    {
        const auto reply = call(node, kAtspiAccessible, QStringLiteral("GetRoleName"));
        return reply && !reply->isEmpty() ? reply->first().toString() : QString();
    }
    // Where the node shows on the screen.
    std::optional<QRect> extents(const TAccessibleNode& node)
    {
        // The coordinate type is sent as a uint because D-Bus arguments are typed: an int would
        // give the call another signature.
        const auto reply
            = call(node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                   {QVariant::fromValue(uint(kAtspiScreenCoordinates))});
        if (!reply || reply->isEmpty())
            return std::nullopt;
        const QDBusArgument argument = reply->first().value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return QRect(x, y, width, height);
    }

private:
    QDBusConnection bus_;
};

// Visits the node and, while `visit` says so, its children, depth first in their order.
void visitAccessible(TAccessibleBus& bus, const TAccessibleNode& node, int depth,
                     const std::function<bool(const TAccessibleNode& node, const QString& role)>& visit)
{
    const QString role = bus.role(node);
    if (role.isEmpty() || !visit(node, role))
        return;
    const int children
        = bus.property(node, kAtspiAccessible, QStringLiteral("ChildCount")).value_or(0).toInt();
    // This check comes after the visit, so a node at depth 40 still reaches the callback and only
    // its children are left out.
    if (depth >= kAccessibleMaxDepth || children > kAccessibleMaxChildren)
        return;
    // A child that cannot be fetched is passed over, and its later siblings are still visited.
    for (int i = 0; i < children; ++i)
        if (const auto child = bus.node(node, kAtspiAccessible, QStringLiteral("GetChildAtIndex"), {i}))
            visitAccessible(bus, *child, depth + 1, visit);
}

// The row and column counts are the table's full ones, even when fewer rows are read. Each list in
// RowTexts has one text a column.
TAccessibleTable readAccessibleTable(TAccessibleBus& bus, const TAccessibleNode& node, int rowsToRead)
{
    TAccessibleTable table;
    table.Rows = bus.property(node, kAtspiTable, QStringLiteral("NRows")).value_or(0).toInt();
    table.Columns = bus.property(node, kAtspiTable, QStringLiteral("NColumns")).value_or(0).toInt();
    // A table with captions has them as its first children, one a column.
    for (int column = 0; column < table.Columns; ++column) {
        // The loop ends at the first child that is no column header, so a table without captions
        // stops at column 0 and both lists stay empty.
        const auto caption = bus.node(node, kAtspiAccessible, QStringLiteral("GetChildAtIndex"), {column});
        if (!caption || bus.role(*caption) != QLatin1String("column header"))
            break;
        table.ColumnNames << bus.name(*caption);
        // An unknown place is stored as a null rectangle, which keeps ColumnExtents in step with
        // ColumnNames.
        table.ColumnExtents.push_back(bus.extents(*caption).value_or(QRect()));
    }
    // With 5 rows asked for and 3 in the table, 3 are read; zero or a negative number reads none.
    for (int row = 0; row < std::min(rowsToRead, table.Rows); ++row) {
        QStringList texts;
        for (int column = 0; column < table.Columns; ++column) {
            // Each cell costs up to two calls, one for the node and one for its name: 10 rows of 4
            // columns take up to 80.
            const auto cell = bus.node(node, kAtspiTable, QStringLiteral("GetAccessibleAt"), {row, column});
            // A cell without an answer becomes an empty text, so the texts after it keep their
            // column index.
            texts << (cell ? bus.name(*cell) : QString());
        }
        table.RowTexts.push_back(texts);
    }
    return table;
}

// Runs `visit` over every program's widgets on the session's accessibility bus.
void visitAccessiblePrograms(
    const QString& sessionAddress,
    const std::function<void(TAccessibleBus& bus, const TAccessibleNode& program)>& visit)
{
    // connectToBus returns the existing connection when the name is already known, so a fresh id
    // keeps each run on connections of its own.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block ends the connection handles before the disconnects below; a connection
        // stays open as long as a handle to it is alive.
        QDBusConnection session
            = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("session-") + id);
        QDBusMessage ask
            = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusMessage reply = session.call(ask, QDBus::Block, kAccessibleCallMs);
        // An error, a timeout or a reply without arguments leaves the address empty, and then no
        // program is visited.
        const QString address = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? reply.arguments().first().toString()
            : QString();
        if (!address.isEmpty()) {
            const QDBusConnection a11y = QDBusConnection::connectToBus(address, QStringLiteral("a11y-") + id);
            TAccessibleBus bus(a11y);
            const TAccessibleNode registry {QStringLiteral("org.a11y.atspi.Registry"),
                                            QStringLiteral("/org/a11y/atspi/accessible/root")};
            const int programs
                = bus.property(registry, kAtspiAccessible, QStringLiteral("ChildCount")).value_or(0).toInt();
            for (int i = 0; i < programs; ++i)
                if (const auto program
                    = bus.node(registry, kAtspiAccessible, QStringLiteral("GetChildAtIndex"), {i}))
                    visit(bus, *program);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("session-") + id);
    // Without an address this name was never connected, and there is nothing to close.
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y-") + id);
}

}  // namespace

// Tables come in walk order: program by program, and depth first within each.
std::vector<TAccessibleTable> ReadAccessibleTables(const QString& sessionAddress, int rowsToRead)
{
    std::vector<TAccessibleTable> tables;
    visitAccessiblePrograms(sessionAddress, [&](TAccessibleBus& bus, const TAccessibleNode& program) {
        visitAccessible(bus, program, 0, [&](const TAccessibleNode& node, const QString& role) {
            // Qt shows a list view with columns as a tree.
            if (role != QLatin1String("table") && role != QLatin1String("tree table")
                && role != QLatin1String("tree"))
                return true;
            // Returning false afterwards keeps the walk out of the table's cells, so a table
            // nested in another is not listed.
            tables.push_back(readAccessibleTable(bus, node, rowsToRead));
            return false;
        });
    });
    return tables;
}

// The walk cannot be broken off from inside, so after a match the callback refuses the nodes still
// to come and their children are not fetched.
std::optional<QRect> AccessibleExtents(const QString& sessionAddress, const QString& role,
                                       const QString& name)
{
    std::optional<QRect> found;
    visitAccessiblePrograms(sessionAddress, [&](TAccessibleBus& bus, const TAccessibleNode& program) {
        visitAccessible(bus, program, 0, [&](const TAccessibleNode& node, const QString& nodeRole) {
            if (found)
                return false;
            // The role is already at hand while the name takes another call, so the name is asked
            // only of nodes with the right role.
            if (nodeRole != role || bus.name(node) != name)
                return true;
            // If the place cannot be read, `found` stays empty and a later node with the same role
            // and name can still match.
            found = bus.extents(node);
            return false;
        });
    });
    return found;
}
