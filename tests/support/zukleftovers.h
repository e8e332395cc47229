// The temporary files a durable write leaves while it runs or when it is cut
// short, for the tests' "no temporary file is left" checks: hidden files
// included, in every form the service's writers have used.
#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace zuktest {

// The names in `dir` that are temporaries of a write: ".<name>.saving-..."
// (the durable writer's form), "<name>.XXXXXX" (six letters and digits, the
// earlier form and QTemporaryFile's) and "*.tmp"; sorted, joined by ", ",
// empty when there is none (a failed check prints them).
inline std::string leftoverTemporaries(const QString& dir)
{
    static const QRegularExpression saving(QStringLiteral("^\\..+\\.saving-"));
    static const QRegularExpression earlier(QStringLiteral("^[^.].*\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    for (const QString& name :
         QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (saving.match(name).hasMatch() || earlier.match(name).hasMatch() || name.endsWith(QStringLiteral(".tmp")))
            found.append(name);
    }
    return found.join(QStringLiteral(", ")).toStdString();
}

}  // namespace zuktest
