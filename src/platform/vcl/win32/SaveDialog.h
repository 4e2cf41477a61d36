#pragma once
// The common save dialog, GetSaveFileNameW. Only Win32-specific code here.

#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Windows.h"
#include "platform/vcl/Platform.h"

// Runs the dialog owned by `owner`, centred on the monitor of `activeForm`. True with
// request.FileName set to the full path when the user confirmed a file; false on cancel
// and on a failure of the dialog, which is not told apart. The dialog is taken from
// `dialogs` (comdlg32), which throws when it cannot be loaded.
bool RunWin32SaveDialog(SystemLibrary& dialogs, HWND owner, HWND activeForm,
                        SaveDialogRequest& request);
