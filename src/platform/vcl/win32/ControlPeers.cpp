// The five kinds of control. Only Win32-specific code here.

#include "platform/vcl/win32/ControlPeers.h"

#include <algorithm>
#include <stdexcept>

#include "platform/rtl/Utf16.h"
#include "platform/vcl/win32/AccessibleNames.h"
#include "platform/vcl/win32/UiFont.h"

namespace {

// Each list item is this high, as the form was laid out.
constexpr int kItemHeight = 13;
// What one item takes in the dropped-down list, its selection frame included.
constexpr int kDropDownRoom = kItemHeight + 2;

ControlCreateArgs ArgsOf(const TComponentDesign& row, int id) {
  ControlCreateArgs args;
  args.left = row.Left;
  args.top = row.Top;
  args.width = row.Width;
  args.height = row.Height;
  args.id = id;
  if (!row.Enabled) args.style |= WS_DISABLED;
  if (row.TabOrder >= 0) args.style |= WS_TABSTOP;
  return args;
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

class LabelPeer final : public Win32ControlPeer {
 public:
  LabelPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font, ControlEvents& events)
      : Win32ControlPeer(parent, args, font, events) {}
};

class EditPeer final : public Win32ControlPeer {
 public:
  EditPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font, ControlEvents& events)
      : Win32ControlPeer(parent, args, font, events) {
    // No length limit of its own: 0 lifts the default of 32767 characters.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
  }

  // A disabled edit box keeps the window colour behind its grey text, as the form showed it.
  HBRUSH StaticColors(HDC dc) noexcept override {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
  }
};

class ComboBoxPeer final : public Win32ControlPeer {
 public:
  ComboBoxPeer(HWND parent, const ControlCreateArgs& args, const TComponentDesign& row,
               const UiFont& font, ControlEvents& events)
      : Win32ControlPeer(parent, args, font, events), items_(row.Items.size()) {
    for (const std::string& item : row.Items) {
      const std::wstring text = Widen(item);
      SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, kItemHeight);
  }

  // Only the user's choice reaches the handler: CB_SETCURSEL sends no CBN_SELCHANGE.
  void Notify(WORD code) noexcept override {
    if (code == CBN_SELCHANGE) Events().UserChanged();
  }

  std::string Text() const override {
    const int index = ItemIndex();
    if (index < 0) return {};
    const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
  }
  // A list's text is one of its items: setting it chooses that item, or none.
  void SetText(const std::string& text) override {
    const std::wstring wide = Widen(text);
    const LRESULT found = SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
    SetItemIndex(found == CB_ERR ? -1 : static_cast<int>(found));
  }
  int ItemIndex() const override {
    const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR || index >= static_cast<LRESULT>(items_) ? -1 : static_cast<int>(index);
  }
  void SetItemIndex(int index) override {
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }

 private:
  std::size_t items_;
};

class CheckBoxPeer final : public Win32ControlPeer {
 public:
  CheckBoxPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font,
               ControlEvents& events)
      : Win32ControlPeer(parent, args, font, events) {}

  // BS_AUTOCHECKBOX has already toggled itself when BN_CLICKED arrives.
  void Notify(WORD code) noexcept override {
    if (code == BN_CLICKED) Events().UserClicked();
  }
  bool Checked() const override { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

class ButtonPeer final : public Win32ControlPeer {
 public:
  ButtonPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font, ControlEvents& events)
      : Win32ControlPeer(parent, args, font, events) {}

  void Notify(WORD code) noexcept override {
    if (code == BN_CLICKED) Events().UserClicked();
  }
};

}  // namespace

Win32ControlPeer::Win32ControlPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font,
                                   ControlEvents& events)
    : hwnd_(CreateWindowExW(args.exStyle, args.className, args.text.c_str(),
                            WS_CHILD | WS_VISIBLE | args.style, args.left, args.top, args.width,
                            args.height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                            GetModuleHandleW(nullptr), nullptr)),
      events_(events) {
  if (!hwnd_) throw std::runtime_error("CreateWindowExW failed for a control");
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
}

Win32ControlPeer::~Win32ControlPeer() {
  // The form may already have taken its child windows with it.
  if (IsWindow(hwnd_) && FromHandle(hwnd_) == this) {
    if (named_ && names_) names_->Set(hwnd_, L"");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

Win32ControlPeer* Win32ControlPeer::FromHandle(HWND hwnd) {
  // The user data of a system control belongs to whoever made it; ours are made only here,
  // as children of our forms.
  return hwnd ? reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))
              : nullptr;
}

std::string Win32ControlPeer::Text() const { return Narrow(WindowText(hwnd_)); }

void Win32ControlPeer::SetText(const std::string& text) {
  SetWindowTextW(hwnd_, Widen(text).c_str());
}

bool Win32ControlPeer::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Win32ControlPeer::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

bool Win32ControlPeer::Focused() const { return GetFocus() == hwnd_; }

void Win32ControlPeer::SetAccessibleName(const std::string& name) {
  if (!names_ || (name.empty() && !named_)) return;
  names_->Set(hwnd_, Widen(name));
  named_ = !name.empty();
}

namespace {

std::unique_ptr<Win32ControlPeer> MakePeerOfKind(HWND parent, const TComponentDesign& row, int id,
                                                 const UiFont& font, ControlEvents& events) {
  ControlCreateArgs args = ArgsOf(row, id);
  switch (row.Kind) {
    case ComponentKind::Label: {
      args.className = L"STATIC";
      args.style |= SS_LEFT | SS_NOPREFIX;
      args.text = Widen(row.Caption);
      // Never clip a label: where this system's font runs wider than the one the form was
      // laid out with, the label grows to the right and down from its designed corner.
      const SIZE needed = font.TextExtent(args.text);
      args.width = std::max(args.width, static_cast<int>(needed.cx));
      args.height = std::max(args.height, static_cast<int>(needed.cy));
      return std::make_unique<LabelPeer>(parent, args, font, events);
    }
    case ComponentKind::Edit:
      args.className = L"EDIT";
      args.style |= ES_LEFT | ES_AUTOHSCROLL;
      args.exStyle |= WS_EX_CLIENTEDGE;
      args.text = Widen(row.Caption);
      return std::make_unique<EditPeer>(parent, args, font, events);
    case ComponentKind::ComboBox:
      args.className = L"COMBOBOX";
      args.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      // The height given to a combo box is that of the closed box and its dropped-down list
      // together; the closed box takes its own height from the font. Room for every item,
      // up to eight, as the list drops down without a scroll bar.
      args.height =
          row.Height +
          kDropDownRoom * static_cast<int>(std::clamp<std::size_t>(row.Items.size(), 1, 8)) + 8;
      return std::make_unique<ComboBoxPeer>(parent, args, row, font, events);
    case ComponentKind::CheckBox:
      args.className = L"BUTTON";
      // The caption is there but the designed width leaves room for the box only.
      args.style |= BS_AUTOCHECKBOX;
      args.text = Widen(row.Caption);
      return std::make_unique<CheckBoxPeer>(parent, args, font, events);
    case ComponentKind::Button:
      args.className = L"BUTTON";
      // Never BS_DEFPUSHBUTTON: Enter starts no command.
      args.style |= BS_PUSHBUTTON;
      args.text = Widen(row.Caption);
      return std::make_unique<ButtonPeer>(parent, args, font, events);
    case ComponentKind::SaveDialog:
      break;
  }
  throw std::logic_error("a save dialog has no window of its own");
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeWin32ControlPeer(HWND parent, const TComponentDesign& row,
                                                       int id, const UiFont& font,
                                                       AccessibleNames& names,
                                                       ControlEvents& events) {
  auto peer = MakePeerOfKind(parent, row, id, font, events);
  peer->UseNames(names);
  return peer;
}
