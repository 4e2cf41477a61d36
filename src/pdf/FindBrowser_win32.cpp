// Win32 body of the browser search: only Win32-specific code here.

#include "pdf/FindBrowser.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The default value of `key`, expanded when it is REG_EXPAND_SZ, without the quotes an
// installer may have put round it; empty when there is none.
std::wstring DefaultValue(HKEY root, REGSAM view, const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
    return {};
  wchar_t value[MAX_PATH + 2] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  const LSTATUS read = RegGetValueW(opened, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS) return {};
  std::wstring path = value;
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
    path = path.substr(1, path.size() - 2);
  return path;
}

}  // namespace

BrowserPlaces SystemBrowserPlaces() {
  BrowserPlaces places;
  places.chosen = Narrow(Environment(L"ZORBAL_BROWSER"));
  places.appPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
  places.names = {"msedge.exe", "chrome.exe"};
  // A 32-bit program on 64-bit Windows sees "Program Files (x86)" as ProgramFiles; the
  // 64-bit folder is ProgramW6432.
  const std::wstring x86 = Environment(L"ProgramFiles(x86)");
  const std::wstring native = Environment(L"ProgramW6432");
  const std::wstring own = Environment(L"ProgramFiles");
  const std::wstring local = Environment(L"LOCALAPPDATA");
  for (const wchar_t* tail : {L"\\Microsoft\\Edge\\Application\\msedge.exe",
                              L"\\Google\\Chrome\\Application\\chrome.exe"}) {
    for (const std::wstring& folder : {x86, native, own, local}) {
      if (!folder.empty()) places.installed.push_back(Narrow(folder + tail));
    }
  }
  return places;
}

std::optional<std::string> FindBrowser(const BrowserPlaces& places) {
  if (!places.chosen.empty()) return places.chosen;
  // The machine-wide entries in both registry views: a browser may have registered in the
  // 64-bit one, which a 32-bit program does not see by default.
  const struct {
    HKEY root;
    REGSAM view;
  } roots[] = {{HKEY_CURRENT_USER, 0},
               {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
               {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}};
  if (!places.appPathsKey.empty()) {
    for (const std::string& name : places.names) {
      for (const auto& [root, view] : roots) {
        const std::wstring path =
            DefaultValue(root, view, Widen(places.appPathsKey) + L"\\" + Widen(name));
        if (!path.empty() && IsFile(path)) return Narrow(path);
      }
    }
  }
  for (const std::string& path : places.installed) {
    if (IsFile(Widen(path))) return path;
  }
  return std::nullopt;
}
