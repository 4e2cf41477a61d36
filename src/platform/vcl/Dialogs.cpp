// The save-file dialog component: the proposal goes in, the chosen path comes out.

#include "platform/vcl/Dialogs.h"

#include <cstddef>
#include <string_view>

#include "platform/rtl/Utf16.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Platform.h"

namespace {

// The dialog's file-name buffer holds MAX_PATH characters, counted in UTF-16 units.
constexpr std::size_t kFileNameRoom = 260;

std::string JoinFilter(const std::vector<std::string>& parts) {
  std::string filter;
  for (const std::string& part : parts) {
    if (!filter.empty()) filter += '|';
    filter += part;
  }
  return filter;
}

}  // namespace

std::string ExtensionOfFileType(const std::string& filter, int index) {
  if (index < 1) return {};
  // The pattern of entry `index` is the (2 * index)-th part.
  std::size_t start = 0;
  for (int part = 1; part < 2 * index; ++part) {
    start = filter.find('|', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::string pattern = filter.substr(start, filter.find('|', start) - start);
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string extension = pattern.substr(2);
  if (extension.find_first_of("*?;.") != std::string::npos) return {};
  return extension;
}

TSaveDialog::TSaveDialog(TForm* Owner, const TComponentDesign& design)
    : DefaultExt(design.DefaultExt ? design.DefaultExt : ""),
      Filter(JoinFilter(design.Filter)),
      FilterIndex(design.FilterIndex),
      boxes_(Owner->System()) {}

bool TSaveDialog::Execute() {
  SaveDialogRequest request;
  request.FileName = std::string(CutToUtf16Units(FileName, kFileNameRoom));
  request.DefaultExt = DefaultExt;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  if (!boxes_.RunSaveDialog(request)) return false;
  FileName = request.FileName;
  FilterIndex = request.FilterIndex;
  return true;
}
