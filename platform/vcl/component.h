#pragma once

// TComponent: the base of everything a form owns (controls, menus, timers, workers): a name, a
// tag, an owner that frees it, and the list of the components it owns in creation order, which
// a window enumerates (for translation, for settings keyed by component name).
//
// The translation hook: each kind says which of the control-text rules applies to it
// (TextKind); the translator switches on that, so a new kind joins by naming its rule.
// Main thread only.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class TComponent;
using TNotifyEvent = std::function<void(TComponent* Sender)>;

// The control-text rule a component follows, in the order the rules are tried.
enum class TTextKind {
    None,  // not translated
    Caption,  // label, edit box, speed button: caption (or text) and hint
    ComboBox,  // caption and hint, then its items from the key + "Items"
    RadioGroup,  // caption and hint, items from texts 2 on, then the key + "Items"
    Memo,  // all texts become its lines
    ListView,  // text 0 the hint, texts 1 on the column captions
    Windowed,  // caption and hint, then every component it owns
    PopupMenu,  // every item, with an empty prefix
    MenuItem,  // caption, hint from three texts on, then every sub-item
    Holder,  // nothing of its own: every component it owns, with the same prefix
};

class TComponent {
public:
    // The owner (may be nullptr) frees the component with itself.
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    QString Name;
    int Tag = 0;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(size_t(index)); }
    // The owned component with this name (ignoring case), nullptr when none.
    TComponent* FindComponent(const QString& name) const;

    virtual TTextKind TextKind() const { return TTextKind::None; }

    // Called by the owner when a component it owns is freed by someone else.
    void RemoveComponent(TComponent* component);

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

}  // namespace vcl
