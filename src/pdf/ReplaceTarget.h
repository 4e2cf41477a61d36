#pragma once
// Writing a file by way of a temporary one beside it, so the target never holds half a
// file. The one step that the shared atomic-replace primitive takes over.

#include <functional>
#include <string>

// `produce` writes the temporary file whose path it is given (it may throw); `complete`
// judges what it wrote. Only a complete file is renamed over `target`; on every other
// path the temporary is removed and an existing target keeps its content. False when
// the file was not complete; a failed file step (folder gone, target read-only) raises
// EInOutError with its Windows code.
bool ReplaceTarget(const std::string& target,
                   const std::function<void(const std::string&)>& produce,
                   const std::function<bool(const std::string&)>& complete);
