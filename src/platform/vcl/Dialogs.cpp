// The save-file dialog component: the proposal goes in, the chosen path comes out.

#include "platform/vcl/Dialogs.h"

#include <cstddef>
#include <string_view>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Platform.h"

namespace {

// The dialog's file-name buffer holds MAX_PATH characters.
constexpr std::size_t kFileNameRoom = 260;

// The length in bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The longest head of `text` that fits `room` UTF-16 code units (as Windows counts
// characters), never ending inside a UTF-8 sequence.
std::string_view CutToCharacters(std::string_view text, std::size_t room) {
  std::size_t pos = 0;
  std::size_t units = 0;
  while (pos < text.size()) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[pos]));
    if (pos + length > text.size()) length = 1;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
        length = 1;  // a cut sequence: its lead stands alone
        break;
      }
    }
    const std::size_t width = length == 4 ? 2 : 1;  // beyond U+FFFF: a surrogate pair
    if (units + width > room) break;
    units += width;
    pos += length;
  }
  return text.substr(0, pos);
}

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

TSaveDialog::TSaveDialog(TComponent* Owner, const TComponentDesign& design)
    : TComponent(Owner, design.Name),
      DefaultExt(design.DefaultExt ? design.DefaultExt : ""),
      Filter(JoinFilter(design.Text)),
      FilterIndex(design.FilterIndex) {}

bool TSaveDialog::Execute() {
  SaveDialogRequest request;
  request.FileName = std::string(CutToCharacters(FileName, kFileNameRoom));
  request.DefaultExt = DefaultExt;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  if (!Application->Services().RunSaveDialog(request)) return false;
  FileName = request.FileName;
  FilterIndex = request.FilterIndex;
  return true;
}
