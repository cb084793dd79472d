/*
 * Turns key paths and typed values into calls on a RegistryStore, which is opened on first need
 * and kept until the root changes. Paths become key ids in resolve, and OpenKey keeps the
 * resulting id as the current key for the value operations that follow. Typed reads go through
 * ReadValue and typed writes through WriteValue, so the tests for an open key and for read-only
 * mode sit there. Missing values give defaults, while a type mismatch throws.
 */
#include "platform/registry/registry.h"

#include <cstring>

namespace registry {

namespace {

[[noreturn]] void readError(const QString& name)
{
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
}

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root)
{
    // Key ids belong to one root's database, so the current key cannot outlive a change of root.
    // It is closed even when the root stays the same; only the store is then kept.
    CloseKey();
    if (root != root_)
        store_.reset();
    root_ = root;
}

RegistryStore* TRegistry::Store()
{
    // A failed open leaves store_ null, so the next call tries again.
    if (!store_)
        store_ = RegistryStore::Open(root_);
    return store_.get();
}

std::optional<RegistryStore::KeyId> TRegistry::CurrentKey() const
{
    if (!hasCurrentKey_)
        return std::nullopt;
    return currentKey_;
}

// With "Software\App" current, "Options" gives "Software\App\Options" and "\Options" gives
// "Options" from the root. An empty key resolves to the base itself. fullPath is filled in before
// the lookup, even if that fails, and keeps the caller's spelling.
std::optional<RegistryStore::KeyId> TRegistry::resolve(const QString& key, bool create, QString* fullPath)
{
    RegistryStore* store = Store();
    if (!store)
        return std::nullopt;
    const bool absolute = key.startsWith(QLatin1Char('\\'));
    const RegistryStore::KeyId base = (!absolute && hasCurrentKey_) ? currentKey_ : RegistryStore::kRootKey;
    const QString relative = absolute ? key.mid(1) : key;
    if (fullPath) {
        const QString prefix = (!absolute && hasCurrentKey_) ? currentPath_ : QString();
        *fullPath = (prefix.isEmpty() || relative.isEmpty()) ? prefix + relative
                                                             : prefix + QLatin1Char('\\') + relative;
    }
    return create ? store->CreateKey(base, relative) : store->FindKey(base, relative);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    // A local path, so that a failed lookup leaves the current key, its path and its mode as they
    // were.
    QString path;
    const auto found = resolve(key, canCreate, &path);
    if (!found)
        return false;
    currentKey_ = *found;
    currentPath_ = path;
    hasCurrentKey_ = true;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    if (!OpenKey(key, false))
        return false;
    // Set after OpenKey, which clears the flag.
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    hasCurrentKey_ = false;
    currentKey_ = 0;
    currentPath_.clear();
    readOnly_ = false;
}

bool TRegistry::CreateKey(const QString& key)
{
    return resolve(key, true, nullptr).has_value();
}

// An empty key means the current key; the store refuses to delete the root. If the current key
// goes, its id stays here but is never reused, so later reads find nothing and writes fail.
bool TRegistry::DeleteKey(const QString& key)
{
    RegistryStore* store = Store();
    if (!store)
        return false;
    const bool absolute = key.startsWith(QLatin1Char('\\'));
    const RegistryStore::KeyId base = (!absolute && hasCurrentKey_) ? currentKey_ : RegistryStore::kRootKey;
    return store->DeleteKey(base, absolute ? key.mid(1) : key);
}

bool TRegistry::KeyExists(const QString& key)
{
    return resolve(key, false, nullptr).has_value();
}

bool TRegistry::ValueExists(const QString& name)
{
    return ReadValue(name).has_value();
}

bool TRegistry::DeleteValue(const QString& name)
{
    // Store() also fills store_, which the next statement dereferences.
    if (!hasCurrentKey_ || readOnly_ || !Store())
        return false;
    return store_->DeleteValue(currentKey_, name);
}

QStringList TRegistry::GetKeyNames()
{
    if (!hasCurrentKey_ || !Store())
        return {};
    return store_->SubKeyNames(currentKey_);
}

QStringList TRegistry::GetValueNames()
{
    if (!hasCurrentKey_ || !Store())
        return {};
    return store_->ValueNames(currentKey_);
}

TRegDataType TRegistry::GetDataType(const QString& name)
{
    const auto value = ReadValue(name);
    if (!value)
        return rdUnknown;
    switch (value->type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    // Types without an enumerator end here too, so rdUnknown does not prove a value missing.
    default:
        return rdUnknown;
    }
}

// Text counts as UTF-8 bytes without a terminator: "abc" gives 3, an empty string 0.
int TRegistry::GetDataSize(const QString& name)
{
    const auto value = ReadValue(name);
    return value ? int(value->data.size()) : -1;
}

std::optional<RegValue> TRegistry::ReadValue(const QString& name)
{
    if (!hasCurrentKey_ || !Store())
        return std::nullopt;
    return store_->QueryValue(currentKey_, name);
}

bool TRegistry::WriteValue(const QString& name, const RegValue& value)
{
    if (!hasCurrentKey_ || readOnly_ || !Store())
        return false;
    return store_->SetValue(currentKey_, name, value);
}

QString TRegistry::ReadString(const QString& name)
{
    const auto value = ReadValue(name);
    if (!value)
        return QString();
    if (!value->isText())
        readError(name);
    return value->toString();
}

int TRegistry::ReadInteger(const QString& name)
{
    const auto value = ReadValue(name);
    if (!value)
        return 0;
    // toDword answers 0 for data that is not four bytes long; the size test raises an error
    // instead.
    if (value->type != REG_DWORD || value->data.size() != 4)
        readError(name);
    return int(value->toDword());
}

bool TRegistry::ReadBool(const QString& name)
{
    return ReadInteger(name) != 0;
}

int TRegistry::ReadBinaryData(const QString& name, void* buffer, int bufSize)
{
    const auto value = ReadValue(name);
    if (!value)
        return 0;
    const int size = int(value->data.size());
    // Tested before copying, so the buffer is untouched when this throws.
    if ((value->type != REG_BINARY && value->type != REG_NONE) || size > bufSize)
        readError(name);
    if (size > 0)
        std::memcpy(buffer, value->data.constData(), size_t(size));
    return size;
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    return WriteValue(name, RegValue::fromString(value));
}

bool TRegistry::WriteExpandString(const QString& name, const QString& value)
{
    return WriteValue(name, RegValue::fromString(value, REG_EXPAND_SZ));
}

bool TRegistry::WriteInteger(const QString& name, int value)
{
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF and ReadInteger returns -1 again.
    return WriteValue(name, RegValue::fromDword(std::uint32_t(value)));
}

bool TRegistry::WriteBool(const QString& name, bool value)
{
    return WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::WriteBinaryData(const QString& name, const void* buffer, int bufSize)
{
    // QByteArray takes a negative length as "up to the terminating zero", so it is refused here. A
    // null buffer with size 0 stores an empty value.
    if (bufSize < 0 || (bufSize > 0 && !buffer))
        return false;
    return WriteValue(name, RegValue::fromBinary(QByteArray(static_cast<const char*>(buffer), bufSize)));
}

}  // namespace registry
