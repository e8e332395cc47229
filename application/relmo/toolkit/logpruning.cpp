#include "logpruning.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zuk {

LogType::LogType(const QString& label, const QString& directory, const QString& rootName, int maxCount,
                 const QString& suffix, bool sortOldestFirst)
    : m_label(label)
    , m_directory(directory)
    , m_rootName(rootName)
    , m_suffix(suffix)
    , m_maxCount(maxCount)
    , m_sort(sortOldestFirst)
{
}

int LogType::roll() const
{
    QDir dir(m_directory);
    if (!dir.exists())
        return 0;
    // Name filters match without regard to letter case.
    QFileInfoList files = dir.entryInfoList(QStringList() << (m_rootName + QStringLiteral("*") + m_suffix),
                              QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Oldest first; equal times in descending name order. A kind built with
    // the sort flag clear is listed the same way, so that pruning never
    // deletes the newest files.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta < tb;
        return a.fileName() > b.fileName();
    });
    const int keep = std::max(0, m_maxCount);
    int deleted = 0;
    while (files.size() > keep) {
        const QFileInfo info = files.takeFirst();
        if (QFile::remove(info.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

LogRoller::LogRoller(const QList<LogType>& list)
    : m_list(list)
{
}

void LogRoller::setList(const QList<LogType>& list)
{
    if (&list == &m_list)
        return;
    m_list = list;
}

void LogRoller::roll(const QList<LogType>& list, bool verbose)
{
    for (const LogType& type : list) {
        const int count = type.roll();
        if (count > 0 && verbose) {
            const QString removed = count == 1 ? QStringLiteral("removed 1 log of type")
                                               : QStringLiteral("removed %1 logs of type").arg(count);
            qInfo().noquote() << removed << "[" << type.label() << "] to get the number of logs down to"
                              << type.maxCount();
        }
    }
}

void LogRoller::roll(bool verbose) const
{
    roll(m_list, verbose);
}

} // namespace zuk
