#pragma once

#include <string>
#include <vector>

namespace tamlo::tools {

// Creates a new SQLite file at `path` (replacing any file there) and runs the
// given SQL scripts into it in one transaction. Returns an empty string on
// success, else the error text; on failure no file is left behind.
std::string buildDatabase(const std::string &path, const std::vector<std::string> &scripts);

// Reads a whole file; returns false when it cannot be read.
bool readTextFile(const std::string &path, std::string &out);

} // namespace tamlo::tools
