// The save dialog with the component's settings and its placing hook. Only
// Win32-specific code here.

#include "platform/vcl/win32/SaveDialog.h"

#include <algorithm>
#include <string>

#include "platform/rtl/Utf16.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/win32/TaskModal.h"
// commdlg.h builds on the types of windows.h.
#include <commdlg.h>

namespace {

// "description|pattern|..." becomes the NUL-separated list that ends in two NULs.
std::wstring FilterList(const std::string& filter) {
  std::wstring list = Widen(filter);
  std::replace(list.begin(), list.end(), L'|', L'\0');
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

// The dialog takes the default extension without its period.
std::wstring ExtensionWithoutDot(const std::string& extension) {
  std::wstring wide = Widen(extension);
  if (!wide.empty() && wide.front() == L'.') wide.erase(0, 1);
  return wide;
}

// Horizontally centred on the monitor, with a third of the height left over above it.
void PlaceOnMonitorOf(HWND dialog, HWND form) {
  RECT bounds{};
  if (!GetWindowRect(dialog, &bounds)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& screen = monitor.rcMonitor;
  const int x = screen.left + ((screen.right - screen.left) - (bounds.right - bounds.left)) / 2;
  const int y = screen.top + ((screen.bottom - screen.top) - (bounds.bottom - bounds.top)) / 3;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
}

// What the hook needs while the dialog runs.
struct HookData {
  HWND form;                  // the monitor to centre on is this window's
  const std::string& filter;  // the component's, for the extension of each file type
  std::wstring defaultExt;    // the component's, for a type without an extension of its own
  std::wstring typeExt;       // the chosen type's, alive for as long as the dialog holds it
};

// The hook is a child dialog of the explorer-style dialog: the window to move is its parent.
UINT_PTR CALLBACK PlacingHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* settings = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    SetWindowLongPtrW(hook, DWLP_USER, static_cast<LONG_PTR>(settings->lCustData));
    return 0;
  }
  if (message != WM_NOTIFY) return 0;
  auto* data = reinterpret_cast<HookData*>(GetWindowLongPtrW(hook, DWLP_USER));
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (notice->hdr.code == CDN_INITDONE) {
    PlaceOnMonitorOf(GetParent(hook), data->form);
  } else if (notice->hdr.code == CDN_TYPECHANGE) {
    // The default extension follows the chosen type: a name typed without one gets the
    // type's own (".pdf" for the PDF type).
    const std::string own =
        ExtensionOfFileType(data->filter, static_cast<int>(notice->lpOFN->nFilterIndex));
    data->typeExt = own.empty() ? data->defaultExt : Widen(own);
    SendMessageW(GetParent(hook), CDM_SETDEFEXT, 0,
                 reinterpret_cast<LPARAM>(data->typeExt.c_str()));
  }
  return 0;
}

}  // namespace

bool RunWin32SaveDialog(SystemLibrary& dialogs, HWND owner, HWND activeForm,
                        SaveDialogRequest& request) {
  const auto getSaveFileName = dialogs.Get<decltype(GetSaveFileNameW)>("GetSaveFileNameW");
  const std::wstring filter = FilterList(request.Filter);
  const std::wstring extension = ExtensionWithoutDot(request.DefaultExt);
  // MAX_PATH characters and the terminating NUL; the proposal arrives cut to MAX_PATH.
  wchar_t fileName[MAX_PATH + 1] = {};
  const std::wstring proposal = Widen(request.FileName);
  proposal.copy(fileName, std::min<std::size_t>(proposal.size(), MAX_PATH));

  OPENFILENAMEW settings{};
  settings.lStructSize = sizeof settings;
  settings.hwndOwner = owner;
  settings.hInstance = GetModuleHandleW(nullptr);
  settings.lpstrFilter = filter.c_str();
  settings.nFilterIndex = static_cast<DWORD>(std::max(request.FilterIndex, 0));
  settings.lpstrFile = fileName;
  settings.nMaxFile = MAX_PATH;
  settings.lpstrInitialDir = L"";
  settings.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // OFN_NOCHANGEDIR: the dialog never moves the current directory, so the working file
  // that the Save command copies is always the one the last Create command wrote.
  settings.Flags =
      OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  HookData hookData{activeForm, request.Filter, extension, {}};
  settings.lpfnHook = &PlacingHook;
  settings.lCustData = reinterpret_cast<LPARAM>(&hookData);

  BOOL confirmed = FALSE;
  {
    const TaskModal modal;
    confirmed = getSaveFileName(&settings);
  }
  if (!confirmed) return false;
  request.FileName = Narrow(fileName);
  request.FilterIndex = static_cast<int>(settings.nFilterIndex);
  return true;
}
