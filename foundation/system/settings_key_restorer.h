#pragma once

#include "platform/registry/registry.h"

// Internal to the settings store: reopens the key that was current when it was made, also
// when a read in between raises, so that moving into "Object Store" or "Form Positions"
// never changes the key the settings object works on.
class SettingsKeyRestorer {
public:
    explicit SettingsKeyRestorer(registry::TRegistry& reg)
        : reg_(reg), path_(reg.CurrentPath()), hadKey_(reg.HasCurrentKey())
    {}
    ~SettingsKeyRestorer()
    {
        reg_.CloseKey();
        if (hadKey_)
            reg_.OpenKey(QLatin1Char('\\') + path_, false);
    }
    SettingsKeyRestorer(const SettingsKeyRestorer&) = delete;
    SettingsKeyRestorer& operator=(const SettingsKeyRestorer&) = delete;

private:
    registry::TRegistry& reg_;
    QString path_;
    bool hadKey_;
};
