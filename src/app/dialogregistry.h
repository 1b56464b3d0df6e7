#pragma once

class fm_main;

namespace tamlo {
class Database;

// Makes every window of the program openable by name from the windows that
// open it.
void registerDialogs(fm_main &main, Database &db);

} // namespace tamlo
