#pragma once
// The load and store steps of the settings key HKEY_CURRENT_USER\software\Zorbal:
// eleven texts as string values and the three list choices as item indexes. The load
// step runs as the window is created, the store step each time it is asked to close.
//
// An object of this class lives as long as the window and remembers two things
// between the steps:
// - which controls a failed load never reached, and what they held then. Until the
//   user changes one of them, the store leaves its stored value alone, so one
//   unreadable value does not wipe out the values stored after it. The control whose
//   read failed is written as usual, which puts a value of the wrong type right.
// - how the last store ended, so that the window can tell a key that refuses every
//   write (the same failure again) from one that failed once, and both from a store
//   that worked and only has something to tell.

#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsControls.h"

class RegistryApi;
class TControl;

// Relative to HKEY_CURRENT_USER, with the lower-case "software" the key was always written with.
inline constexpr const char* SettingsKey = "software\\Zorbal";

class StoredSettings {
 public:
  // Opens the key (creating it; the result is not looked at), sets CheckBox1 checked and
  // reads the lists, then the texts. A failed read raises ERegistryException and leaves
  // the controls from the failing one on as the form made them. Keys and accessor are
  // released on every path. When the registry has a notice for the user (the store's
  // file could not be read and was kept aside), it is raised as ERegistryException once
  // the step is done.
  void Load(RegistryApi& registry, const SettingsControls& controls);

  // Opens the key the same way and writes the texts, then the three item indexes, all
  // three taken before the first of them is written. A failed write raises
  // ERegistryException and leaves the values after it as they were. A notice of the
  // registry is raised after a store that worked, as the load step does.
  void Store(RegistryApi& registry, const SettingsControls& controls);

  // Whether the window may close once the message the last Store raised has been shown:
  // the values are stored and the message is only a notice about the file, or the store
  // failed with the very message of the attempt before it, with no successful store in
  // between, so the key will not take these values.
  bool WindowMayClose() const { return stored_ || failedAgain_; }

 private:
  // A control the last load did not reach, with what it held right after that load.
  struct Unreached {
    const TControl* Control;  // compared by identity only
    std::string Text;         // an edit box's text
    int ItemIndex;            // a list's index
  };

  void StoreValues(RegistryApi& registry, const SettingsControls& controls) const;
  bool KeepsStoredText(const TEdit& edit) const;
  bool KeepsStoredIndex(const TComboBox& list, int itemIndex) const;
  const Unreached* FindUnreached(const TControl& control) const;

  std::vector<Unreached> unreached_;
  std::optional<std::string> lastFailure_;
  bool failedAgain_ = false;
  bool stored_ = false;  // the last Store wrote every value
};
