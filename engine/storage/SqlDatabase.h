#pragma once
// An asynchronous SQLite connection. Statements run one after the other, in the order issued, on
// the storage thread (StorageThread.h); each answer is posted to eng::MainQueue, so callbacks run
// on the main thread in the order the statements completed.
//
// The database is opened in WAL mode with synchronous FULL, readable by its owner only. A file that
// is not a database or fails its quick check is set aside as "<path>.damaged" (".damaged.1" ...
// beside older copies, with its journal) and a fresh database is started, as is one whose table of
// a given name has other columns than the game uses (TableShape); the open answers ok
// with `setAside` naming the kept copy. Statements are always prepared, and
// every value reaches them as a bound parameter: named parameters ":name" (or "?NNN") of the
// statement text are bound from the parameter list by name, so outside text never becomes SQL.
//
// A result row is a record of the statement's columns by name: INTEGER and REAL read as numbers,
// TEXT as text, NULL as null. A BLOB reads as null (the game never writes one) and is traced.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

struct sqlite3;

namespace eng {

struct SqlResult {
    bool ok = false;
    std::string error;    // the error's message
    std::string details;  // what was being done, and the SQLite error code
    std::vector<Value> rows;
    std::int64_t lastInsertId = 0;
    int changes = 0;
    std::string setAside;  // open: where a damaged database file was moved before a fresh one was made
};

class SqlDatabase : public std::enable_shared_from_this<SqlDatabase> {
public:
    using Params = std::vector<std::pair<std::string, Value>>;
    using Callback = std::function<void(const SqlResult&)>;

    static std::shared_ptr<SqlDatabase> create();
    ~SqlDatabase();

    // A table the database must hold as it is, when it holds it at all: its name and its columns.
    struct TableShape {
        std::string table;
        std::vector<std::string> columns;
    };

    // Opens (creating when missing) the file at `path`; the callback tells whether it worked. A
    // database that holds `expected`'s table with other columns (more, fewer or other names) is
    // handled like a damaged file: set aside, and a fresh one is started.
    void open(const std::string& path, Callback onOpen = nullptr, TableShape expected = {});
    // Runs one statement with named parameters; `onDone` gets its answer (may be empty).
    void execute(std::string sql, Params params = {}, Callback onDone = nullptr);
    void begin(Callback onDone = nullptr) { execute("BEGIN", {}, std::move(onDone)); }
    void commit(Callback onDone = nullptr) { execute("COMMIT", {}, std::move(onDone)); }
    // Closes after everything issued before has run.
    void close();

    // Set on the main thread when open() was issued, cleared by close().
    bool opened() const { return _opened; }

    // Statements issued and not yet answered (main thread view; for tests and benchmarks).
    std::size_t inFlight() const { return _inFlight; }

private:
    SqlDatabase() = default;
    // Storage-thread side.
    SqlResult runOpen(const std::string& path, const TableShape& expected);
    SqlResult openOnce(const std::string& path, const TableShape& expected, bool& damaged);
    SqlResult runStatement(const std::string& sql, const Params& params);
    void runClose();
    void answer(Callback cb, SqlResult result);

    sqlite3* _db = nullptr;  // touched only on the storage thread
    bool _opened = false;
    std::size_t _inFlight = 0;
    struct Cache;
    std::unique_ptr<Cache> _cache;  // prepared statements by text, storage thread only
};

}  // namespace eng
