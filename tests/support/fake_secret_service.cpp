/*
 * Answers the Secret Service calls from memory, through one virtual D-Bus object that receives the
 * messages for the root path and the paths below it. handleMessage holds the mutex while answer
 * picks the reply by object path and member name. SetLocked and Items take the same mutex, because
 * once Start has succeeded the calls are handled on another thread. The object is registered on
 * the caller's thread and only then moved, and the destructor moves it back before unregistering
 * it.
 */
#include "tests/support/fake_secret_service.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>

namespace zv::test {

namespace {

using Attributes = QMap<QString, QString>;

// Has to stay first: the two constants below are built from it when the program starts, in the
// order they stand here.
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = kRoot + QStringLiteral("/collection/login");
const QString kSessionPrefix = kRoot + QStringLiteral("/session/");

// An object path cannot be empty in D-Bus, so "/" is the reply for "no item" and "no prompt".
QDBusObjectPath noObject()
{
    return QDBusObjectPath(QStringLiteral("/"));
}

QVariant paths(const QList<QDBusObjectPath>& list)
{
    return QVariant::fromValue(list);
}

}  // namespace

// Holds the whole state of the fake. Sessions and items are only entries in its containers, not
// objects registered on the bus, so a path counts as existing when it is found there.
class FakeSecretService::Object final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Held until the reply is sent. answer and createItem rely on it and must not lock again,
        // as the mutex is not recursive.
        QMutexLocker lock(&mutex);
        connection.send(answer(message));
        return true;
    }

    QDBusMessage answer(const QDBusMessage& message)
    {
        const QString path = message.path();
        const QString member = message.member();
        const QVariantList in = message.arguments();
        if (path == kRoot && member == QLatin1String("OpenSession")) {
            // value(0) gives an invalid variant when the argument is missing, so a call without
            // arguments ends in the error reply instead of an index out of range.
            if (in.value(0).toString() != QLatin1String("plain"))
                return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                QStringLiteral("only plain"));
            // The first session is /session/1, the next /session/2. Close leaves the path in the
            // list, so a number taken from the list's size cannot repeat.
            sessions.append(kSessionPrefix + QString::number(sessions.size() + 1));
            return message.createReply({QVariant::fromValue(QDBusVariant(QString())),
                                        QVariant::fromValue(QDBusObjectPath(sessions.last()))});
        }
        if (path == kRoot && member == QLatin1String("SearchItems")) {
            const auto wanted = qdbus_cast<Attributes>(in.value(0));
            QList<QDBusObjectPath> found;
            // The map goes by path as text, so item 10 is found before item 2.
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                if (matches(it->attributes, wanted))
                    found.append(QDBusObjectPath(it.key()));
            // The reply carries the unlocked items first, then the locked ones. One flag covers
            // the whole store, so one of the two lists is always empty.
            return message.createReply({paths(locked ? QList<QDBusObjectPath>() : found),
                                        paths(locked ? found : QList<QDBusObjectPath>())});
        }
        if (path == kRoot && member == QLatin1String("ReadAlias"))
            return message.createReply({QVariant::fromValue(in.value(0).toString() == QLatin1String("default")
                                                                ? QDBusObjectPath(kCollection)
                                                                : noObject())});
        if (path == kCollection && member == QLatin1String("CreateItem"))
            return createItem(message);
        if (items.contains(path) && member == QLatin1String("GetSecret")) {
            if (locked || !sessions.contains(in.value(0).value<QDBusObjectPath>().path()))
                return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
                                                QStringLiteral("locked or no session"));
            // The structure makes the four values one argument: session, parameters, secret,
            // content type. createItem reads them back in the same order, so the two must change
            // together.
            QDBusArgument value;
            value.beginStructure();
            value << in.value(0).value<QDBusObjectPath>() << QByteArray() << items.value(path).secret.toUtf8()
                  << QStringLiteral("text/plain");
            value.endStructure();
            return message.createReply({QVariant::fromValue(value)});
        }
        if (items.contains(path) && member == QLatin1String("Delete")) {
            // The item stays while locked. The prompt path matches no branch here, so a call to it
            // gets the UnknownMethod error.
            if (locked)
                return message.createReply(
                    {QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/prompt/1")))});
            items.remove(path);
            // Both containers must lose the path together, otherwise Items would list a blank
            // entry for it.
            order.removeAll(path);
            return message.createReply({QVariant::fromValue(noObject())});
        }
        if (sessions.contains(path) && member == QLatin1String("Close"))
            return message.createReply();
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }

    // The reply is a pair of item and prompt, of which exactly one is "/": the item when locked,
    // the prompt when the secret was stored. A locked store is answered before the arguments are
    // looked at.
    QDBusMessage createItem(const QDBusMessage& message)
    {
        const QVariantList in = message.arguments();
        if (locked)
            return message.createReply(
                {QVariant::fromValue(noObject()),
                 QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/prompt/1")))});
        const auto properties = qdbus_cast<QVariantMap>(in.value(0));
        Item item;
        item.label = properties.value(QStringLiteral("org.freedesktop.Secret.Item.Label")).toString();
        // The attributes are a map nested in the property map and may still be in marshalled form,
        // hence the cast where the label needs only toString.
        item.attributes = qdbus_cast<Attributes>(
            properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
        const auto secret = in.value(1).value<QDBusArgument>();
        QDBusObjectPath session;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
        secret.beginStructure();
        secret >> session >> parameters >> value >> contentType;
        secret.endStructure();
        // The session's path lies inside the secret's structure, so it can be checked only after
        // unpacking. Nothing has been stored up to here.
        if (!sessions.contains(session.path()))
            return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.NoSession"),
                                            session.path());
        item.secret = QString::fromUtf8(value);
        QString path;
        // Replacing asks for equal attributes, while SearchItems is content with a subset. The
        // item found keeps its path and its place in the order.
        if (in.value(2).toBool())
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                if (it->attributes == item.attributes)
                    path = it.key();
        if (path.isEmpty()) {
            // The counter never goes back, so a deleted path is not used again: after making 1 and
            // 2 and deleting 1, the next is 3, whereas the map's size plus one would give 2, which
            // is still held.
            path = kCollection + QLatin1Char('/') + QString::number(++made);
            order.append(path);
        }
        items.insert(path, item);
        return message.createReply(
            {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(noObject())});
    }

    // Attributes the caller did not ask about are ignored, so an empty search matches every item.
    static bool matches(const Attributes& held, const Attributes& wanted)
    {
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            if (held.value(it.key()) != it.value())
                return false;
        return true;
    }

    mutable QMutex mutex;
    bool locked = false;
    QStringList sessions;
    QMap<QString, Item> items;
    // Paths in the order they were made, which the map, sorted by path, cannot tell.
    QStringList order;
    int made = 0;
};

FakeSecretService::FakeSecretService() : object_(std::make_unique<Object>())
{
    qDBusRegisterMetaType<Attributes>();
}

FakeSecretService::~FakeSecretService()
{
    if (thread_.isRunning()) {
        // Back to this thread, whose connection made its adaptor, to be unregistered here.
        QThread* here = QThread::currentThread();
        // An object can be moved only from the thread it lives in, so the move runs there. It must
        // come before quit: with the event loop ended, nobody would run the call and this thread
        // would wait forever.
        QMetaObject::invokeMethod(
            object_.get(), [this, here] { object_->moveToThread(here); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    // The name is set before Start tries to connect, so a Start that failed is cleaned up here as
    // well.
    if (!connection_.isEmpty()) {
        QDBusConnection connection(connection_);
        connection.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(connection_);
    }
}

bool FakeSecretService::Start(const QString& Address)
{
    connection_ = QStringLiteral("fake-secret-service");
    QDBusConnection connection = QDBusConnection::connectToBus(Address, connection_);
    // The object comes before the name, so a client that sees the name appear finds the object in
    // place. SubPath brings in the calls to sessions and items.
    if (!connection.registerVirtualObject(kRoot, object_.get(), QDBusConnection::SubPath)
        || !connection.registerService(QStringLiteral("org.freedesktop.secrets")))
        return false;
    // Registered here, then served from a thread of its own.
    object_->moveToThread(&thread_);
    thread_.start();
    return true;
}

void FakeSecretService::SetLocked(bool Locked)
{
    QMutexLocker lock(&object_->mutex);
    object_->locked = Locked;
}

QList<FakeSecretService::Item> FakeSecretService::Items() const
{
    QMutexLocker lock(&object_->mutex);
    QList<Item> list;
    for (const QString& path : object_->order)
        list.append(object_->items.value(path));
    return list;
}

}  // namespace zv::test
