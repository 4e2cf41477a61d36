#include "printsetup/PrintSetup.h"

#include "platform/registry/TRegistry.h"

void WritePrintSetup(RegistryApi& registry) {
  TRegistry Registry(registry);
  // An open that fails is not looked at: the write after it fails and names its value.
  Registry.OpenKey("software\\Microsoft\\Internet Explorer\\Main", true);
  Registry.WriteString("Print_Background", "no");
  // Closed first, so that the next path starts at HKEY_CURRENT_USER, not inside Main.
  Registry.CloseKey();

  Registry.OpenKey("software\\Microsoft\\Internet Explorer\\PageSetup", true);
  Registry.WriteString("footer", "");
  Registry.WriteString("header", "");
  Registry.WriteString("margin_bottom", "0");
  Registry.WriteString("margin_left", "0");
  Registry.WriteString("margin_right", "0");
  Registry.WriteString("margin_top", "0");
  Registry.CloseKey();
}
