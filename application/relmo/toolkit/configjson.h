#pragma once

// A versioned JSON configuration store: one JSON tree kept in memory under the
// root member "v<version>", addressed by '/'-separated key paths, loaded from
// and saved to one file. Every access to the tree is serialised by one lock.
//
// Saving is crash-safe and loses nothing: the file is written to a temporary
// file that is synced and renamed over the old one, and a change made while a
// save runs keeps the store marked as changed. A file that cannot be read or
// parsed at load is moved aside (never overwritten by a later save). A file
// that parses but holds what this version does not take as stored (only
// another version's record, values of the wrong type) is copied aside once
// before the first save replaces it. Members beside this version's record
// are written back into every save as the file held them, byte for byte
// (their text is taken from the file, not from Qt's values, which would
// round numbers and reorder keys), at any depth; a member whose text cannot
// be told apart (a repeated member; all of them where the member scanner and
// Qt's parser disagree) is written as Qt reads it, counts as unread, and the
// original is copied aside as well. A record of this version stored as null
// counts as unread too. So does a repeated
// record of this version (Qt's parser keeps the last), and a text that does
// not parse whole but holds one well-formed record of this version: that
// record is loaded and the rest kept in the copy. Every text of the file,
// keys included, reads as it was written: a U+FEFF is kept wherever it
// stands (a key beginning with one is not this version's record but a member
// beside it); one before the whole document is skipped.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <mutex>
#include <functional>

namespace zuk {

QString sanitizeKeyPath(const QString& keyPath);

class ConfigJson : public QObject
{
    Q_OBJECT

public:
    ConfigJson(const QString& fileName, QString extension, QString directory, bool reset, unsigned short version);
    ~ConfigJson() override;

    unsigned short version() const { return m_version; }
    QString versionString() const;
    QString configFilePath() const { return m_configFilePath; }
    QString configDirPath() const { return m_directory; }

    qint64 lastChangeTimeInMs() const { return m_lastChangeTime.load(); }
    qint64 lastSaveTimeInMs() const { return m_lastSaveTime.load(); }
    void updateChangeTime();
    void updateSaveTime();
    // True when a change (an insert or removal of a saved key) has not yet
    // reached the file.
    bool hasUnsavedChanges() const;

    void addKeyToExcludeFromSaveList(const QString& key);
    void clearExcludeFromSaveList();
    QStringList excludeFromSaveList() const { return m_excluded; }

    QJsonValue value(const QString& keyPath) const;
    QJsonArray valueAsArray(const QString& keyPath) const;
    QJsonObject valueAsObject(const QString& keyPath) const;
    QString valueAsString(const QString& keyPath) const;
    QVariant valueAsVariant(const QString& keyPath) const;
    QVariantList valueAsVariantList(const QString& keyPath) const;
    int valueAsInt(const QString& keyPath) const;
    qint64 valueAsQint64(const QString& keyPath) const;
    double valueAsDouble(const QString& keyPath) const;
    bool valueAsBool(const QString& keyPath) const;

    bool insert(const QString& keyPath, const QJsonValue& value);
    bool insert(const QString& keyPath, const QJsonArray& value);
    bool insert(const QString& keyPath, const QList<QVariant>& value);
    bool insert(const QString& keyPath, const QJsonObject& value);
    bool insert(const QString& keyPath, const QString& value);
    bool insert(const QString& keyPath, const char* value);
    bool insert(const QString& keyPath, const QVariant& value);
    bool insert(const QString& keyPath, int value);
    bool insert(const QString& keyPath, long long value);
    bool insert(const QString& keyPath, double value);
    bool insert(const QString& keyPath, bool value);

    // One step of the recursive insertion: key-path parts and the JSON value
    // slot the step writes into.
    struct Node
    {
        QStringList parts;
        QJsonValueRef slot;
    };
    // The recursive step of insert(): `current` holds the part to write in
    // its slot, `remaining` the parts below it. Missing objects along the
    // path are created; a member that is not an object is replaced.
    bool insertBase(const QJsonValue& value, Node current, Node remaining);

    // Searches a key path within a value tree. Where an object holds the
    // first part, the rest is searched below each of its members in key
    // order; arrays are searched element by element. Null when not found.
    QJsonValue findKey(const QString& keyPath, const QJsonValue& tree) const;
    bool hasKey(const QString& keyPath) const;

    // Removes the top-level member named exactly by the text once hasKey()
    // holds for it (a path such as "a/b" removes nothing but still counts as
    // a change and is signalled). Returns false, changes nothing and emits
    // nothing when hasKey() is false.
    bool remove(const QString& keyPath);

    QString asJson(bool excludeKeys, QJsonDocument::JsonFormat format) const;

    // What one save did. `stamp` is the change stamp the save covered: every
    // change whose stamp (changeStamp() right after it) is not above it is on
    // disk when `ok`, and still only in memory when not.
    struct SaveOutcome
    {
        bool ok = true;
        quint64 stamp = 0;
        int errorNumber = 0;  // errno of the failed step
        QString errorText;    // its text, with the failed step
    };

    virtual void load(bool reset);
    // Writes the store when it changed since the last successful save: into
    // a new file beside the old one, synced, renamed over it, and the folder
    // synced, so the file is whole and the change durable once this returns
    // true. A failure leaves the old file as it was, keeps the store marked
    // as changed and logs a warning with the path and the reason.
    bool save();
    SaveOutcome saveNow();

    // Counts every change of a saved key; savedStamp() is the count the last
    // successful save covered.
    quint64 changeStamp() const { return m_changeCounter.load(); }
    quint64 savedStamp() const { return m_savedCounter.load(); }

    // Writes bytes durably to a path (a new file beside it, synced, renamed
    // over it, the folder synced); returns 0 or the errno of the failed step
    // (named in `step`). The file gets `mode`, or keeps the old file's
    // permissions when `mode` is negative (a new one is 0600). Tests replace it to fail on purpose; a null
    // writer restores the real one.
    using FileWriter = std::function<int(const QString& path, const QByteArray& bytes, QString& step)>;
    void setFileWriter(FileWriter writer);
    static int writeFileDurably(const QString& path, const QByteArray& bytes, QString& step, int mode = -1);

    // Where a file that could not be read or parsed at load was moved; empty
    // when that did not happen.
    QString keptAsidePath() const { return m_keptAsidePath; }

    // This version's record as the file held it at load (empty when nothing
    // was loaded), and the whole record as the store holds it now.
    QJsonObject loadedRecord() const { return m_loadedRecord; }
    QJsonObject record() const;
    // Members of the file's root beside this version's record, as loaded:
    // another version's data, written back untouched by every save.
    QStringList foreignMembers() const;
    // Whether those members are all written back as the file's own text
    // (true also when there are none); false when one or more are written as
    // Qt renders their values and were noted as unread instead.
    bool foreignMembersKeptAsWritten() const;
    // The bytes a save writes now.
    QByteArray fileBytes() const;
    // The paths (a/b/0/c, array elements by index) of every value below
    // `before` that `after` does not hold as it was; members that `after`
    // adds are not listed. `prefix` goes in front of each path.
    static QStringList changedPaths(const QJsonValue& before, const QJsonValue& after,
                                    const QString& prefix = QString());
    // Fields of the loaded file that this version did not take as stored.
    // Before the first save replaces the file, the original is copied beside
    // it as "<file>.unread-<time>" (mode 0600) once, and a warning names the
    // copy and the fields. keepUnreadOriginal() makes the copy now; it is
    // true when nothing needs keeping or the copy exists. A save fails while
    // the copy cannot be made.
    void noteUnreadFields(const QStringList& fields);
    QStringList unreadFields() const { return m_unreadFields; }
    bool keepUnreadOriginal(int* errorNumber = nullptr, QString* errorText = nullptr);
    QString unreadCopyPath() const { return m_unreadCopyPath; }
    // Leftover temporary files of an interrupted durable write of `path`
    // (".<name>.saving-XXXXXX" beside it, and the "<name>.XXXXXX" of earlier
    // versions) are removed; returns how many.
    static int removeLeftoverTempFiles(const QString& path);
    // Every leftover temporary file of an interrupted durable write in
    // `folder` (".<name>.saving-XXXXXX", whatever the file: the form
    // writeFileDurably gives, which no operator's copy has) is removed;
    // returns how many. A temporary that a write of this process still has
    // in hand stays. The store does this for its own folder at construction
    // (and the earlier form for its own file), so each file the service
    // writes there loses its leftovers at start.
    static int removeLeftoverTempFilesIn(const QString& folder);
    // The mkostemp pattern of the temporary file of a durable write of `path`.
    static QString temporaryPathPattern(const QString& path);

protected:
    // Called on the writing thread before a change of `keyPath` reaches the
    // tree (valueChanged or keyRemoved follow once it has).
    virtual void aboutToChange(const QString& keyPath) { (void)keyPath; }

signals:
    void keyRemoved(QString key);
    void valueChanged(QString keyPath, QJsonValue value);

private:
    void calculateConfigPath();
    // The file text of a root with its version's record less the excluded keys.
    static QByteArray renderRoot(QJsonObject root, const QStringList& excluded, const QString& versionKey,
                                 QJsonDocument::JsonFormat format);
    void markChanged(const QString& keyPath);
    void keepBadFileAside(const QString& reason);
    // A text that does not parse whole but holds one well-formed record of
    // this version: loads it and notes the rest as unread. False when the
    // text holds no such record (the caller keeps the file aside).
    bool loadRecordOfUnparsedText(const QByteArray& bytes);
    bool keepUnreadOriginalLocked(int* errorNumber, QString* errorText); // m_saveLock held

    unsigned short m_version;
    QString m_versionKey;  // "v<version>", the member holding this version's record
    QJsonObject m_root;
    QString m_fileName;
    QString m_extension;
    QString m_directory;
    QString m_configFilePath;
    std::atomic<qint64> m_lastChangeTime {0};
    std::atomic<qint64> m_lastSaveTime {0};
    std::atomic<quint64> m_changeCounter {1}; // the first save always writes
    std::atomic<quint64> m_savedCounter {0};
    // A std::mutex, not a QMutex: Qt's waits on a contended QMutex run
    // inside the uninstrumented library, where the thread checker does not
    // see them order the tree's readers after its writers.
    mutable std::mutex m_lock;
    QMutex m_saveLock;
    QStringList m_excluded;
    QString m_keptAsidePath;
    // A member beside this version's record as the file wrote it: its key
    // as read, and the key's and the value's own text.
    struct RawMember
    {
        QString key;
        QByteArray keyText;
        QByteArray valueText;
    };
    QVector<RawMember> m_rawForeign; // guarded by m_lock
    bool m_foreignRaw = true;        // guarded by m_lock
    QByteArray m_loadedBytes;   // the file as read at load
    QJsonObject m_loadedRecord; // its record of this version
    QJsonObject m_loadedForeign; // its other members, as Qt read them
    QStringList m_unreadFields;
    QString m_unreadCopyPath;
    bool m_saveBlocked = false;
    FileWriter m_writer; // guarded by m_saveLock
};

} // namespace zuk
