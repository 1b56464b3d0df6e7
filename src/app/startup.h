#pragma once

#include <memory>

namespace tamlo {
class AppPaths;
class Database;

// Opens the show's database from the program folder, kept from other copies
// of the program for as long as it lives; on refusal tells the user why and
// returns null (the program then ends, having changed nothing). Opened
// read-only, without its lock, it tells the user why once, before any window.
std::unique_ptr<Database> openShowDatabase(const AppPaths &paths);

} // namespace tamlo
