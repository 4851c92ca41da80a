#pragma once

#include <QMap>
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
    int connectTimeoutS = 5;
    // libpq's own connection options passed on as given: sslmode, application_name, passfile.
    QMap<QString, QString> options;
    // How long one statement may wait for a lock, and run at all, before it fails: nothing waits
    // for ever behind another program's lock or a stalled server.
    int lockTimeoutMs = 10'000;
    int statementTimeoutMs = 120'000;
    // How long a write whose failure may pass (a server restarting, a lock, a busy file) is tried
    // again before it is given up: a plant's server restarted for an update is waited out.
    int retryForMs = 60'000;

    // How the location is shown to the operator: the file, or the URL without its password.
    QString display() const;
};

// The default: ~/.local/share/qm4250-upload/archive.sqlite.
ArchiveLocation DefaultArchiveLocation();

// "postgresql://user[:password]@host[:port]/db" (or "postgres://"), with the query options
// host, port, sslmode, connect_timeout, application_name and passfile; else a file path. None for
// any other scheme ("sqlite://", "http://", "postgresql:/" with one slash), and for a PostgreSQL
// URL without a database, with a port that is no number, or with an option not in that list. A
// relative file whose name begins like a scheme ("archive:2024.sqlite") is written
// "./archive:2024.sqlite".
std::optional<ArchiveLocation> ParseArchiveLocation(const QString& text);

// The location a front end uses and the text it came from: the text it was given, else
// QM4250_ARCHIVE, else the "archive" key of the per-user config file
// (~/.config/qm4250-upload/archive.ini), else that of the system's
// (/etc/xdg/qm4250-upload/archive.ini, or as XDG_CONFIG_DIRS says), else the default.
struct ChosenLocation {
    QString text;
    std::optional<ArchiveLocation> location;  // none: `text` is not an archive location
};
ChosenLocation ChooseArchiveLocation(const QString& given);

// The "archive" key of an INI file, its value taken whole: commas, semicolons and backslashes
// are part of it. Empty when the file or the key is not there.
QString ConfiguredArchive(const QString& iniFile);

// "not an archive location: <text> (expected …)", any password in the text masked.
QString NotALocationText(const QString& text);

// Said on standard error when a URL holds a password, which other users can see.
inline constexpr const char* kPasswordWarning =
    "warning: the archive URL holds a password, which other users of this machine can see; "
    "put it in ~/.pgpass (or the file PGPASSFILE names) instead";

}  // namespace qm4250
