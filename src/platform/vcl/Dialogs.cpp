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

TSaveDialog::TSaveDialog(TComponent* Owner, const TComponentDesign& design)
    : TComponent(Owner, design.Name),
      DefaultExt(design.DefaultExt ? design.DefaultExt : ""),
      Filter(JoinFilter(design.Text)),
      FilterIndex(design.FilterIndex) {}

bool TSaveDialog::Execute() {
  SaveDialogRequest request;
  request.FileName = std::string(CutToUtf16Units(FileName, kFileNameRoom));
  request.DefaultExt = DefaultExt;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  if (!Application->Services().RunSaveDialog(request)) return false;
  FileName = request.FileName;
  return true;
}
