#pragma once

#include <memory>

namespace tamlo {
class AppPaths;
class Database;

// Opens the show's database from the program folder; on refusal tells the
// user why and returns null (the program then ends).
std::unique_ptr<Database> openShowDatabase(const AppPaths &paths);

} // namespace tamlo
