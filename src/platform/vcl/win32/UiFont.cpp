// "MS Sans Serif", 8 points at 96 pixels per inch: the font the form was laid out with.
// Only Win32-specific code here.

#include "platform/vcl/win32/UiFont.h"

#include <stdexcept>

namespace {

// 8 points at 96 pixels per inch is a character height of 11 pixels. The layout is in
// pixels for 96 dpi and is not scaled, so neither is the font.
constexpr LONG kCharacterHeight = -11;

}  // namespace

UiFont::UiFont() {
  LOGFONTW face{};
  face.lfHeight = kCharacterHeight;
  face.lfWeight = FW_NORMAL;
  // Asked for by its Cyrillic character set, not DEFAULT_CHARSET: on a system whose code page
  // is not 1251, DEFAULT_CHARSET picks the Western bitmap "MS Sans Serif", which has no
  // Cyrillic, and the Russian labels would draw as black bars.
  face.lfCharSet = RUSSIAN_CHARSET;
  face.lfOutPrecision = OUT_DEFAULT_PRECIS;
  face.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  face.lfQuality = DEFAULT_QUALITY;
  face.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynW(face.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
  font_ = CreateFontIndirectW(&face);
  if (!font_) throw std::runtime_error("CreateFontIndirectW failed");
}

UiFont::~UiFont() { DeleteObject(font_); }

SIZE UiFont::TextExtent(std::wstring_view text) const {
  SIZE size{0, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return size;
  HGDIOBJ previous = SelectObject(dc, font_);
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return size;
}
