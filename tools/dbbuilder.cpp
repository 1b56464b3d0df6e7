/*
 * Builds a SQLite file from SQL scripts. buildDatabase deletes any old file, opens a new one and
 * passes it to runScripts, which wraps every script in one BEGIN/COMMIT, stopping at the first
 * failure and rolling back. execScript turns each sqlite3_exec result into an empty string or
 * error text, the form each function here returns.
 */
#include "dbbuilder.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tamlo::tools {

namespace {

std::string execScript(sqlite3 *db, const std::string &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    std::string error = message ? message : "unknown SQLite error";
    sqlite3_free(message);
    return error;
}

std::string runScripts(sqlite3 *db, const std::vector<std::string> &scripts)
{
    // If BEGIN itself fails, no script runs and the code goes straight to ROLLBACK.
    std::string error = execScript(db, "BEGIN");
    for (const auto &script : scripts) {
        if (!error.empty())
            break;
        error = execScript(db, script);
    }
    if (error.empty())
        return execScript(db, "COMMIT");
    execScript(db, "ROLLBACK");
    return error;
}

} // namespace

bool readTextFile(const std::string &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

std::string buildDatabase(const std::string &path, const std::vector<std::string> &scripts)
{
    std::remove(path.c_str());
    sqlite3 *db = nullptr;
    std::string error;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        error = db ? sqlite3_errmsg(db) : "cannot open " + path;
    else
        error = runScripts(db, scripts);
    // This also runs when opening failed, since sqlite3_open_v2 can still return a handle, and
    // closing a null handle does nothing.
    sqlite3_close(db);
    if (!error.empty())
        std::remove(path.c_str());
    return error;
}

} // namespace tamlo::tools
