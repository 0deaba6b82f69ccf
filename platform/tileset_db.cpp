// The one module that speaks SQLite. Every statement is prepared with bound parameters; the
// progress handler counts virtual-machine steps over every query of a connection and interrupts
// past the budget. A load, and each rebuild of a following mosaic, opens a connection of its own,
// so the budget bounds the whole work of one, however many queries it makes.
#include "platform/tileset_db.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/internal/paths.h"

namespace {

// Steps of SQLite's virtual machine all queries of a connection may take together: far beyond
// the indexed lookups of a load, reached in well under a second by a query that never ends or by
// many queries that each nearly do. Counted in steps, not time, so a file is refused alike on
// every run and machine.
constexpr int kProgressInterval = 1000;
constexpr int kProgressBudget = 20000;  // x kProgressInterval steps

}  // namespace

struct TilesetDb {
    sqlite3 *db = nullptr;
    int progressCalls = 0;     // since the connection opened
    bool interrupted = false;  // the current query was cut off
};

namespace {

int Progress(void *context) {
    TilesetDb *t = static_cast<TilesetDb *>(context);
    if (++t->progressCalls <= kProgressBudget) return 0;
    t->interrupted = true;
    return 1;
}

// A URI for the file with every byte outside the unreserved set escaped.
std::string FileUri(const std::string &hostPath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : hostPath) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

TilesetResult ResultOf(TilesetDb *t, int rc) {
    if (t->interrupted || rc == SQLITE_INTERRUPT) return TILESET_TOO_SLOW;
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) return TILESET_NOT_DATABASE;
    return TILESET_FAILED;
}

// A statement under what is left of the connection's step budget. Once it is spent, no further
// statement runs: a query shorter than the progress interval would otherwise still get through.
struct Query {
    TilesetDb *t;
    sqlite3_stmt *stmt = nullptr;
    int rc = SQLITE_OK;
    Query(TilesetDb *tileset, const char *sql) : t(tileset) {
        t->interrupted = t->progressCalls > kProgressBudget;
        rc = t->interrupted ? SQLITE_INTERRUPT : sqlite3_prepare_v2(t->db, sql, -1, &stmt, nullptr);
    }
    ~Query() { sqlite3_finalize(stmt); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    bool Ok() const { return rc == SQLITE_OK && stmt != nullptr; }
    void Bind(int index, int value) {
        if (Ok()) rc = sqlite3_bind_int(stmt, index, value);
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() {
        if (!Ok()) return rc;
        int r = sqlite3_step(stmt);
        if (r != SQLITE_ROW && r != SQLITE_DONE) rc = r;
        return r;
    }
    TilesetResult Failure() const { return ResultOf(t, rc == SQLITE_OK ? SQLITE_ERROR : rc); }
};

}  // namespace

HTILESET TilesetOpen(LPCWSTR devicePath, TilesetResult *result) {
    *result = TILESET_NOT_FOUND;
    const std::string host = PlatformDeviceToHostPath(devicePath);
    struct stat st;
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    TilesetDb *t = new TilesetDb;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(FileUri(host).c_str(), &t->db, flags, nullptr) != SQLITE_OK) {
        *result = TILESET_NOT_DATABASE;
        TilesetClose(t);
        return nullptr;
    }
    sqlite3_db_config(t->db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(t->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(t->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(t->db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_limit(t->db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_progress_handler(t->db, kProgressInterval, Progress, t);

    // The schema is read here, so a file that is no database fails now.
    Query q(t, "SELECT count(*) FROM sqlite_master WHERE name = 'tiles' AND type IN ('table', 'view')");
    if (q.Step() != SQLITE_ROW) {
        *result = q.Failure();
        TilesetClose(t);
        return nullptr;
    }
    const int tiles = sqlite3_column_int(q.stmt, 0);
    if (tiles == 0) {
        *result = TILESET_NO_TILES;
        TilesetClose(t);
        return nullptr;
    }
    Query columns(t, "SELECT zoom_level, tile_column, tile_row, tile_data FROM tiles LIMIT 0");
    if (!columns.Ok()) {
        *result = columns.Failure() == TILESET_FAILED ? TILESET_NO_TILES : columns.Failure();
        TilesetClose(t);
        return nullptr;
    }
    *result = TILESET_OK;
    return t;
}

void TilesetClose(HTILESET t) {
    if (!t) return;
    sqlite3_close_v2(t->db);
    delete t;
}

TilesetResult TilesetMetadata(HTILESET t, const char *name, char *out, size_t size) {
    if (size) out[0] = '\0';
    Query q(t, "SELECT value FROM metadata WHERE name = ?1 LIMIT 1");
    if (q.Ok()) q.rc = sqlite3_bind_text(q.stmt, 1, name, -1, SQLITE_TRANSIENT);
    // No such entry and no metadata table alike give TILESET_FAILED.
    if (q.Step() != SQLITE_ROW) return t->interrupted ? TILESET_TOO_SLOW : TILESET_FAILED;
    const unsigned char *text = sqlite3_column_text(q.stmt, 0);
    const int length = sqlite3_column_bytes(q.stmt, 0);
    if (!text || size == 0) return TILESET_FAILED;
    const size_t n = static_cast<size_t>(length) < size - 1 ? static_cast<size_t>(length) : size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return TILESET_OK;
}

TilesetResult TilesetDeepestLevel(HTILESET t, int *zoom) {
    Query q(t, "SELECT max(zoom_level) FROM tiles");
    if (q.Step() != SQLITE_ROW) return q.Failure();
    if (sqlite3_column_type(q.stmt, 0) == SQLITE_NULL) return TILESET_FAILED;
    *zoom = sqlite3_column_int(q.stmt, 0);
    return TILESET_OK;
}

TilesetResult TilesetHasLevel(HTILESET t, int zoom, int *present) {
    Query q(t, "SELECT 1 FROM tiles WHERE zoom_level = ?1 LIMIT 1");
    q.Bind(1, zoom);
    const int r = q.Step();
    if (r != SQLITE_ROW && r != SQLITE_DONE) return q.Failure();
    *present = r == SQLITE_ROW;
    return TILESET_OK;
}

TilesetResult TilesetLevelSpan(HTILESET t, int zoom, int *minColumn, int *maxColumn, int *minRow, int *maxRow) {
    // One aggregate a query, so that each is answered from the index where there is one.
    static const char *const kSql[4] = {
        "SELECT min(tile_column) FROM tiles WHERE zoom_level = ?1",
        "SELECT max(tile_column) FROM tiles WHERE zoom_level = ?1",
        "SELECT min(tile_row) FROM tiles WHERE zoom_level = ?1",
        "SELECT max(tile_row) FROM tiles WHERE zoom_level = ?1",
    };
    int *out[4] = {minColumn, maxColumn, minRow, maxRow};
    for (int i = 0; i < 4; i++) {
        Query q(t, kSql[i]);
        q.Bind(1, zoom);
        if (q.Step() != SQLITE_ROW) return q.Failure();
        if (sqlite3_column_type(q.stmt, 0) == SQLITE_NULL) return TILESET_FAILED;
        *out[i] = sqlite3_column_int(q.stmt, 0);
    }
    return TILESET_OK;
}

TilesetResult TilesetEachTile(HTILESET t, int zoom, int column0, int column1, int row0, int row1,
                              int (*take)(void *context, const TilesetTile &tile), void *context) {
    // length() of a blob reads only the record's header, so a tile over the limit is never loaded.
    Query q(t,
            "SELECT tile_column, tile_row, length(tile_data), "
            "CASE WHEN length(tile_data) <= ?6 THEN tile_data END FROM tiles "
            "WHERE zoom_level = ?1 AND tile_column BETWEEN ?2 AND ?3 AND tile_row BETWEEN ?4 AND ?5");
    q.Bind(1, zoom);
    q.Bind(2, column0);
    q.Bind(3, column1);
    q.Bind(4, row0);
    q.Bind(5, row1);
    q.Bind(6, kTilesetTileByteLimit);
    for (;;) {
        const int r = q.Step();
        if (r == SQLITE_DONE) return TILESET_OK;
        if (r != SQLITE_ROW) return q.Failure();
        TilesetTile tile;
        tile.column = sqlite3_column_int(q.stmt, 0);
        tile.row = sqlite3_column_int(q.stmt, 1);
        const sqlite3_int64 length = sqlite3_column_int64(q.stmt, 2);
        tile.bytes = nullptr;
        tile.size = length > 0 ? static_cast<size_t>(length) : 0;
        if (length > 0 && length <= kTilesetTileByteLimit && sqlite3_column_type(q.stmt, 3) != SQLITE_NULL) {
            tile.bytes = static_cast<const uint8_t *>(sqlite3_column_blob(q.stmt, 3));
            tile.size = static_cast<size_t>(sqlite3_column_bytes(q.stmt, 3));
            if (tile.size > static_cast<size_t>(kTilesetTileByteLimit)) tile.bytes = nullptr;
        }
        if (!take(context, tile)) return TILESET_OK;
    }
}
