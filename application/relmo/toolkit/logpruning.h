#pragma once

#include <QList>
#include <QString>

namespace zuk {

// One kind of log file in a directory (for example crash logs "<root>*.log")
// and the number of them to keep.
class LogType
{
public:
    LogType(const QString& label, const QString& directory, const QString& rootName, int maxCount,
            const QString& suffix, bool sortOldestFirst);

    const QString& label() const { return m_label; }
    const QString& directory() const { return m_directory; }
    const QString& rootName() const { return m_rootName; }
    const QString& suffix() const { return m_suffix; }
    int maxCount() const { return m_maxCount; }
    bool sortOldestFirst() const { return m_sort; }

    // Deletes the oldest files of this kind until at most maxCount remain;
    // returns the number of files deleted. Whatever the sort flag, the files
    // deleted are always the oldest ones.
    int roll() const;

private:
    QString m_label;
    QString m_directory;
    QString m_rootName;
    QString m_suffix;
    int m_maxCount;
    bool m_sort;
};

class LogRoller
{
public:
    LogRoller() = default;
    explicit LogRoller(const QList<LogType>& list);

    void setList(const QList<LogType>& list);
    const QList<LogType>& list() const { return m_list; }

    static void roll(const QList<LogType>& list, bool verbose);
    void roll(bool verbose) const;

private:
    QList<LogType> m_list;
};

} // namespace zuk
