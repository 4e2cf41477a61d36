#pragma once
// The bottom of the component model: objects, components with names and owners,
// and the event type every handler of the window has.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

// A handler takes the component whose event fired; none of ours looks at it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component owns the components created with it as owner and frees them with itself,
// in the reverse order of their creation. A component with an owner is made with `new`
// and belongs to the owner from then on; deleting it earlier takes it off the owner.
class TComponent : public TObject {
 public:
  TComponent(TComponent* Owner, std::string Name);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TComponent* FindComponent(const std::string& name) const;
  int ComponentCount() const { return static_cast<int>(owned_.size()); }
  TComponent* Components(int index) const { return owned_.at(static_cast<std::size_t>(index)).get(); }

 protected:
  // Frees the owned components now, last created first; for an owner whose own parts
  // (a window) must outlive its components.
  void DestroyComponents() noexcept;

 private:
  void Forget(TComponent* component) noexcept;

  TComponent* owner_;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};
