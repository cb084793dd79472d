/*
 * Keeps one text per setting in the desktop's secret store through blocking D-Bus calls. Reading
 * and writing both open a Session first, since its path has to go along with GetSecret and inside
 * the struct for CreateItem, and the session closes when the function returns. Items are found by
 * the map attributesOf builds, the same one CreateItem stores. Replies pass through answered
 * before their arguments are read, so an error reply ends as nullopt or false.
 */
#include "platform/xdg/secret_store.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QMap>

namespace {

using Attributes = QMap<QString, QString>;

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
// The path the service answers for "no object" (no prompt needed, no collection).
const QString kNoObject = QStringLiteral("/");

// A service that is there answers at once; one that is not would keep the caller waiting for
// D-Bus's own 25 s.
constexpr int kSecretReplyTimeoutMs = 3000;

// The call's reply, or an error message.
QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kSecretReplyTimeoutMs);
}

// A timeout or a missing service gives an error message, which fails the type test. The count is a
// minimum: extra arguments are accepted.
bool answered(const QDBusMessage& reply, int arguments)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= arguments;
}

// An index past the end gives an empty path, as value() then returns an invalid QVariant.
QDBusObjectPath pathArgument(const QDBusMessage& reply, int index)
{
    return reply.arguments().value(index).value<QDBusObjectPath>();
}

// The array may arrive as a still packed QDBusArgument, which qdbus_cast unpacks.
QList<QDBusObjectPath> pathsArgument(const QDBusMessage& reply, int index)
{
    return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(index));
}

// This map is the item's identity: a changed key or value here would leave secrets stored earlier
// unfound.
Attributes attributesOf(const QString& setting)
{
    return {{QStringLiteral("application"), QStringLiteral("Zorvane")}, {QStringLiteral("setting"), setting}};
}

// An open transfer session of the service; closed with the object.
class Session {
public:
    // The map type must be known to Qt D-Bus before attributesOf can be sent, and every search or
    // write makes a Session first. On failure path_ stays empty, which Open() reports.
    explicit Session(const QDBusConnection& bus) : bus_(bus)
    {
        qDBusRegisterMetaType<Attributes>();
        if (!bus_.isConnected())
            return;
        const QDBusMessage reply
            = call(bus_, kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
                   {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        // The reply holds the algorithm's output first and the session's path second.
        if (answered(reply, 2))
            path_ = pathArgument(reply, 1);
    }
    ~Session()
    {
        if (Open())
            call(bus_, path_.path(), kSessionInterface, QStringLiteral("Close"));
    }
    // A copy would close the same session path a second time.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Open() const { return !path_.path().isEmpty() && path_.path() != kNoObject; }
    QDBusObjectPath Path() const { return path_; }

    // The items stored under the setting; nothing when the service does not answer or keeps
    // one of them locked.
    std::optional<QList<QDBusObjectPath>> Items(const QString& setting) const
    {
        const QDBusMessage reply = call(bus_, kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                                        {QVariant::fromValue(attributesOf(setting))});
        // SearchItems answers the unlocked items first and the locked ones second. One locked
        // match voids the whole result: two unlocked and one locked give nullopt, not a list of
        // two. An empty list means that nothing is stored.
        if (!answered(reply, 2) || !pathsArgument(reply, 1).isEmpty())
            return std::nullopt;
        return pathsArgument(reply, 0);
    }

private:
    QDBusConnection bus_;
    QDBusObjectPath path_;
};

// The service expects exactly this order: session path, parameters, secret bytes, content type.
// The "plain" transfer has no parameters, so that array stays empty.
QVariant secretStruct(const QDBusObjectPath& session, const QString& secret)
{
    QDBusArgument value;
    value.beginStructure();
    value << session << QByteArray() << secret.toUtf8() << QStringLiteral("text/plain; charset=utf8");
    value.endStructure();
    return QVariant::fromValue(value);
}

std::optional<QString> secretOf(const QDBusMessage& reply)
{
    if (!answered(reply, 1))
        return std::nullopt;
    // The fields must be read in the order secretStruct writes them; those not needed are read to
    // reach the secret and to finish the struct.
    const auto value = reply.arguments().at(0).value<QDBusArgument>();
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray secret;
    QString contentType;
    value.beginStructure();
    value >> session >> parameters >> secret >> contentType;
    value.endStructure();
    return QString::fromUtf8(secret);
}

// Delete answers with a prompt path. Anything but "/" means the service wants to ask the user
// first, so the item counts as not deleted.
bool deleted(const QDBusConnection& bus, const QDBusObjectPath& item)
{
    const QDBusMessage reply = call(bus, item.path(), kItemInterface, QStringLiteral("Delete"));
    return answered(reply, 1) && pathArgument(reply, 0).path() == kNoObject;
}

}  // namespace

std::optional<QString> ReadSecret(const QString& Setting, const QDBusConnection& Bus)
{
    const Session session(Bus);
    if (!session.Open())
        return std::nullopt;
    const auto items = session.Items(Setting);
    if (!items)
        return std::nullopt;
    // Null and empty differ for the caller: an empty string says the service answered and has no
    // such item.
    if (items->isEmpty())
        return QString();
    // The session is destroyed only after this reply has been unpacked, so its path is valid
    // during the call. If several items match, the first one is read.
    return secretOf(call(Bus, items->first().path(), kItemInterface, QStringLiteral("GetSecret"),
                         {QVariant::fromValue(session.Path())}));
}

bool WriteSecret(const QString& Setting, const QString& Label, const QString& Secret,
                 const QDBusConnection& Bus)
{
    const Session session(Bus);
    if (!session.Open())
        return false;
    // Removal stops at the first failure: with three items and the second refused, the first is
    // gone, the third remains and the result is false. With no items the loop does not run and the
    // result is true.
    if (Secret.isEmpty()) {
        const auto items = session.Items(Setting);
        if (!items)
            return false;
        for (const QDBusObjectPath& item : *items)
            if (!deleted(Bus, item))
                return false;
        return true;
    }
    const QDBusMessage alias = call(Bus, kServicePath, kServiceInterface, QStringLiteral("ReadAlias"),
                                    {QStringLiteral("default")});
    // The service answers "/" when no collection has the alias "default"; there is then nowhere to
    // create the item.
    if (!answered(alias, 1) || pathArgument(alias, 0).path() == kNoObject)
        return false;
    const QVariantMap properties {{QStringLiteral("org.freedesktop.Secret.Item.Label"), Label},
                                  {QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                                   QVariant::fromValue(attributesOf(Setting))}};
    // A locked collection answers with a prompt and no item: nothing was stored.
    const QDBusMessage created
        = call(Bus, pathArgument(alias, 0).path(), kCollectionInterface, QStringLiteral("CreateItem"),
               {properties, secretStruct(session.Path(), Secret), true});
    // The reply is the item's path, then a prompt's path. The true passed above makes the service
    // replace an item with the same attributes instead of adding a second.
    return answered(created, 2) && pathArgument(created, 0).path() != kNoObject;
}
