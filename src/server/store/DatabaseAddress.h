#pragma once

#include <QString>

namespace quillora {

/**
 * Where the store keeps its data: a SQLite file, or a PostgreSQL database given as
 * "postgresql://user:password@host:port/name?option=value".
 */
struct DatabaseAddress
{
    enum class Kind {
        Sqlite,
        Postgres,
    };

    Kind kind = Kind::Sqlite;
    /** The SQLite file. */
    QString path;
    /** PostgreSQL connection fields; port 0 means the driver's default. */
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString databaseName;
    /** Query options joined as the driver's connect options ("sslmode=require;connect_timeout=5"). */
    QString connectOptions;

    /**
     * Reads an address: empty for the default SQLite file
     * ($XDG_DATA_HOME/com.tessel.quillora/server.sqlite), "postgresql://…" or "postgres://…" for
     * PostgreSQL, "sqlite:PATH" or a plain path for SQLite. Throws `ServerError` (InvalidOption)
     * for a PostgreSQL address without a host or database name, or an unknown scheme.
     */
    [[nodiscard]] static DatabaseAddress parse(const QString& text);

    /** The address for messages: the file path, or the PostgreSQL address without its password. */
    [[nodiscard]] QString displayText() const;
};

} // namespace quillora
