#pragma once

#include <QString>
#include <optional>

namespace qm4250 {

// Where the archive lives: a SQLite file on the workstation, or a PostgreSQL database for a plant.
struct ArchiveLocation {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString path;  // SQLite: the file
    QString host;  // PostgreSQL: a host name, an address, or a socket folder ("/run/postgresql")
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // How the location is shown to the operator: the file, or the URL without its password.
    QString display() const;
};

// The default: ~/.local/share/qm4250-upload/archive.sqlite.
ArchiveLocation DefaultArchiveLocation();

// "postgresql://user[:password]@host[:port]/db", with "?host=/socket/folder" for a Unix socket;
// "sqlite:///path/file.sqlite" or a plain path for SQLite. None for a URL of another kind.
std::optional<ArchiveLocation> ParseArchiveLocation(const QString& url);

// The location a front end uses: the URL it was given, else QM4250_ARCHIVE, else the "archive"
// key of the per-user config file (~/.config/qm4250-upload/archive.ini), else the default.
std::optional<ArchiveLocation> ChooseArchiveLocation(const QString& given);

}  // namespace qm4250
