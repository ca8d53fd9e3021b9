/*
 * Turns the argument list into a filled DevServerOptions, or into a one-line reason for refusing
 * it, and holds the usage text. Arguments are read strictly in pairs of name and value, with
 * number ranges, answer files and fault kinds checked on the spot; a bad pair ends the parse at
 * once. Rules about the final set of options are tested after the last pair. Options are written
 * in place, so after a false return they hold a partial mix that must not be used.
 */
#include "DevServerOptions.h"

#include <QFile>

namespace Kvl::DevServer {

namespace {

// Both bounds are allowed values. Text that is not a whole decimal number, or one too large for 64
// bits, clears `ok`. On a false return `value` stays as it was.
bool ReadNumber(const QString& text, int64_t low, int64_t high, int64_t& value)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

} // namespace

QString DevServerUsage()
{
    return QStringLiteral(
        "usage: kvl_cloud_devserver --data <folder> [--port <n>] [--bind 127.0.0.1] [--seed <json>]\n"
        "                           [--tls-cert <file> --tls-key <file>] [--token-lifetime <s>]\n"
        "                           [--signature-window <s>] [--max-body <bytes>] [--request-timeout <s>]\n"
        "                           [--max-upload <bytes>] [--jobs <n>] [--engine-dir <folder>]\n"
        "                           [--installer-key <ed25519 pem>]\n"
        "                           [--answer <path>=<file>]...\n"
        "                           [--fault "
        "<path>=malformed|oversized|status500|status503|dropped|hangup|slow|truncated|deep|tampered|unsigned|\n"
        "                                   503|drop|lost]...\n"
        "Ends on SIGTERM or when its standard input closes.\n");
}

bool ParseDevServerOptions(const QStringList& arguments, DevServerOptions& options, QString& error)
{
    // Starts at 1 because the program's own name comes first.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        // Tested before the name is looked at: a lone --foo at the end is reported as lacking a
        // value, not as unknown.
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // The increment consumes the value, so the loop's own step lands on the next name. The
        // value is taken as it stands: in "--port --bind" the text "--bind" is the port, and is
        // refused.
        const QString value = arguments[++i];
        int64_t number = 0;
        bool good = true;
        if (name == QLatin1String("--port")) {
            good = ReadNumber(value, 0, 65535, number);
            // The range above fits an int, so the cast loses nothing. A refused number arrives
            // here as 0, and the `good` test below ends the parse.
            options.port = static_cast<int>(number);
        } else if (name == QLatin1String("--bind")) {
            options.bind = value;
        } else if (name == QLatin1String("--data")) {
            options.dataFolder = value;
        } else if (name == QLatin1String("--seed")) {
            options.seedPath = value;
        } else if (name == QLatin1String("--tls-cert")) {
            options.tlsCertificate = value;
        } else if (name == QLatin1String("--tls-key")) {
            options.tlsKey = value;
        } else if (name == QLatin1String("--token-lifetime")) {
            good = ReadNumber(value, 1, 365LL * 24 * 3600, options.tokenLifetime);
        } else if (name == QLatin1String("--signature-window")) {
            good = ReadNumber(value, 1, 24 * 3600, options.signatureWindow);
        } else if (name == QLatin1String("--max-body")) {
            // The ceiling is 1 TiB. The shift needs the 64-bit literal, as a 32-bit int cannot
            // hold 1 << 40.
            good = ReadNumber(value, 1, 1LL << 40, options.maxBodyBytes);
        } else if (name == QLatin1String("--request-timeout")) {
            good = ReadNumber(value, 1, 600, number);
            options.requestTimeout = static_cast<int>(number);
        } else if (name == QLatin1String("--max-upload")) {
            good = ReadNumber(value, 1, 1LL << 40, options.maxUploadBytes);
        } else if (name == QLatin1String("--jobs")) {
            good = ReadNumber(value, 1, 64, number);
            options.jobWorkers = static_cast<int>(number);
        } else if (name == QLatin1String("--engine-dir")) {
            options.engineFolder = value;
        } else if (name == QLatin1String("--installer-key")) {
            options.installerKey = value;
        } else if (name == QLatin1String("--answer")) {
            // Splits at the first '=': "/a=b=c.xml" gives the path "/a" and the file "b=c.xml".
            // Without an '=' the index is -1, and the test below fails before the file is opened.
            const int equals = value.indexOf(QLatin1Char('='));
            QFile file(value.mid(equals + 1));
            good = equals > 0 && value.startsWith(QLatin1Char('/')) && file.open(QIODevice::ReadOnly)
                   && file.size() <= (1 << 20);
            if (good)
                options.answers[value.left(equals).toStdString()] = file.readAll().toStdString();
        } else if (name == QLatin1String("--fault")) {
            const int equals = value.indexOf(QLatin1Char('='));
            const QString kind = value.mid(equals + 1);
            static const QStringList kinds{
                QStringLiteral("malformed"), QStringLiteral("oversized"), QStringLiteral("status500"),
                QStringLiteral("status503"), QStringLiteral("dropped"),   QStringLiteral("slow"),
                QStringLiteral("truncated"), QStringLiteral("deep"),      QStringLiteral("hangup"),
                QStringLiteral("tampered"),  QStringLiteral("unsigned"),  QStringLiteral("503"),
                QStringLiteral("drop"),      QStringLiteral("lost")};
            good = equals > 0 && value.startsWith(QLatin1Char('/')) && kinds.contains(kind);
            // The path is the key, so a second --fault for the same path replaces the first.
            options.faults[value.left(equals).toStdString()] = kind.toStdString();
        } else {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (!good) {
            error = QStringLiteral("%1 does not take \"%2\"").arg(name, value);
            return false;
        }
    }
    // The server holds test accounts and answers without rate limits: loopback only.
    if (options.bind != QLatin1String("127.0.0.1")) {
        // Judged on the last --bind given, since a repeated option overwrites the earlier one.
        error = QStringLiteral("--bind %1 is refused: the server listens on 127.0.0.1 only").arg(options.bind);
        return false;
    }
    if (options.dataFolder.isEmpty()) {
        error = QStringLiteral("--data is missing");
        return false;
    }
    // True when exactly one of the two is given; both or neither pass.
    if (options.tlsCertificate.isEmpty() != options.tlsKey.isEmpty()) {
        error = QStringLiteral("--tls-cert and --tls-key go together");
        return false;
    }
    return true;
}

} // namespace Kvl::DevServer
