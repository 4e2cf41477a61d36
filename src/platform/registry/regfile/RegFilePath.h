#pragma once
// Where the Linux settings file lives.

#include <string>

// ${XDG_CONFIG_HOME:-$HOME/.config}/zorbal/registry.reg; a relative or empty
// XDG_CONFIG_HOME is ignored, as the XDG base directory rules say, and without
// HOME the account's home folder is used.
std::string DefaultRegFilePath();
