#include "server/ServerOptions.h"
#include "server/ServerError.h"
#include "server/store/DatabaseAddress.h"

#include "support/QtPrinters.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace quillora {
namespace {

ServerOptions parse(const QStringList& arguments, const QStringList& environment = {})
{
    QProcessEnvironment env;
    for (const QString& entry : environment) {
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    }
    return ServerOptions::parse(arguments, env);
}

TEST(ServerOptionsTest, OptionsOverrideTheirEnvironmentVariables)
{
    const QStringList environment = {QStringLiteral("QUILLORA_SERVER_LISTEN=127.0.0.1:9000"),
                                     QStringLiteral("QUILLORA_SERVER_MODE=token"),
                                     QStringLiteral("QUILLORA_SERVER_LATEST_VERSION=2.0.0"),
                                     QStringLiteral("QUILLORA_SERVER_LATEST_URL=https://example.com/get"),
                                     QStringLiteral("QUILLORA_OPENAI_MODEL=from-env")};
    const ServerOptions fromEnvironment = parse({}, environment);
    EXPECT_EQ(fromEnvironment.listenPort, 9000);
    EXPECT_EQ(fromEnvironment.mode, AuthMode::Token);
    EXPECT_EQ(fromEnvironment.latestVersion, QStringLiteral("2.0.0"));

    const ServerOptions overridden = parse(
        {QStringLiteral("--listen=[::1]:9100"), QStringLiteral("--mode"), QStringLiteral("local"),
         QStringLiteral("--engine"), QStringLiteral("openai"), QStringLiteral("--access-ttl"), QStringLiteral("0")},
        environment);
    EXPECT_EQ(overridden.listenText(), QStringLiteral("[::1]:9100"));
    EXPECT_EQ(overridden.mode, AuthMode::Local);
    EXPECT_EQ(overridden.engine, EngineKind::OpenAi);
    EXPECT_EQ(overridden.openAi.model, QStringLiteral("from-env"));
    EXPECT_EQ(overridden.openAi.baseUrl, QUrl(QStringLiteral("https://api.openai.com/v1")));
    EXPECT_EQ(overridden.accessTtl, 0);

    const ServerOptions addUser = parse({QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("alice")});
    EXPECT_EQ(addUser.command, ServerOptions::Command::AddUser);
    EXPECT_EQ(addUser.userName, QStringLiteral("alice"));
}

TEST(ServerOptionsTest, ModeDefaultsToTokenAwayFromLoopbackAndLocalThereIsRefusedUnlessForced)
{
    EXPECT_EQ(parse({QStringLiteral("--listen"), QStringLiteral("0.0.0.0:8740")}).mode, AuthMode::Token);
    EXPECT_EQ(parse({QStringLiteral("--listen"), QStringLiteral("0.0.0.0:8740"), QStringLiteral("--mode"),
                     QStringLiteral("local"), QStringLiteral("--force-local")})
                  .mode,
              AuthMode::Local);
    try {
        (void)parse({QStringLiteral("--listen"), QStringLiteral("0.0.0.0:8740"), QStringLiteral("--mode"),
                     QStringLiteral("local")});
        ADD_FAILURE() << "local mode on a public address was accepted";
    } catch (const ServerError& error) {
        EXPECT_TRUE(error.localizedDescription().contains(QLatin1String("anyone who can reach this address")));
    }
}

TEST(ServerOptionsTest, BadOptionsAreRefusedWithAMessageNamingThem)
{
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{QStringLiteral("--listen"), QStringLiteral("8740")}, QStringLiteral("HOST:PORT")},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:99999")}, QStringLiteral("invalid port")},
        {{QStringLiteral("--listen"), QStringLiteral("example.com:80")}, QStringLiteral("numeric IP address")},
        {{QStringLiteral("--engine"), QStringLiteral("magic")}, QStringLiteral("rules or openai")},
        {{QStringLiteral("--engine"), QStringLiteral("openai")}, QStringLiteral("needs a model")},
        {{QStringLiteral("--access-ttl"), QStringLiteral("-5")}, QStringLiteral("whole number of seconds")},
        {{QStringLiteral("--latest-version"), QStringLiteral("1.0")}, QStringLiteral("must be given together")},
        {{QStringLiteral("--database")}, QStringLiteral("--database needs a value")},
        {{QStringLiteral("--header-timeout"), QStringLiteral("0")},
         QStringLiteral("--header-timeout needs a positive")},
        {{QStringLiteral("--body-min-rate"), QStringLiteral("fast")},
         QStringLiteral("--body-min-rate needs a positive")},
        {{QStringLiteral("--max-connections"), QStringLiteral("1.5")}, QStringLiteral("--max-connections needs")},
        {{QStringLiteral("--tls-cert"), QStringLiteral("cert.pem")}, QStringLiteral("--tls-cert and --tls-key")},
        {{QStringLiteral("users"), QStringLiteral("remove"), QStringLiteral("x")}, QStringLiteral("unknown command")},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            (void)parse(arguments);
            ADD_FAILURE() << arguments.join(QLatin1Char(' ')).toStdString() << " was accepted";
        } catch (const ServerError& error) {
            EXPECT_EQ(error.kind(), ServerError::Kind::InvalidOption);
            EXPECT_TRUE(error.localizedDescription().contains(message)) << error.localizedDescription().toStdString();
        }
    }
}

TEST(DatabaseAddressTest, ReadsSqlitePathsAndPostgresAddresses)
{
    const DatabaseAddress postgres =
        DatabaseAddress::parse(QStringLiteral("postgresql://quill:s%40cret@db.internal:5433/quillora?sslmode=require"));
    EXPECT_EQ(postgres.kind, DatabaseAddress::Kind::Postgres);
    EXPECT_EQ(postgres.user, QStringLiteral("quill"));
    EXPECT_EQ(postgres.password, QStringLiteral("s@cret"));
    EXPECT_EQ(postgres.host, QStringLiteral("db.internal"));
    EXPECT_EQ(postgres.port, 5433);
    EXPECT_EQ(postgres.databaseName, QStringLiteral("quillora"));
    EXPECT_EQ(postgres.connectOptions, QStringLiteral("sslmode=require"));
    EXPECT_FALSE(postgres.displayText().contains(QLatin1String("s@cret")));
    EXPECT_EQ(
        DatabaseAddress::parse(QStringLiteral("postgresql://h/d?options=-c%20synchronous_commit%3Doff")).connectOptions,
        QStringLiteral("options='-c synchronous_commit=off'"));

    EXPECT_EQ(DatabaseAddress::parse(QStringLiteral("sqlite:/var/lib/q.sqlite")).path,
              QStringLiteral("/var/lib/q.sqlite"));
    EXPECT_EQ(DatabaseAddress::parse(QStringLiteral("relative.sqlite")).path, QStringLiteral("relative.sqlite"));
    EXPECT_TRUE(DatabaseAddress::parse(QString()).path.endsWith(QLatin1String("/com.tessel.quillora/server.sqlite")));
    EXPECT_THROW((void)DatabaseAddress::parse(QStringLiteral("mysql://x/y")), ServerError);
    EXPECT_THROW((void)DatabaseAddress::parse(QStringLiteral("postgresql://host-only")), ServerError);
}

} // namespace
} // namespace quillora
