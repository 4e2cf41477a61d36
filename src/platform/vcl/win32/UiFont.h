#pragma once
// The one font of the window and every control, and the text measuring that goes with it.
// Only Win32-specific code here.

#include <string_view>

#include "platform/rtl/Windows.h"

class UiFont {
 public:
  UiFont();
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  HFONT Handle() const { return font_; }
  // The size `text` takes on one line in this font, in pixels.
  SIZE TextExtent(std::wstring_view text) const;

 private:
  HFONT font_;
};
