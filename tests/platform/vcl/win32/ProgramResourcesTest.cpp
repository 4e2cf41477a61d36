// The resources of zorbal.exe itself: the version information and the icon.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace {

// A program's path as Wine shows it: the Unix root is drive Z:.
std::wstring ProgramPath(const std::string& unixPath = ZORBAL_EXE) {
  // ZORBAL_EXE has to be an absolute path: "/b/zorbal.exe" becomes "Z:\b\zorbal.exe", while
  // "b/zorbal.exe" would become "Z:b\zorbal.exe", which Windows resolves against the current
  // folder of drive Z:.
  std::wstring path = Widen(unixPath);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + path;
}

// Both programs carry the same version fields, in Russian (code page 1251) and English
// (1252): the ones Explorer's Details tab shows.
TEST(ProgramResourcesTest, VersionFieldsAreThereInRussianAndEnglish) {
  const struct {
    std::string path;
    const wchar_t* file;
    const wchar_t* descriptionRu;
    const wchar_t* descriptionEn;
  } programs[] = {
      {ZORBAL_EXE, L"zorbal.exe", L"Zorbal", L"Zorbal"},
      {ZORBAL_RENDER_EXE, L"zorbal-render.exe",
       L"Zorbal: \u0442\u0438\u0442\u0443\u043b\u044c\u043d\u044b\u0439 "
       L"\u043b\u0438\u0441\u0442 \u043f\u043e \u043f\u043e\u043b\u044f\u043c "
       L"\u0432 JSON",
       L"Zorbal: the title page from fields in JSON"},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.path);
    const std::wstring path = ProgramPath(program.path);
    DWORD ignored = 0;
    // Zero is how the call reports failure, so the size doubles as the check that a version
    // resource exists. The second argument is a handle that later calls do not need.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    // Owns the whole resource. VerQueryValueW hands out pointers into this buffer, so it must
    // outlive `fixed`, `translation` and `value`, and none of those is freed.
    std::vector<std::byte> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000003u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes: two pairs of language and code page, four WORDs of 2 bytes. It is an
    // assertion because the next lines read up to translation[3].
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 1251);
    EXPECT_EQ(translation[2], 0x0409);
    EXPECT_EQ(translation[3], 1252);

    // A block's name is one translation pair in hexadecimal: language 0x0419 and code page 1251
    // (0x04E3) make 041904E3, and 0x0409 with 1252 (0x04E4) makes 040904E4. A change to the pairs
    // above therefore needs new block names here.
    const struct {
      const wchar_t* block;
      const wchar_t* name;
      const wchar_t* value;
    } strings[] = {
        {L"041904E3", L"FileDescription", program.descriptionRu},
        {L"041904E3", L"ProductName", L"Zorbal"},
        {L"041904E3", L"FileVersion", L"1.3.0.3"},
        {L"041904E3", L"ProductVersion", L"1.3.0.3"},
        {L"041904E3", L"OriginalFilename", program.file},
        {L"041904E3", L"CompanyName",
         L"\u0420\u0430\u0437\u0440\u0430\u0431\u043e\u0442\u0447\u0438\u043a\u0438 Zorbal"},
        {L"040904E4", L"FileDescription", program.descriptionEn},
        {L"040904E4", L"ProductName", L"Zorbal"},
        {L"040904E4", L"FileVersion", L"1.3.0.3"},
        {L"040904E4", L"CompanyName", L"The Zorbal developers"},
        {L"040904E4", L"LegalCopyright", L"\u00a9 2026 The Zorbal developers. MIT licence."},
    };
    for (const auto& entry : strings) {
      SCOPED_TRACE(Narrow(std::wstring(entry.block) + L" " + entry.name));
      wchar_t* value = nullptr;
      // For the third entry this is \StringFileInfo\041904E3\FileVersion.
      const std::wstring query =
          std::wstring(L"\\StringFileInfo\\") + entry.block + L"\\" + entry.name;
      // Stops the test on a missing string, since `value` would still be null for the comparison
      // below.
      ASSERT_TRUE(
          VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
      EXPECT_STREQ(value, entry.value);
    }
  }
}

// The manifest is there and the loader's parser takes it: an activation context made from
// it succeeds only for a well-formed manifest.
TEST(ProgramResourcesTest, ManifestAsksForTheCallersRightsAndParses) {
  for (const std::string& program : {std::string(ZORBAL_EXE), std::string(ZORBAL_RENDER_EXE)}) {
    SCOPED_TRACE(program);
    const std::wstring path = ProgramPath(program);
    // Mapped as data, the program's code does not run and its imports are not loaded; reading
    // resources needs no more.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Type 24 is RT_MANIFEST, and id 1 is the one Windows reads when it starts a program.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Copied with an explicit size, because a resource need not end in a zero, and before
    // FreeLibrary, because `bytes` points into the mapping.
    const std::string manifest(bytes, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // Both must be absent: a dependency on Common-Controls is how a program gets the themed
    // version 6 controls, and activeCodePage changes the ANSI code page of the process.
    EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);

    ACTCTXW context{};
    context.cbSize = sizeof context;
    // The optional fields count only when their flag is set; this one makes lpResourceName valid,
    // so the manifest is taken from resource 1 of the executable.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE activation = CreateActCtxW(&context);
    // Failure is INVALID_HANDLE_VALUE here, not null. The context is created but never activated,
    // so releasing it is all the clean-up there is.
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx(activation);
  }
}

#pragma pack(push, 2)
// With 2-byte packing an entry takes 14 bytes (4 + 4 + 4 + 2), as in the resource. Default
// alignment would pad it to 16, and the loop would misread the second entry.
struct IconGroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
// A header of 6 bytes with `count` entries right behind it; the array of one stands for a tail of
// variable length.
struct IconGroup {
  WORD reserved, type, count;
  IconGroupEntry entries[1];
};
#pragma pack(pop)

// 16, 20, 24, 32, 40 and 48 in 32-bit colour with alpha (20, 24 and 40 are what Windows
// picks at 125 % and 150 %), 16, 32 and 48 also in 16 colours for the classic shell, and
// 256 (stored as PNG) for Explorer's large views.
TEST(ProgramResourcesTest, MainIconHasEachSizeExplorerAsksFor) {
  HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  // MAKELANGID gives 0x0419 here, the language of the first version block.
  HRSRC found = FindResourceExW(program, RT_GROUP_ICON, L"MAINICON",
                                MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
  ASSERT_NE(found, nullptr) << "MAINICON in Russian";
  const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(program, found)));
  ASSERT_NE(group, nullptr);
  std::vector<std::pair<int, int>> images;  // size (256 is stored as 0), bits per pixel
  for (int i = 0; i < group->count; ++i) {
    const IconGroupEntry& entry = group->entries[i];
    EXPECT_EQ(entry.width, entry.height);
    images.emplace_back(entry.width == 0 ? 256 : entry.width, entry.bitCount);
  }
  // Makes the comparison independent of the order in the resource: by size, then by depth, so {16,
  // 4} comes before {16, 32}. Comparing whole vectors also catches an extra or repeated image.
  std::sort(images.begin(), images.end());
  const std::vector<std::pair<int, int>> expected = {{16, 4},  {16, 32}, {20, 32}, {24, 32},
                                                     {32, 4},  {32, 32}, {40, 32}, {48, 4},
                                                     {48, 32}, {256, 32}};
  EXPECT_EQ(images, expected);

  // Zero width and height with LR_DEFAULTSIZE mean the system's icon size, which the mask's width
  // of 32 confirms below.
  HICON icon =
      static_cast<HICON>(LoadImageW(program, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  // GetIconInfo creates new bitmaps that belong to the caller, so they are deleted apart from the
  // icon. A monochrome icon has no colour bitmap, hence the null check.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DestroyIcon(icon);
  FreeLibrary(program);
}

}  // namespace
