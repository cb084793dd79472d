#pragma once

// The desktop's Secret Service as far as a program stores its passwords there: sessions of the
// "plain" transfer, SearchItems, the default collection's CreateItem (replacing an item of the
// same attributes), an item's GetSecret and Delete. It serves org.freedesktop.secrets on a
// private bus from a thread of its own, so that a test may call blocking clients on its own
// thread. Locked, it keeps every item locked and answers CreateItem with a prompt, as a service
// whose keyring waits for the user's password does.

#include <QMap>
#include <QString>
#include <QThread>

#include <memory>

namespace zv::test {

class FakeSecretService {
public:
    FakeSecretService();
    ~FakeSecretService();

    // Serves on the bus at Address; false when the name cannot be taken.
    bool Start(const QString& Address);
    void SetLocked(bool Locked);

    struct Item {
        QString label;
        QMap<QString, QString> attributes;
        QString secret;
    };
    // The items held, in the order they were made.
    QList<Item> Items() const;

private:
    class Object;
    QThread thread_;
    std::unique_ptr<Object> object_;
    QString connection_;
};

}  // namespace zv::test
