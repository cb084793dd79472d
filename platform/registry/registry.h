#pragma once

#include "platform/registry/registry_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// TRegistry: the class library's registry class over the registry store. It opens one key at a
// time (the current key) below its root and reads and writes that key's values.
// One object is used by one thread at a time; several objects may share a root.
namespace registry {

// The registry layer's read error: a value read as a type it was not stored as, or binary
// data longer than the caller's buffer. The message names the value.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    TRegistry();  // root HKEY_CURRENT_USER, no key open
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return root_; }
    // Changes the root; the current key is closed.
    void SetRootKey(HKEY root);
    // The path of the current key below the root, without a leading "\" ("" when none is open).
    QString CurrentPath() const { return currentPath_; }
    bool HasCurrentKey() const { return hasCurrentKey_; }

    // Opens Key as the current key: a path starting with "\" is taken from the root, any other
    // from the current key (or the root when none is open). With CanCreate missing keys are
    // made. False when the key cannot be opened; the current key is then unchanged.
    bool OpenKey(const QString& key, bool canCreate);
    // As OpenKey without creating; writes through this object then fail until the next OpenKey.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool CreateKey(const QString& key);
    // Removes the key with all its sub-keys and values.
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key);

    // Operations on the values of the current key (all fail or read nothing when no key is open).
    bool ValueExists(const QString& name);
    bool DeleteValue(const QString& name);
    QStringList GetKeyNames();
    QStringList GetValueNames();
    // rdUnknown also for a missing value.
    TRegDataType GetDataType(const QString& name);
    // Size of the stored data in bytes, -1 for a missing value.
    int GetDataSize(const QString& name);
    // The value as stored, or nothing.
    std::optional<RegValue> ReadValue(const QString& name);
    bool WriteValue(const QString& name, const RegValue& value);

    // Typed reads. ReadString gives "" for a missing value; ReadInteger and ReadBool give 0
    // and false. A value of another type raises ERegistryException.
    QString ReadString(const QString& name);
    int ReadInteger(const QString& name);
    bool ReadBool(const QString& name);
    // Copies binary data (REG_BINARY or REG_NONE) into buffer and returns its size; 0 for a
    // missing value. Another type, or more data than bufSize, raises ERegistryException.
    int ReadBinaryData(const QString& name, void* buffer, int bufSize);

    // Typed writes: false when nothing was written (no key open, read-only, store failure).
    bool WriteString(const QString& name, const QString& value);
    bool WriteExpandString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);
    bool WriteBool(const QString& name, bool value);
    bool WriteBinaryData(const QString& name, const void* buffer, int bufSize);

protected:
    // The store of the root (nullptr when it cannot be opened) and the current key.
    RegistryStore* Store();
    std::optional<RegistryStore::KeyId> CurrentKey() const;
    bool IsReadOnly() const { return readOnly_; }

private:
    std::optional<RegistryStore::KeyId> resolve(const QString& key, bool create, QString* fullPath);

    HKEY root_ = HKEY_CURRENT_USER;
    std::shared_ptr<RegistryStore> store_;
    bool hasCurrentKey_ = false;
    RegistryStore::KeyId currentKey_ = 0;
    QString currentPath_;
    bool readOnly_ = false;
};

}  // namespace registry
