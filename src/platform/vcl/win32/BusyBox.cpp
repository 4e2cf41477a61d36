// The busy box: a dialog from a template made in memory, as the program has no dialog
// resources. Only Win32-specific code here.

#include "platform/vcl/win32/BusyBox.h"

#include <vector>

namespace {

// The template's words, DWORD-aligned where an item must start.
class DialogTemplate {
 public:
  void Word(WORD word) { words_.push_back(word); }
  // Low word first, the order a DWORD has in memory.
  void Dword(DWORD dword) {
    Word(LOWORD(dword));
    Word(HIWORD(dword));
  }
  void Text(const std::wstring& text) {
    for (const wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  // Padding depends on the word count so far: with a 7-character caption the header ends at 33
  // words, so one zero word puts the first item at word 34.
  void Align() {
    if (words_.size() % 2) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass,
            const std::wstring& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (const short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(id);
    Word(0xFFFF);
    Word(windowClass);
    Text(text);
    Word(0);  // no creation data
  }
  // Points into the vector, so it holds only until the next word is added.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

// Only records the cancel; the box stays up until its creator destroys it.
INT_PTR CALLBACK BusyBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      [[fallthrough]];
    case WM_CLOSE:
      // Null for a message that comes before WM_INITDIALOG has stored the pointer.
      if (auto* state = reinterpret_cast<BusyState*>(GetWindowLongPtrW(box, DWLP_USER)))
        state->cancelled = true;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND ShowBusyBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                 BusyState& state) {
  DialogTemplate dialog;
  dialog.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU |
               WS_VISIBLE);
  dialog.Dword(0);
  // Must equal the number of Item calls below.
  dialog.Word(2);  // items
  for (const WORD value : {WORD{0}, WORD{0}, WORD{186}, WORD{52}}) dialog.Word(value);
  dialog.Word(0);  // no menu
  dialog.Word(0);  // the dialog class
  dialog.Text(caption);
  // Point size and typeface are present because of DS_SETFONT; without that style they would be
  // read as item data.
  dialog.Word(8);
  dialog.Text(L"MS Shell Dlg");
  dialog.Item(SS_LEFT, 7, 9, 172, 10, 0xFFFF, kStaticClass, text);
  // Centred in the box's 186 units: (186 - 50) / 2 = 68.
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 68, 29, 50, 14, IDCANCEL, kButtonClass, L"Отмена");
  // The template is read during this call, so it may be local; `state` must outlive the box.
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, &BusyBoxProc,
                                    reinterpret_cast<LPARAM>(&state));
}
