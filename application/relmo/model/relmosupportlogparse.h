#pragma once

// What the support log takes out of host program output: the boot duration
// from `systemd-analyze` and the end of the boot window from `uptime -s`,
// and the login secrets, wherever they appear. Header-only on Qt Core, so
// the fuzz entry point needs nothing else.

#include <QChar>
#include <QList>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace relmo_supportlog {

constexpr int kBootSecondsFallback = 120;
constexpr char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// What `cut -d <delimiter> -f <field>` prints for one line: the field
// (counted from 1), or the whole line when it has no delimiter.
inline QString cutField(const QString& line, QChar delimiter, int field)
{
    if (!line.contains(delimiter))
        return line;
    return line.section(delimiter, field - 1, field - 1);
}

// Line `index` (from 0) of a program's output; empty when it has fewer.
inline QString lineAt(const QString& text, int index)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (index >= lines.size() || (index == lines.size() - 1 && lines.at(index).isEmpty()))
        return QString();
    return lines.at(index);
}

// Seconds of the boot: the total of `systemd-analyze time` ("... = 4.6s"),
// converted by `timespan` (the output of `systemd-analyze timespan <total>`,
// whose second line holds the microseconds) and rounded up to the next whole
// second; 120 when either is missing or not a count.
inline int bootSeconds(const QString& analyzeTime, const std::function<QString(const QString& total)>& timespan)
{
    const QString total = cutField(lineAt(analyzeTime, 0), QLatin1Char('='), 2).trimmed();
    if (total.isEmpty())
        return kBootSecondsFallback;
    // Sounder: only the second line holds the microseconds; a one-line output (an
    // error text, another version's form) is read as no count, not as one.
    const QString micro = cutField(lineAt(timespan(total), 1), QLatin1Char(':'), 2).trimmed();
    bool ok = false;
    const qulonglong us = micro.toULongLong(&ok);
    // A day or more is a misread, not a boot: the usual window keeps the journal query bounded.
    if (!ok || micro.isEmpty() || us / 1000000 >= qulonglong(24 * 3600))
        return kBootSecondsFallback;
    return int(us / 1000000 + 1);
}

// The end of the boot window: the boot time (`uptime -s`, local time) plus
// the boot's seconds; empty when the boot time is not a time.
inline QString bootWindowEnd(const QString& uptimeOutput, int seconds)
{
    const QDateTime boot = QDateTime::fromString(uptimeOutput.trimmed(), QLatin1String(kTimeFormat));
    return boot.addSecs(seconds).toString(QLatin1String(kTimeFormat));
}

constexpr char kRemoved[] = "[removed]";

// The parts of a stored secret that must not be shown either: the whole
// text, and for a hash of the form "$argon2id$v=19$m=...$salt$digest" its
// salt and digest, each taken without regard to case. Parts shorter than six
// characters are left out (they would match ordinary text).
inline QStringList secretParts(const QString& secret)
{
    QStringList parts;
    const QString whole = secret.trimmed();
    if (whole.size() >= 6)
        parts << whole;
    if (whole.startsWith(QLatin1Char('$'))) {
        for (const QString& part : whole.split(QLatin1Char('$'), Qt::SkipEmptyParts))
            if (part.size() >= 16 && !part.contains(QLatin1Char('=')))
                parts << part;
    }
    return parts;
}

// The shapes in which programs print a credential's value, each with what
// is left of it: the value becomes "[removed]", its name stays. Names are
// taken without regard to case.
struct CredentialShape {
    const char* what;
    const char* pattern;      // the value is the last capture
    const char* replacement;  // keeps the captures before the value
};
// A name that stands for a password: password, passwd, passphrase, pwd,
// pass, and longer names ending in one (currentPassword, db_pass).
#define RELMO_PASSWORD_NAME R"re((?:[A-Za-z0-9]*[_-])?(?:password|passwd|passphrase|pwd|pass)|[a-z0-9]+password)re"
inline const CredentialShape* credentialShapes(int* count)
{
    static const CredentialShape shapes[] = {
        // --password X, --password=X, --db-pass X, --pwd X
        {"a long option", R"re((--(?:)re" RELMO_PASSWORD_NAME R"re())([ \t]+|=)(?!\[removed\])([^\s"']+))re", R"(\1\2)"},
        // -p X (or -pX) after a user option: mysql -u admin -p X
        {"-p after a user option",
         R"re(((?:^|\s)(?:-u|--user|--username)(?:[ \t]+|=)\S+[ \t]+-p)([ \t]*)(?!\[removed\])([^\s"']+))re", R"(\1\2)"},
        // "passwd": "x", 'pwd': 'x'
        {"a quoted member",
         R"re((["'](?:)re" RELMO_PASSWORD_NAME R"re()["'][ \t]*[:=][ \t]*)(["'])(?!\[removed\])((?:[^"'\\]|\\.)+))re",
         R"(\1\2)"},
        // password%3DX in a URL or a form body
        {"URL-encoded", R"re((\b(?:)re" RELMO_PASSWORD_NAME R"re()%3D)(?!\[removed\])([^&\s"']+))re", R"(\1)"},
        // YAML: password: with the value on the next line
        {"a value on the next line",
         R"re((\b(?:)re" RELMO_PASSWORD_NAME R"re()["']?[ \t]*:[ \t]*\r?\n[ \t]*)(?!\[removed\])([^\r\n]+))re", R"(\1)"},
        // pwd=X, pass: X, password = X
        {"an assignment", R"re((\b(?:)re" RELMO_PASSWORD_NAME R"re()[ \t]*[:=][ \t]*)(?!\[removed\])([^\s"',;&]+))re",
         R"(\1)"},
    };
    *count = int(sizeof shapes / sizeof shapes[0]);
    return shapes;
}
#undef RELMO_PASSWORD_NAME

// `text` with the value of every credential shape (credentialShapes)
// replaced by "[removed]".
inline QString redactCredentialShapes(QString text)
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        int count = 0;
        const CredentialShape* shapes = credentialShapes(&count);
        for (int i = 0; i < count; ++i)
            list << QRegularExpression(QString::fromLatin1(shapes[i].pattern),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        return list;
    }();
    int count = 0;
    const CredentialShape* shapes = credentialShapes(&count);
    for (int i = 0; i < count; ++i)
        text.replace(patterns.at(i), QString::fromLatin1(shapes[i].replacement) + QLatin1String(kRemoved));
    return text;
}

// `text` with the login's secrets removed: the rest of every line after an
// "Authorization:" or "X-API-KEY:" header name, Basic credentials of admin
// ("Basic <base64 of admin:...>") and the clear "admin:<password>" form, the
// value of every credential shape (redactCredentialShapes), and every part
// of the given secrets, all without regard to case.
inline QString redactSecrets(QString text, const QStringList& secrets)
{
    static const QRegularExpression header(QStringLiteral("(authorization|x-api-key)([ \\t]*[:=])[^\\r\\n]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The token of "admin:..." in base64 begins with "YWRtaW4" (any case of
    // the scheme word, the token as it is).
    static const QRegularExpression basic(QStringLiteral("\\b([Bb][Aa][Ss][Ii][Cc])[ \\t]+YWRtaW4[A-Za-z0-9+/]*=*"));
    static const QRegularExpression clear(QStringLiteral("\\b(admin):[^\\s\"',;]+"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString removed = QLatin1String(kRemoved);
    for (const QString& secret : secrets)
        for (const QString& part : secretParts(secret))
            text.replace(part, removed, Qt::CaseInsensitive);
    text.replace(header, QStringLiteral("\\1\\2 ") + removed);
    text.replace(basic, QStringLiteral("\\1 ") + removed);
    text.replace(clear, QStringLiteral("\\1:") + removed);
    return redactCredentialShapes(text);
}

// `text` with every line that looks like a credential assignment replaced
// by "[removed]": a line holding "password", "passwd" or "passphrase" (any
// case, also inside a longer name such as currentPassword, a closing quote
// allowed) followed by "=" or ":" ("password=", "passwd: x",
// "\"password\": \"...\""). The whole line goes, not only its value: a
// clear password may stand anywhere on such a line. Line ends are kept.
inline QString removeCredentialLines(const QString& text)
{
    static const QRegularExpression assignment(QStringLiteral("(password|passwd|passphrase)[\"']?[ \t]*[:=]"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(assignment))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!line.contains(assignment))
            continue;
        const bool cr = line.endsWith(QLatin1Char('\r'));
        line = QLatin1String(kRemoved);
        if (cr)
            line += QLatin1Char('\r');
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace relmo_supportlog
