// Ownership of components: an owner frees what it owns, last created first.

#include "platform/vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner, std::string Name) : owner_(Owner), name_(std::move(Name)) {
  if (owner_) owner_->owned_.emplace_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->Forget(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (const auto& component : owned_) {
    if (component->Name() == name) return component.get();
  }
  return nullptr;
}

void TComponent::DestroyComponents() noexcept {
  while (!owned_.empty()) {
    // Taken off the list before it goes, so its destructor finds nothing to take off.
    std::unique_ptr<TComponent> last = std::move(owned_.back());
    owned_.pop_back();
    last->owner_ = nullptr;
  }
}

void TComponent::Forget(TComponent* component) noexcept {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [component](const auto& owned) { return owned.get() == component; });
  if (it == owned_.end()) return;
  static_cast<void>(it->release());  // it is being destroyed already
  owned_.erase(it);
}
