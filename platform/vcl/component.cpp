/*
 * Keeps both ends of ownership in step: a component joins its owner's list when constructed, and
 * when destroyed frees what it owns before leaving that list.
 */
#include "platform/vcl/component.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Last created first, as the class library frees them.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // With its owner cleared, the child's destructor does not call RemoveComponent on the list
        // being emptied here.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    for (TComponent* c : components_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::RemoveComponent(TComponent* component)
{
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

}  // namespace vcl
