#pragma once

#include <optional>
#include <string>

namespace app {

// The version text of the executable at path, read from its version resource: "Ver.:" and the
// product version of the string table that the resource's first translation names, in UTF-8.
// None where the file has no version resource or no translation list; "Ver.:" alone where that
// string table has no product version.
std::optional<std::string> ReadVersionText(const std::wstring& path);

}  // namespace app
