// The floor of the Windows program's start-up: one plain Win32 window with the controls
// of Form1's design (the same classes, styles, places, texts, font and icon), made the
// plainest way, with no framework. bench/wine-startup times it and zorbal.exe to their
// windows mapped, twice: as it is, and with the argument "program-work", with the two
// things more that the program must do before its window shows, each done plainly too:
// an application window that owns the form and carries the taskbar button (shown, not
// activated), and the read of the fourteen stored settings from the registry.
// Only Win32-specific code here.

#include <string>
#include <string_view>

#include "Unit1.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace {

constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CreateControl(HWND form, HFONT font, const TComponentDesign& row) {
  const wchar_t* className = nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (row.Kind) {
    case ComponentKind::Label:
      className = L"STATIC";
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ComponentKind::Edit:
      className = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ComponentKind::ComboBox:
      className = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    case ComponentKind::CheckBox:
      className = L"BUTTON";
      style |= BS_AUTOCHECKBOX;
      break;
    case ComponentKind::Button:
      className = L"BUTTON";
      style |= BS_PUSHBUTTON;
      break;
    default:  // the save dialog has no window
      return;
  }
  if (!row.Enabled) style |= WS_DISABLED;
  if (row.TabOrder >= 0) style |= WS_TABSTOP;
  const bool isList = row.Kind == ComponentKind::ComboBox;
  const std::wstring text = isList ? L"" : Widen(row.Caption);
  HWND control =
      CreateWindowExW(exStyle, className, text.c_str(), style, row.Left, row.Top, row.Width,
                      row.Height, form, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (isList) {
    for (const std::string& item : row.Items) {
      SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
  }
}

// The load step's reads, plainly: one open with creation allowed, each value once.
void ReadSettings() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "software\\Zorbal", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  static const char* const kNames[] = {
      "sex-student", "type-group", "sex-prepod", "student", "group", "prepod", "sity",
      "year",        "remark",     "name",       "Depart",  "vuz",   "main",   "variant"};
  for (const char* name : kNames) {
    char data[1024];
    DWORD size = sizeof data;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  }
  RegCloseKey(key);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  const bool programWork =
      std::wstring_view(commandLine).find(L"program-work") != std::wstring_view::npos;
  // The program's icon, as the program's windows show it.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &FloorProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(
      LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"ZorbalStartupFloor";
  RegisterClassExW(&windowClass);

  HWND application = nullptr;
  if (programWork) {
    windowClass.lpszClassName = L"ZorbalStartupFloorApplication";
    RegisterClassExW(&windowClass);
    application = CreateWindowExW(
        0, windowClass.lpszClassName, L"Zorbal v. 1.3.",
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
        GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, nullptr);
    windowClass.lpszClassName = L"ZorbalStartupFloor";
  }

  const TFormDesign<TForm1>& design = Form1Design;
  RECT frame{0, 0, design.ClientWidth, design.ClientHeight};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, WS_EX_WINDOWEDGE);
  HWND form =
      CreateWindowExW(WS_EX_WINDOWEDGE, windowClass.lpszClassName, Widen(design.Caption).c_str(),
                      kFormStyle, design.Left, design.Top, frame.right - frame.left,
                      frame.bottom - frame.top, application, nullptr, instance, nullptr);
  LOGFONTW face{};
  face.lfHeight = -11;
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = RUSSIAN_CHARSET;
  lstrcpynW(face.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&face);
  for (const TComponentDesign& row : design.Components) CreateControl(form, font, row);
  if (programWork) {
    ReadSettings();
    ShowWindow(application, SW_SHOWNA);
  }
  ShowWindow(form, SW_SHOWNORMAL);
  UpdateWindow(form);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
