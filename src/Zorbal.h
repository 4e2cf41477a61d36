#pragma once
// The start-up both main blocks share, so that each of them only picks its platform.

class Platform;
class RegistryApi;

// Makes the application over `platform`, titles it, creates the main window over
// `registry` (its settings and the print setup's) and runs the message loop until that
// window has closed. Returns the process's exit code.
int RunZorbal(Platform& platform, RegistryApi& registry);
