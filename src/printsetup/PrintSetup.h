#pragma once
// The browser's per-user page setup for printing the title page edge to edge: no
// background, an empty header and footer, all four margins zero. Written on demand,
// never read back or restored.

class RegistryApi;

// Writes "Print_Background" under ...\Internet Explorer\Main, then the six page-setup
// values under ...\Internet Explorer\PageSetup, all REG_SZ, creating the keys. A failed
// write raises ERegistryException naming the value and abandons the rest; the values
// before it stay written. The accessor and its key are released on every path.
void WritePrintSetup(RegistryApi& registry);
