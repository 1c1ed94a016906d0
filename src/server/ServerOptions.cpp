#include "server/ServerOptions.h"

#include "server/ServerError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace quillora {

namespace {

[[noreturn]] void refuse(const QString& message)
{
    throw ServerError(ServerError::Kind::InvalidOption, message);
}

/** One option as the service reads it: its name, its variable, and what its value sets. */
struct OptionDescription
{
    QString name;
    QString environmentVariable;
    bool takesValue;
    std::function<void(ServerOptions&, const QString&)> apply;
};

void parseListen(ServerOptions& options, const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        refuse(QStringLiteral("--listen needs HOST:PORT, got \"%1\"").arg(text));
    }
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    bool portOk = false;
    const uint port = text.mid(colon + 1).toUInt(&portOk);
    if (!portOk || port > 65535) {
        refuse(QStringLiteral("--listen has an invalid port in \"%1\"").arg(text));
    }
    QHostAddress address;
    if (host == QLatin1String("localhost")) {
        address = QHostAddress(QHostAddress::LocalHost);
    } else if (host == QLatin1String("*")) {
        address = QHostAddress(QHostAddress::AnyIPv4);
    } else if (!address.setAddress(host)) {
        refuse(QStringLiteral("--listen needs a numeric IP address or localhost, got \"%1\"").arg(host));
    }
    options.listenHost = address;
    options.listenPort = static_cast<quint16>(port);
}

qint64 parseSeconds(const QString& option, const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0) {
        refuse(QStringLiteral("%1 needs a whole number of seconds, got \"%2\"").arg(option, text));
    }
    return value;
}

double parsePositive(const QString& option, const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) {
        refuse(QStringLiteral("%1 needs a positive number, got \"%2\"").arg(option, text));
    }
    return value;
}

int parseCount(const QString& option, const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) {
        refuse(QStringLiteral("%1 needs a positive whole number, got \"%2\"").arg(option, text));
    }
    return value;
}

/** The option's field: a member of the options or of their connection limits. */
template <typename Owner, typename T> T& field(ServerOptions& options, T Owner::*member)
{
    if constexpr (std::is_same_v<Owner, ConnectionLimits>) {
        return options.limits.*member;
    } else {
        return options.*member;
    }
}

std::vector<OptionDescription> limitOptionDescriptions()
{
    const auto number = [](const char* name, const char* variable, auto member) {
        const QString option = QLatin1String(name);
        return OptionDescription{
            option, QLatin1String(variable), true,
            [option, member](ServerOptions& o, const QString& v) { field(o, member) = parsePositive(option, v); }};
    };
    const auto count = [](const char* name, const char* variable, auto member) {
        const QString option = QLatin1String(name);
        return OptionDescription{
            option, QLatin1String(variable), true,
            [option, member](ServerOptions& o, const QString& v) { field(o, member) = parseCount(option, v); }};
    };
    return {
        number("--header-timeout", "QUILLORA_SERVER_HEADER_TIMEOUT", &ConnectionLimits::headerTimeout),
        number("--body-timeout", "QUILLORA_SERVER_BODY_TIMEOUT", &ConnectionLimits::bodyTimeout),
        number("--body-min-rate", "QUILLORA_SERVER_BODY_MIN_RATE", &ConnectionLimits::bodyMinRate),
        number("--idle-timeout", "QUILLORA_SERVER_IDLE_TIMEOUT", &ConnectionLimits::idleTimeout),
        count("--max-connections", "QUILLORA_SERVER_MAX_CONNECTIONS", &ConnectionLimits::maxConnections),
        count("--max-connections-per-client", "QUILLORA_SERVER_MAX_CONNECTIONS_PER_CLIENT",
              &ConnectionLimits::maxConnectionsPerClient),
        count("--database-connections", "QUILLORA_SERVER_DATABASE_CONNECTIONS", &ServerOptions::databaseConnections),
        count("--max-presets", "QUILLORA_SERVER_MAX_PRESETS", &ServerOptions::maxPresets),
        count("--daily-polish-limit", "QUILLORA_SERVER_DAILY_POLISH_LIMIT", &ServerOptions::dailyPolishLimit),
        count("--upstream-concurrency", "QUILLORA_SERVER_UPSTREAM_CONCURRENCY", &ServerOptions::upstreamConcurrency),
        count("--engine-threads", "QUILLORA_SERVER_ENGINE_THREADS", &ServerOptions::engineThreads),
        number("--upstream-queue-timeout", "QUILLORA_SERVER_UPSTREAM_QUEUE_TIMEOUT",
               &ServerOptions::upstreamQueueTimeout),
        {QStringLiteral("--tls-cert"), QStringLiteral("QUILLORA_SERVER_TLS_CERT"), true,
         [](ServerOptions& o, const QString& v) { o.tlsCertificate = v; }},
        {QStringLiteral("--tls-key"), QStringLiteral("QUILLORA_SERVER_TLS_KEY"), true,
         [](ServerOptions& o, const QString& v) { o.tlsKey = v; }},
        {QStringLiteral("--max-answer-bytes"), QStringLiteral("QUILLORA_SERVER_MAX_ANSWER_BYTES"), true,
         [](ServerOptions& o, const QString& v) {
             o.maxAnswerBytes = static_cast<qint64>(parsePositive(QStringLiteral("--max-answer-bytes"), v));
         }},
    };
}

std::vector<OptionDescription> optionDescriptions(bool& modeGiven)
{
    std::vector<OptionDescription> descriptions = {
        {QStringLiteral("--listen"), QStringLiteral("QUILLORA_SERVER_LISTEN"), true, parseListen},
        {QStringLiteral("--database"), QStringLiteral("QUILLORA_SERVER_DATABASE"), true,
         [](ServerOptions& o, const QString& v) { o.database = v; }},
        {QStringLiteral("--engine"), QStringLiteral("QUILLORA_SERVER_ENGINE"), true,
         [](ServerOptions& o, const QString& v) {
             if (v == QLatin1String("rules")) {
                 o.engine = EngineKind::Rules;
             } else if (v == QLatin1String("openai")) {
                 o.engine = EngineKind::OpenAi;
             } else {
                 refuse(QStringLiteral("--engine must be rules or openai, got \"%1\"").arg(v));
             }
         }},
        {QStringLiteral("--mode"), QStringLiteral("QUILLORA_SERVER_MODE"), true,
         [&modeGiven](ServerOptions& o, const QString& v) {
             if (v == QLatin1String("local")) {
                 o.mode = AuthMode::Local;
             } else if (v == QLatin1String("token")) {
                 o.mode = AuthMode::Token;
             } else {
                 refuse(QStringLiteral("--mode must be local or token, got \"%1\"").arg(v));
             }
             modeGiven = true;
         }},
        {QStringLiteral("--force-local"), QStringLiteral("QUILLORA_SERVER_FORCE_LOCAL"), false,
         [](ServerOptions& o, const QString& v) { o.forceLocal = v != QLatin1String("0") && !v.isEmpty(); }},
        {QStringLiteral("--no-fallback"), QStringLiteral("QUILLORA_SERVER_NO_FALLBACK"), false,
         [](ServerOptions& o, const QString& v) { o.fallback = v == QLatin1String("0") || v.isEmpty(); }},
        {QStringLiteral("--latest-version"), QStringLiteral("QUILLORA_SERVER_LATEST_VERSION"), true,
         [](ServerOptions& o, const QString& v) { o.latestVersion = v; }},
        {QStringLiteral("--latest-url"), QStringLiteral("QUILLORA_SERVER_LATEST_URL"), true,
         [](ServerOptions& o, const QString& v) { o.latestUrl = v; }},
        {QStringLiteral("--access-ttl"), QStringLiteral("QUILLORA_SERVER_ACCESS_TTL"), true,
         [](ServerOptions& o, const QString& v) { o.accessTtl = parseSeconds(QStringLiteral("--access-ttl"), v); }},
        {QStringLiteral("--refresh-ttl"), QStringLiteral("QUILLORA_SERVER_REFRESH_TTL"), true,
         [](ServerOptions& o, const QString& v) { o.refreshTtl = parseSeconds(QStringLiteral("--refresh-ttl"), v); }},
        {QStringLiteral("--upstream-budget"), QStringLiteral("QUILLORA_SERVER_UPSTREAM_BUDGET"), true,
         [](ServerOptions& o, const QString& v) {
             bool ok = false;
             const double seconds = v.toDouble(&ok);
             if (!ok || !std::isfinite(seconds) || seconds <= 0) {
                 refuse(QStringLiteral("--upstream-budget needs a positive number of seconds, got \"%1\"").arg(v));
             }
             o.upstreamBudget = seconds;
         }},
        {QStringLiteral("--openai-base-url"), QStringLiteral("QUILLORA_OPENAI_BASE_URL"), true,
         [](ServerOptions& o, const QString& v) { o.openAi.baseUrl = QUrl(v, QUrl::StrictMode); }},
        {QStringLiteral("--openai-model"), QStringLiteral("QUILLORA_OPENAI_MODEL"), true,
         [](ServerOptions& o, const QString& v) { o.openAi.model = v; }},
        {QStringLiteral("--openai-api-key"), QStringLiteral("QUILLORA_OPENAI_API_KEY"), true,
         [](ServerOptions& o, const QString& v) { o.openAi.apiKey = v; }},
        {QStringLiteral("--dictionary"), QStringLiteral("QUILLORA_SERVER_DICTIONARY"), true,
         [](ServerOptions& o, const QString& v) { o.dictionaryPaths = v.split(QLatin1Char(':'), Qt::SkipEmptyParts); }},
        {QStringLiteral("--rules-data"), QStringLiteral("QUILLORA_SERVER_RULES_DATA"), true,
         [](ServerOptions& o, const QString& v) { o.rulesDataPath = v; }},
        {QStringLiteral("--wordnet"), QStringLiteral("QUILLORA_SERVER_WORDNET"), true,
         [](ServerOptions& o, const QString& v) { o.wordnetPath = v; }},
    };
    for (OptionDescription& description : limitOptionDescriptions()) {
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

void validate(ServerOptions& options, bool modeGiven)
{
    if (!modeGiven) {
        // Local mode is the default only where no other host can reach the service.
        options.mode = options.listenHost.isLoopback() ? AuthMode::Local : AuthMode::Token;
    }
    if (options.command == ServerOptions::Command::Serve && options.mode == AuthMode::Local &&
        !options.listenHost.isLoopback() && !options.forceLocal) {
        refuse(QStringLiteral("refusing --mode local on %1: local mode serves one implicit user without any token, so "
                              "anyone who can reach this address could read and change that user's presets; listen "
                              "on a loopback address, use --mode token, or pass --force-local")
                   .arg(options.listenText()));
    }
    if (options.tlsCertificate.isEmpty() != options.tlsKey.isEmpty()) {
        refuse(QStringLiteral("--tls-cert and --tls-key must be given together"));
    }
    if (options.latestVersion.isEmpty() != options.latestUrl.isEmpty()) {
        refuse(QStringLiteral("--latest-version and --latest-url must be given together"));
    }
    if (!options.latestUrl.isEmpty()) {
        const QUrl url(options.latestUrl, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
            refuse(QStringLiteral("--latest-url needs an absolute URL, got \"%1\"").arg(options.latestUrl));
        }
    }
    if (options.engine == EngineKind::OpenAi && options.command == ServerOptions::Command::Serve) {
        if (options.openAi.baseUrl.isEmpty()) {
            options.openAi.baseUrl = QUrl(QStringLiteral("https://api.openai.com/v1"));
        }
        const QString scheme = options.openAi.baseUrl.scheme();
        if (!options.openAi.baseUrl.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            refuse(QStringLiteral("--openai-base-url needs an http or https address"));
        }
        if (options.openAi.model.isEmpty()) {
            refuse(QStringLiteral("the openai engine needs a model: pass --openai-model or set QUILLORA_OPENAI_MODEL"));
        }
    }
}

} // namespace

ServerOptions ServerOptions::parse(const QStringList& arguments, const QProcessEnvironment& environment)
{
    ServerOptions options;
    bool modeGiven = false;
    const std::vector<OptionDescription> descriptions = optionDescriptions(modeGiven);

    for (const OptionDescription& description : descriptions) {
        const QString value = environment.value(description.environmentVariable);
        if (!value.isEmpty()) {
            description.apply(options, value);
        }
    }

    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.command = Command::Help;
            return options;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            positional.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const auto description =
            std::find_if(descriptions.begin(), descriptions.end(),
                         [&name](const OptionDescription& candidate) { return candidate.name == name; });
        if (description == descriptions.end()) {
            refuse(QStringLiteral("unknown option %1 (see --help)").arg(name));
        }
        QString value;
        if (!description->takesValue) {
            if (equals >= 0) {
                refuse(QStringLiteral("%1 takes no value").arg(name));
            }
            value = QStringLiteral("1");
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            refuse(QStringLiteral("%1 needs a value").arg(name));
        }
        description->apply(options, value);
    }

    if (!positional.isEmpty()) {
        if (positional.size() == 3 && positional.at(0) == QLatin1String("users") &&
            positional.at(1) == QLatin1String("add")) {
            options.command = Command::AddUser;
            options.userName = positional.at(2).trimmed();
            if (options.userName.isEmpty() || options.userName.size() > 100) {
                refuse(QStringLiteral("a user name needs 1 to 100 characters"));
            }
        } else {
            refuse(QStringLiteral("unknown command \"%1\"; the only command is \"users add NAME\"")
                       .arg(positional.join(QLatin1Char(' '))));
        }
    }

    validate(options, modeGiven);
    return options;
}

QString ServerOptions::listenText() const
{
    const QString host = listenHost.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(listenHost.toString())
                             : listenHost.toString();
    return QStringLiteral("%1:%2").arg(host).arg(listenPort);
}

QString ServerOptions::usage()
{
    return QStringLiteral(
        "Usage: quillora-server [options]\n"
        "       quillora-server users add NAME [--database URL]\n"
        "\n"
        "The Quillora backend service: rewrites text once per preset and keeps each user's presets.\n"
        "\n"
        "Options (each also read from the environment variable in brackets):\n"
        "  --listen HOST:PORT        address to serve on, default 127.0.0.1:8740 [QUILLORA_SERVER_LISTEN]\n"
        "  --database URL            SQLite file path or sqlite:PATH, or postgresql://user:pass@host:port/db\n"
        "                            with libpq options in the query (?sslmode=require); default\n"
        "                            $XDG_DATA_HOME/com.tessel.quillora/server.sqlite [QUILLORA_SERVER_DATABASE]\n"
        "  --engine rules|openai     rewriting engine, default rules [QUILLORA_SERVER_ENGINE]\n"
        "  --mode local|token        local: one implicit user, no token; token: bearer tokens.\n"
        "                            Default local on a loopback address, token otherwise [QUILLORA_SERVER_MODE]\n"
        "  --force-local             allow local mode on a non-loopback address [QUILLORA_SERVER_FORCE_LOCAL]\n"
        "  --latest-version V        newest app version, sent as X-Latest-App-Version\n"
        "                            [QUILLORA_SERVER_LATEST_VERSION]\n"
        "  --latest-url URL          its download address, sent as X-Latest-App-URL [QUILLORA_SERVER_LATEST_URL]\n"
        "  --access-ttl SECONDS      access token lifetime, default 3600 [QUILLORA_SERVER_ACCESS_TTL]\n"
        "  --refresh-ttl SECONDS     refresh token lifetime, default 2592000 [QUILLORA_SERVER_REFRESH_TTL]\n"
        "  --upstream-budget SECONDS time the openai engine may take per polishing, default 45\n"
        "                            [QUILLORA_SERVER_UPSTREAM_BUDGET]\n"
        "  --openai-base-url URL     OpenAI-compatible API base, default https://api.openai.com/v1\n"
        "                            [QUILLORA_OPENAI_BASE_URL]\n"
        "  --openai-model NAME       model to ask [QUILLORA_OPENAI_MODEL]\n"
        "  --openai-api-key KEY      API key (prefer the variable) [QUILLORA_OPENAI_API_KEY]\n"
        "  --no-fallback             with the openai engine, report a failed preset instead of answering\n"
        "                            it with the rules engine [QUILLORA_SERVER_NO_FALLBACK]\n"
        "  --dictionary PATH[:PATH]  hunspell word lists for the rules engine, default\n"
        "                            /usr/share/hunspell/en_US.dic:/usr/share/hunspell/en_GB.dic\n"
        "                            [QUILLORA_SERVER_DICTIONARY]\n"
        "  --rules-data DIR          the rules engine's tables [QUILLORA_SERVER_RULES_DATA]\n"
        "  --wordnet DIR             WordNet database, default /usr/share/wordnet [QUILLORA_SERVER_WORDNET]\n"
        "\n"
        "Limits:\n"
        "  --header-timeout SECONDS  time to send a request's headers, default 10 [QUILLORA_SERVER_HEADER_TIMEOUT]\n"
        "  --body-timeout SECONDS    grace for a body on top of --body-min-rate, default 10\n"
        "                            [QUILLORA_SERVER_BODY_TIMEOUT]\n"
        "  --body-min-rate BYTES     slowest accepted body, bytes per second, default 1024\n"
        "                            [QUILLORA_SERVER_BODY_MIN_RATE]\n"
        "  --idle-timeout SECONDS    keep-alive wait for the next request, default 30 [QUILLORA_SERVER_IDLE_TIMEOUT]\n"
        "  --max-connections N       open connections in total, default 512 [QUILLORA_SERVER_MAX_CONNECTIONS]\n"
        "  --max-connections-per-client N\n"
        "                            open connections from one address, default 128\n"
        "                            [QUILLORA_SERVER_MAX_CONNECTIONS_PER_CLIENT]\n"
        "  --database-connections N  database connections, default 4 for PostgreSQL, 1 for SQLite\n"
        "                            [QUILLORA_SERVER_DATABASE_CONNECTIONS]\n"
        "  --max-presets N           presets per user, default 50 [QUILLORA_SERVER_MAX_PRESETS]\n"
        "  --max-answer-bytes N      largest polishing answer, default 4194304 [QUILLORA_SERVER_MAX_ANSWER_BYTES]\n"
        "  --daily-polish-limit N    polishings per user and UTC day, default no limit\n"
        "                            [QUILLORA_SERVER_DAILY_POLISH_LIMIT]\n"
        "  --upstream-concurrency N  upstream requests in flight, one per preset, default 8\n"
        "                            [QUILLORA_SERVER_UPSTREAM_CONCURRENCY]\n"
        "  --upstream-queue-timeout SECONDS\n"
        "                            wait for a free upstream slot before answering 503, default 30\n"
        "                            [QUILLORA_SERVER_UPSTREAM_QUEUE_TIMEOUT]\n"
        "  --engine-threads N        threads of the rules engine, default one per processor core\n"
        "                            [QUILLORA_SERVER_ENGINE_THREADS]\n"
        "  --tls-cert FILE           PEM certificate chain; with --tls-key, serve HTTPS [QUILLORA_SERVER_TLS_CERT]\n"
        "  --tls-key FILE            PEM private key of the certificate [QUILLORA_SERVER_TLS_KEY]\n"
        "\n"
        "  -h, --help                show this text\n"
        "  --version                 show the version\n"
        "\n"
        "users add NAME prints the new user's first tokens as {\"access_token\": ..., \"refresh_token\": ...}.\n"
        "SIGTERM or SIGINT stops the service after the requests in progress have been answered.\n");
}

QString ServerOptions::defaultRulesDataPath()
{
    // An installed service finds its tables relative to its own binary, wherever the prefix is.
    if (QCoreApplication::instance() != nullptr) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quillora-server/rules"));
        if (QFileInfo::exists(installed)) {
            return QDir::cleanPath(installed);
        }
    }
    return QStringLiteral(QUILLORA_RULES_DATA_DIR);
}

} // namespace quillora
