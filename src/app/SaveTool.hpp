#pragma once

// Support tools on save files: print one as JSON, or write the file the game would write.

#include <iosfwd>
#include <string>

namespace app {

// Prints the save at `file` as one JSON line; a file that is not a valid save: the reason on
// `err` and status 1.
int save_dump(const std::string& file, std::ostream& out, std::ostream& err);
// Writes the save for the JSON state in the file `json_file` (missing keys: fresh defaults).
int save_write(const std::string& json_file, const std::string& out_file, std::ostream& err);

} // namespace app
