/*
 * Runs SQLite statements away from the main thread and hands each result to a callback on the main
 * queue. open(), execute() and close() only post jobs; runOpen(), runStatement() and runClose() do
 * the work on the storage thread, where _db and _cache are used without a lock. Each job holds a
 * shared_ptr to the database, which therefore outlives its pending answers. open() has to come
 * before execute(), which otherwise answers that the database is not open. A damaged file is moved
 * aside and a fresh one started within the same open().
 */
#include "engine/storage/SqlDatabase.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/StorageThread.h"

namespace eng {

// Owns the prepared statements, keyed by their exact SQL text. They belong to one connection and
// must be finalized before it closes, or sqlite3_close_v2 keeps the connection alive behind the
// scenes.
struct SqlDatabase::Cache {
    std::map<std::string, sqlite3_stmt*> statements;
    void clear() {
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        statements.clear();
    }
};

namespace {
constexpr std::size_t kMaxCachedStatements = 64;

// sqlite3_errmsg tells of the latest call on the connection, so this has to run before the next
// call or the close. Without a connection the general text for the code is used.
SqlResult failure(sqlite3* db, const std::string& doing, int code) {
    SqlResult r;
    r.ok = false;
    r.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    r.details = doing + " (SQLite code " + std::to_string(code) + ")";
    return r;
}

// "id" becomes ":id", while "@id" stays as it is, because SQLite looks parameters up with their
// prefix included.
std::string paramName(const std::string& name) {
    if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$' || name[0] == '?')) return name;
    return ":" + name;
}
}  // namespace

// The object must be owned by a shared_ptr from the start, since open(), execute(), close() and
// answer() call shared_from_this().
std::shared_ptr<SqlDatabase> SqlDatabase::create() { return std::shared_ptr<SqlDatabase>(new SqlDatabase()); }

SqlDatabase::~SqlDatabase() {
    // Normally closed through close(); a database dropped without it is closed here.
    if (_cache) _cache->clear();
    if (_db) sqlite3_close_v2(_db);
}

// Called on the storage thread. The count is lowered in the main-queue job just before the
// callback, so a callback does not find its own request still counted. An empty callback is
// allowed.
void SqlDatabase::answer(Callback cb, SqlResult result) {
    auto self = shared_from_this();
    MainQueue::instance().post([self, cb = std::move(cb), result = std::move(result)] {
        if (self->_inFlight > 0) --self->_inFlight;
        if (cb) cb(result);
    });
}

void SqlDatabase::open(const std::string& path, Callback onOpen, TableShape expected) {
    // Set when the opening is asked for, not when it has succeeded; the callback's result tells
    // that.
    _opened = true;
    ++_inFlight;
    auto self = shared_from_this();
    // The lambda is mutable because the callback is moved out of its capture.
    StorageThread::instance().post([self, path, cb = std::move(onOpen), expected = std::move(expected)]() mutable {
        self->answer(std::move(cb), self->runOpen(path, expected));
    });
}

void SqlDatabase::execute(std::string sql, Params params, Callback onDone) {
    ++_inFlight;
    auto self = shared_from_this();
    StorageThread::instance().post(
        [self, sql = std::move(sql), params = std::move(params), cb = std::move(onDone)]() mutable {
            self->answer(std::move(cb), self->runStatement(sql, params));
        });
}

// Takes no callback and is not counted in _inFlight; _opened falls at once, while the connection
// closes later in the job.
void SqlDatabase::close() {
    _opened = false;
    auto self = shared_from_this();
    StorageThread::instance().post([self] { self->runClose(); });
}

namespace {
// Extended codes keep the primary code in the low eight bits: 779, an index corruption, masks to
// 11, which is SQLITE_CORRUPT.
bool damagedCode(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// The first column of the first row of a one-row statement, or "" with rc set.
std::string singleText(sqlite3* db, const char* sql, int& rc) {
    // Success shows as SQLITE_ROW, not SQLITE_OK, and a NULL column also reads as "". The text is
    // copied before sqlite3_finalize frees it.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string text = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                           ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                           : "";
    sqlite3_finalize(stmt);
    return text;
}
// The column names of a table (none when there is no such table); SQLITE_DONE when read.
int tableColumns(sqlite3* db, const std::string& table, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(stmt, 0);
            out.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}
}  // namespace

SqlResult SqlDatabase::runOpen(const std::string& path, const TableShape& expected) {
    if (_db) runClose();
    if (path.empty()) return failure(nullptr, "opening the database: no path", SQLITE_CANTOPEN);
    bool damaged = false;
    SqlResult r = openOnce(path, expected, damaged);
    // Trouble that is not damage, such as a lock or a missing permission, is answered as it is and
    // the file stays where it was.
    if (!damaged) return r;
    // A file that is not a database or fails its check is kept aside, with its journal, and the
    // game starts a fresh one; nothing is deleted.
    std::string why;
    const std::string aside = setFileAside(path, why);
    if (aside.empty()) {
        r.error += "; the damaged file cannot be set aside (" + why + ")";
        return r;
    }
    // SQLite finds the log by the database's name, so it has to follow the move: x.db.damaged gets
    // x.db.damaged-wal, and the fresh x.db does not meet an old log. The -shm file is only an
    // index rebuilt from the log, so it can go. Either file may be absent, and the results are not
    // checked.
    FileOps::current().rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    FileOps::current().unlink((path + "-shm").c_str());
    const std::string note = "storage: the database " + path + " is damaged (" + r.error +
                             "); a fresh one is started, the old file is kept as " + aside;
    MainQueue::instance().post([note] { trace(note); });
    // Tried just once more; damage found this time is answered as an error and does not start
    // another round.
    r = openOnce(path, expected, damaged);
    if (r.ok) r.setAside = aside;
    return r;
}

// On success _db is left open; on each failure it is closed and null again, so runOpen() can move
// the file. `damaged` is set only for trouble that calls for a fresh file.
SqlResult SqlDatabase::openOnce(const std::string& path, const TableShape& expected, bool& damaged) {
    damaged = false;
    // Made readable by the owner only; SQLite gives its journal files the same permissions.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes the call fail when the file exists, which is the normal case and leaves that
    // file alone. SQLite takes a new, empty file as an empty database.
    if (fd >= 0) ::close(fd);
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a connection. It holds the message, so the failure is
        // built first and the connection closed after.
        SqlResult r = failure(_db, "opening " + path, rc);
        damaged = damagedCode(rc);
        sqlite3_close_v2(_db);
        _db = nullptr;
        return r;
    }
    _cache = std::make_unique<Cache>();
    // Waits up to 2000 ms for a lock held by another connection before giving up with a busy
    // error.
    sqlite3_busy_timeout(_db, 2000);
    // The journal mode is answered as a row; anything but "wal" means it did not take.
    std::string mode = singleText(_db, "PRAGMA journal_mode=WAL", rc);
    // Opening alone does not read the file. This is the first statement that does, so a file that
    // is no database shows up here.
    if (rc != SQLITE_ROW) {
        SqlResult r = failure(_db, "opening " + path, rc);
        damaged = damagedCode(rc);
        runClose();
        return r;
    }
    // Not counted as damage: the file is left in place and only the error is answered.
    if (mode != "wal") {
        SqlResult r;
        r.error = "the database did not switch to WAL mode (" + mode + ")";
        r.details = "opening " + path;
        runClose();
        return r;
    }
    // In WAL mode this syncs the log at each commit, so a committed change also survives a power
    // cut.
    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SqlResult r = failure(_db, "opening " + path, rc);
        damaged = damagedCode(rc);
        runClose();
        return r;
    }
    std::string check = singleText(_db, "PRAGMA quick_check", rc);
    // A passing check answers the single row "ok". Other text in the row names a problem and is
    // damage in itself, while an error code counts as damage only if damagedCode() says so.
    if (rc != SQLITE_ROW || check != "ok") {
        SqlResult r = rc == SQLITE_ROW ? SqlResult{} : failure(_db, "checking " + path, rc);
        if (rc == SQLITE_ROW) {
            r.error = "the database fails its check: " + check;
            r.details = "checking " + path;
        }
        damaged = rc == SQLITE_ROW || damagedCode(rc);
        runClose();
        return r;
    }
    if (!expected.table.empty()) {
        std::vector<std::string> columns;
        rc = tableColumns(_db, expected.table, columns);
        if (rc != SQLITE_DONE) {
            SqlResult r = failure(_db, "checking the table " + expected.table + " of " + path, rc);
            damaged = damagedCode(rc);
            runClose();
            return r;
        }
        std::vector<std::string> wanted = expected.columns;
        std::sort(columns.begin(), columns.end());
        std::sort(wanted.begin(), wanted.end());
        // Both lists are sorted, so (id, name) matches (name, id). An empty list means the table
        // does not exist yet, which is fine. Only names are compared, and a mismatch sends the
        // whole file aside through `damaged`.
        if (!columns.empty() && columns != wanted) {
            SqlResult r;
            r.error = "the table " + expected.table + " has other columns than the game uses";
            r.details = "checking " + path;
            damaged = true;
            runClose();
            return r;
        }
    }
    SqlResult ok;
    ok.ok = true;
    return ok;
}

// Finalizes the statements before closing their connection. Calling it again does nothing, since
// the cache is then empty and _db null.
void SqlDatabase::runClose() {
    if (_cache) _cache->clear();
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

SqlResult SqlDatabase::runStatement(const std::string& sql, const Params& params) {
    if (!_db) {
        SqlResult r;
        r.error = "the database is not open";
        r.details = "running " + sql;
        return r;
    }
    sqlite3_stmt* stmt = nullptr;
    // _cache exists whenever _db does, because openOnce() makes it right after opening.
    auto cached = _cache->statements.find(sql);
    if (cached != _cache->statements.end()) {
        stmt = cached->second;
    } else {
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                    &tail);
        if (rc != SQLITE_OK) return failure(_db, "preparing " + sql, rc);
        // Preparing empty text or a lone comment succeeds but gives no statement.
        if (!stmt) {
            SqlResult r;
            r.error = "no statement";
            r.details = "preparing " + sql;
            return r;
        }
        while (tail && *tail && (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == ';')) ++tail;
        // SQLite prepares only the first statement and points `tail` at the rest. Anything but
        // blanks and semicolons there is refused, as it would otherwise be left out silently.
        if (tail && *tail) {
            sqlite3_finalize(stmt);
            SqlResult r;
            r.error = "only one statement may be run at a time";
            r.details = "preparing " + sql;
            return r;
        }
        // At 64 statements the whole cache is emptied. This must come before the new one is added,
        // or it would be finalized before its first run.
        if (_cache->statements.size() >= kMaxCachedStatements) _cache->clear();
        _cache->statements.emplace(sql, stmt);
    }
    // A cached statement may still carry an earlier run's state and values. After clearing, a
    // parameter that `params` does not name is NULL.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);

    for (auto& [name, value] : params) {
        std::string pname = paramName(name);
        // Parameter positions start at 1, so 0 means the statement has no such name.
        int idx = sqlite3_bind_parameter_index(stmt, pname.c_str());
        if (idx == 0) {
            SqlResult r;
            r.error = "no parameter " + pname + " in the statement";
            r.details = "binding " + sql;
            return r;
        }
        int rc = SQLITE_OK;
        switch (value.kind()) {
            case Value::Kind::Null:
                rc = sqlite3_bind_null(stmt, idx);
                break;
            case Value::Kind::Bool:
                rc = sqlite3_bind_int(stmt, idx, value.asBool() ? 1 : 0);
                break;
            case Value::Kind::Number: {
                double d = value.asNumber();
                // Whole numbers are bound as integers, so 3.0 arrives as 3. The limit lies just
                // under 2 to the 63rd, about 9.22e18, beyond which the cast would be undefined.
                // NaN and infinity are bound as NULL.
                if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
                    rc = sqlite3_bind_int64(stmt, idx, static_cast<sqlite3_int64>(d));
                else if (std::isfinite(d))
                    rc = sqlite3_bind_double(stmt, idx, d);
                else
                    rc = sqlite3_bind_null(stmt, idx);
                break;
            }
            case Value::Kind::String: {
                const std::string& s = value.asString();
                // The length is passed along, so zero bytes inside the text are kept, and
                // SQLITE_TRANSIENT makes SQLite take its own copy.
                rc = sqlite3_bind_text64(stmt, idx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            default: {
                SqlResult r;
                r.error = "parameter " + pname + " is not a plain value";
                r.details = "binding " + sql;
                return r;
            }
        }
        if (rc != SQLITE_OK) return failure(_db, "binding " + sql, rc);
    }

    SqlResult result;
    int blobs = 0;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            SqlResult r = failure(_db, "running " + sql, rc);
            sqlite3_reset(stmt);
            return r;
        }
        ValueMap row;
        int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            const char* cname = sqlite3_column_name(stmt, c);
            Value v;
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    // Value numbers are doubles, so integers past 2 to the 53rd lose their lowest
                    // digits.
                    v = Value(static_cast<double>(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    v = Value(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT: {
                    // The text is fetched before its length, the order in which SQLite's byte
                    // count is sure to match the pointer.
                    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    v = Value(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                    break;
                }
                case SQLITE_BLOB:
                    // The field stays in the row as null; the count only feeds the trace below.
                    ++blobs;
                    break;
                default:
                    break;
            }
            row.emplace(cname ? cname : std::to_string(c), std::move(v));
        }
        result.rows.emplace_back(std::move(row));
    }
    result.ok = true;
    // For a statement that changes no rows, such as a SELECT, both numbers still come from an
    // earlier one on this connection.
    result.changes = sqlite3_changes(_db);
    result.lastInsertId = sqlite3_last_insert_rowid(_db);
    // Ends the run and its locks while the statement stays cached for the next call.
    sqlite3_reset(stmt);
    if (blobs > 0) {
        MainQueue::instance().post(
            [blobs] { trace("storage: " + std::to_string(blobs) + " binary field(s) in a result read as nothing"); });
    }
    return result;
}

}  // namespace eng
