// Ownership: an owner frees its components with itself, last created first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace {

class TRecorded : public TComponent {
 public:
  TRecorded(TComponent* owner, std::string name, std::vector<std::string>& freed)
      : TComponent(owner, std::move(name)), freed_(freed) {}
  // Recorded as its destructor starts: before the components it owns are freed.
  ~TRecorded() override { freed_.push_back(Name()); }

 private:
  std::vector<std::string>& freed_;
};

TEST(ComponentTest, OwnerFreesItsComponentsInReverseOrderOfCreation) {
  std::vector<std::string> freed;
  {
    TRecorded owner(nullptr, "Owner", freed);
    new TRecorded(&owner, "A", freed);
    auto* b = new TRecorded(&owner, "B", freed);
    new TRecorded(b, "B1", freed);
    new TRecorded(&owner, "C", freed);
    EXPECT_EQ(owner.FindComponent("B"), b);
    EXPECT_EQ(owner.FindComponent("B1"), nullptr);  // only its own components
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"Owner", "C", "B", "B1", "A"}));
}

TEST(ComponentTest, ComponentFreedEarlyLeavesItsOwner) {
  std::vector<std::string> freed;
  {
    TRecorded owner(nullptr, "Owner", freed);
    new TRecorded(&owner, "A", freed);
    delete new TRecorded(&owner, "B", freed);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.FindComponent("B"), nullptr);
  }
  // B once, not again with its owner.
  EXPECT_EQ(freed, (std::vector<std::string>{"B", "Owner", "A"}));
}

}  // namespace
