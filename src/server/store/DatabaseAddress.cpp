#include "server/store/DatabaseAddress.h"

#include "server/ServerError.h"

#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace quillora {

namespace {

DatabaseAddress parsePostgres(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    DatabaseAddress address;
    address.kind = DatabaseAddress::Kind::Postgres;
    address.host = url.host();
    address.port = url.port(0);
    address.user = url.userName(QUrl::FullyDecoded);
    address.password = url.password(QUrl::FullyDecoded);
    address.databaseName = url.path(QUrl::FullyDecoded).mid(1);
    if (!url.isValid() || address.host.isEmpty() || address.databaseName.isEmpty()) {
        throw ServerError(ServerError::Kind::InvalidOption,
                          QStringLiteral("--database needs postgresql://user:password@host:port/name, got \"%1\"")
                              .arg(address.displayText()));
    }
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // libpq reads "key=value" pairs separated by spaces; a value with spaces or quotes, such
        // as options=-c synchronous_commit=off, must be quoted.
        QString quoted = value;
        if (value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('\'')) ||
            value.contains(QLatin1Char('\\'))) {
            quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
            quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
        }
        options.append(key + QLatin1Char('=') + quoted);
    }
    address.connectOptions = options.join(QLatin1Char(';'));
    return address;
}

} // namespace

DatabaseAddress DatabaseAddress::parse(const QString& text)
{
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        return parsePostgres(text);
    }
    DatabaseAddress address;
    if (text.isEmpty()) {
        address.path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/com.tessel.quillora/server.sqlite");
    } else if (text.startsWith(QLatin1String("sqlite://"))) {
        address.path = QUrl(text).path(QUrl::FullyDecoded);
    } else if (text.startsWith(QLatin1String("sqlite:"))) {
        address.path = text.mid(7);
    } else if (text.contains(QLatin1String("://"))) {
        throw ServerError(ServerError::Kind::InvalidOption,
                          QStringLiteral("--database supports SQLite paths and postgresql:// addresses, got \"%1\"")
                              .arg(text.section(QLatin1String("://"), 0, 0) + QStringLiteral("://…")));
    } else {
        address.path = text;
    }
    if (address.path.isEmpty()) {
        throw ServerError(ServerError::Kind::InvalidOption, QStringLiteral("--database has an empty SQLite path"));
    }
    return address;
}

QString DatabaseAddress::displayText() const
{
    if (kind == Kind::Sqlite) {
        return path;
    }
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty()) {
        text += user + QLatin1Char('@');
    }
    text += host;
    if (port != 0) {
        text += QLatin1Char(':') + QString::number(port);
    }
    return text + QLatin1Char('/') + databaseName;
}

} // namespace quillora
