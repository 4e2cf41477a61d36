// The start-up: the same steps in the same order on every platform.

#include "Zorbal.h"

#include <exception>

#include "Unit1.h"
#include "platform/vcl/Forms.h"

int RunZorbal(Platform& platform, RegistryApi& registry) {
  TApplication application(platform);
  try {
    application.SetTitle("Zorbal v. 1.3.");
    application.CreateForm(Form1, registry);
    return application.Run();
  } catch (...) {
    // Only a window that could not be built at all gets here; say so, and say it failed.
    application.HandleException(std::current_exception());
    return 1;
  }
}
