#include "configjson.h"

#include "jsonmembers.h"

#include "system/zukstring.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <cstdio>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

QString sanitizeKeyPath(const QString& keyPath)
{
    QString path = keyPath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path.replace(QStringLiteral("/*/"), QStringLiteral("/"));
    path.replace(QStringLiteral("//"), QStringLiteral("/")); // one pass: a///b gives a//b
    return path;
}

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The temporaries the durable writer of this process has made and not yet
// renamed or removed (their encoded paths), which a sweep leaves alone.
std::mutex& writesInFlightLock()
{
    static std::mutex lock;
    return lock;
}

QSet<QByteArray>& writesInFlight()
{
    static QSet<QByteArray> paths;
    return paths;
}

// Removes the listed leftovers of durable writes, but none that a write of
// this process still has in hand; returns how many went.
int removeLeftovers(const QFileInfoList& entries, const std::function<bool(const QString&)>& isLeftover)
{
    int removed = 0;
    for (const QFileInfo& info : entries) {
        if (info.isSymLink() || !isLeftover(info.fileName()))
            continue;
        const QByteArray path = QFile::encodeName(info.filePath());
        std::lock_guard<std::mutex> locker(writesInFlightLock());
        if (writesInFlight().contains(path))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
        else if (errno != ENOENT)
            qWarning().noquote() << "ConfigJson: could not remove the temporary file" << info.filePath();
    }
    return removed;
}

// ".<name>.saving-" and the six characters mkostemp gives (the durable
// writer's temporary of any file): a name no operator gives a copy.
const QRegularExpression& temporaryNameForm()
{
    static const QRegularExpression form(QStringLiteral("^\\.(.+)\\.saving-[A-Za-z0-9]{6}$"));
    return form;
}

// JSON text read from a file, parsed as a request body is: a raw U+FEFF in
// a string (a key's included) is kept, which Qt's parser drops at a string's
// start; one before the whole document is still skipped.
QJsonDocument parseKeepingMarks(const QByteArray& text, QJsonParseError* error = nullptr)
{
    std::string escaped;
    if (!json_escape_byte_order_marks(text.constData(), std::size_t(text.size()), escaped))
        return QJsonDocument::fromJson(text, error);
    return QJsonDocument::fromJson(QByteArray(escaped.data(), int(escaped.size())), error);
}

// A member's key as a JSON parser reads its text (escapes undone); empty
// when the text is no well-formed string.
QString decodedKey(const QByteArray& text, const JsonMemberSpan& span)
{
    const QByteArray keyText = text.mid(span.keyBegin, span.keyEnd - span.keyBegin);
    return parseKeepingMarks("[" + keyText + "]").array().at(0).toString();
}

} // namespace

ConfigJson::ConfigJson(const QString& fileName, QString extension, QString directory, bool reset,
                       unsigned short version)
    : QObject(nullptr)
    , m_version(version < 2 ? 2 : version)
    , m_versionKey(QStringLiteral("v%1").arg(m_version))
    , m_fileName(fileName)
    , m_extension(std::move(extension))
    , m_directory(std::move(directory))
{
    calculateConfigPath();
    m_root.insert(versionString(), QJsonObject());
    const int removed = removeLeftoverTempFiles(m_configFilePath);
    if (removed > 0)
        qInfo().noquote() << "ConfigJson: removed" << removed << "temporary file(s) of an interrupted save of"
                          << m_configFilePath;
    // Every other file of the folder written durably (the unread copies and
    // whatever else the service keeps there) loses its leftovers as well.
    const int others = removeLeftoverTempFilesIn(m_directory);
    if (others > 0)
        qInfo().noquote() << "ConfigJson: removed" << others << "temporary file(s) of interrupted writes in"
                          << m_directory;
    ConfigJson::load(reset);
}

ConfigJson::~ConfigJson() = default;

QString ConfigJson::versionString() const
{
    return m_versionKey;
}

void ConfigJson::calculateConfigPath()
{
    QString extension = m_extension;
    if (!extension.startsWith(QLatin1Char('.')))
        extension.prepend(QLatin1Char('.'));
    QString path = QStringLiteral("%1/%2").arg(m_directory, m_fileName);
    if (!path.endsWith(extension))
        path += extension;
    m_configFilePath = path;
    if (!QDir(m_directory).exists() && !QDir().mkpath(m_directory)) {
        std::fprintf(stderr, "[err] in ZukConfigJson::calculateConfigPath() could not mkpath() for: %s\n",
                     m_directory.toUtf8().constData());
    }
}

void ConfigJson::updateChangeTime()
{
    m_lastChangeTime.store(nowMs());
}

void ConfigJson::updateSaveTime()
{
    m_lastSaveTime.store(nowMs());
}

bool ConfigJson::hasUnsavedChanges() const
{
    return m_changeCounter.load() != m_savedCounter.load();
}

void ConfigJson::markChanged(const QString& keyPath)
{
    if (m_excluded.contains(keyPath))
        return;
    ++m_changeCounter;
    updateChangeTime();
}

void ConfigJson::addKeyToExcludeFromSaveList(const QString& key)
{
    m_excluded.append(key);
}

void ConfigJson::clearExcludeFromSaveList()
{
    m_excluded.clear();
}

QJsonValue ConfigJson::value(const QString& keyPath) const
{
    const QString versionKey = versionString();
    if (!keyPath.contains(QLatin1Char('/'))) {
        QJsonObject copy;
        {
            std::lock_guard<std::mutex> locker(m_lock);
            copy = m_root.value(versionKey).toObject();
        }
        return copy.contains(keyPath) ? copy.value(keyPath) : QJsonValue(QJsonValue::Null);
    }
    // Looked up piece by piece without copying the pieces: every request reads the store this way.
    const QVector<QStringRef> parts = keyPath.splitRef(QLatin1Char('/'), Qt::KeepEmptyParts);
    QJsonValue current;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        current = m_root.value(versionKey);
    }
    if (current.isNull())
        current = QJsonObject();
    for (const QStringRef& part : parts) {
        if (!current.isObject())
            return QJsonValue(QJsonValue::Undefined);
        current = current.toObject().value(QStringView(part));
        if (current.isUndefined())
            break;
    }
    return current;
}

QJsonArray ConfigJson::valueAsArray(const QString& keyPath) const
{
    return value(keyPath).toArray();
}

QJsonObject ConfigJson::valueAsObject(const QString& keyPath) const
{
    return value(keyPath).toObject();
}

QString ConfigJson::valueAsString(const QString& keyPath) const
{
    return value(keyPath).toString();
}

QVariant ConfigJson::valueAsVariant(const QString& keyPath) const
{
    return value(keyPath).toVariant();
}

QVariantList ConfigJson::valueAsVariantList(const QString& keyPath) const
{
    return value(keyPath).toArray().toVariantList();
}

int ConfigJson::valueAsInt(const QString& keyPath) const
{
    return value(keyPath).toInt();
}

qint64 ConfigJson::valueAsQint64(const QString& keyPath) const
{
    const QJsonValue v = value(keyPath);
    return v.isDouble() ? static_cast<qint64>(v.toDouble()) : 0;
}

double ConfigJson::valueAsDouble(const QString& keyPath) const
{
    return value(keyPath).toDouble();
}

bool ConfigJson::valueAsBool(const QString& keyPath) const
{
    return value(keyPath).toBool();
}

bool ConfigJson::insert(const QString& keyPath, const QJsonValue& value)
{
    const QString path = sanitizeKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    aboutToChange(keyPath);
    {
        std::lock_guard<std::mutex> locker(m_lock);
        const QStringList parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
        const QJsonValueRef slot = m_root[versionString()];
        insertBase(value, Node{parts.mid(0, 1), slot}, Node{parts.mid(1), slot});
    }
    markChanged(keyPath);
    emit valueChanged(keyPath, value);
    return true;
}

bool ConfigJson::insertBase(const QJsonValue& value, Node current, Node remaining)
{
    QJsonObject object = current.slot.toObject(); // anything else counts as an empty object
    const QString part = current.parts.value(0);
    if (remaining.parts.isEmpty()) {
        if (value.isUndefined())
            object.remove(part);
        else
            object.insert(part, value);
        current.slot = object;
        return true;
    }
    if (!object.contains(part) || !object.value(part).isObject())
        object.insert(part, QJsonObject());
    const QJsonValueRef member = object[part];
    insertBase(value, Node{remaining.parts.mid(0, 1), member}, Node{remaining.parts.mid(1), member});
    current.slot = object;
    return true;
}

bool ConfigJson::insert(const QString& keyPath, const QJsonArray& value)
{
    return insert(keyPath, QJsonValue(value));
}

bool ConfigJson::insert(const QString& keyPath, const QList<QVariant>& value)
{
    return insert(keyPath, QJsonValue(QJsonArray::fromVariantList(value)));
}

bool ConfigJson::insert(const QString& keyPath, const QJsonObject& value)
{
    return insert(keyPath, QJsonValue(value));
}

bool ConfigJson::insert(const QString& keyPath, const QString& value)
{
    return insert(keyPath, QJsonValue(value));
}

bool ConfigJson::insert(const QString& keyPath, const char* value)
{
    return insert(keyPath, QJsonValue(QString::fromUtf8(value)));
}

bool ConfigJson::insert(const QString& keyPath, const QVariant& value)
{
    return insert(keyPath, QJsonValue::fromVariant(value));
}

bool ConfigJson::insert(const QString& keyPath, int value)
{
    return insert(keyPath, QJsonValue(value));
}

bool ConfigJson::insert(const QString& keyPath, long long value)
{
    return insert(keyPath, QJsonValue(static_cast<qint64>(value)));
}

bool ConfigJson::insert(const QString& keyPath, double value)
{
    return insert(keyPath, QJsonValue(value));
}

bool ConfigJson::insert(const QString& keyPath, bool value)
{
    return insert(keyPath, QJsonValue(value));
}

QJsonValue ConfigJson::findKey(const QString& keyPath, const QJsonValue& tree) const
{
    if (keyPath.isEmpty() || tree.isNull() || tree.isUndefined())
        return QJsonValue(QJsonValue::Null);
    const int slash = keyPath.indexOf(QLatin1Char('/'));
    const QString first = slash < 0 ? keyPath : keyPath.left(slash);
    const QString rest = slash < 0 ? QString() : keyPath.mid(slash + 1);
    if (tree.isObject()) {
        const QJsonObject object = tree.toObject();
        if (slash < 0)
            return object.contains(first) ? object.value(first) : QJsonValue(QJsonValue::Null);
        if (!object.contains(first))
            return QJsonValue(QJsonValue::Null);
        // The rest is looked for below every member, in key order, not only
        // below the member named by the first part.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QJsonValue found = findKey(rest, it.value());
            if (!found.isNull() && !found.isUndefined())
                return found;
        }
        return QJsonValue(QJsonValue::Null);
    }
    if (tree.isArray()) {
        for (const QJsonValue& element : tree.toArray()) {
            const QJsonValue found = findKey(slash < 0 ? first : rest, element);
            if (!found.isNull() && !found.isUndefined())
                return found;
        }
    }
    return QJsonValue(QJsonValue::Null);
}

bool ConfigJson::hasKey(const QString& keyPath) const
{
    std::lock_guard<std::mutex> locker(m_lock); // held for the sanitising and the search
    const QJsonValue found = findKey(sanitizeKeyPath(keyPath), m_root.value(versionString()));
    return !found.isNull() && !found.isUndefined();
}

bool ConfigJson::remove(const QString& keyPath)
{
    if (!hasKey(keyPath))
        return false;
    aboutToChange(keyPath);
    {
        // Only a top-level member goes: the text is neither sanitised nor split.
        std::lock_guard<std::mutex> locker(m_lock);
        QJsonObject tree = m_root.value(versionString()).toObject();
        tree.remove(keyPath);
        m_root.insert(versionString(), tree);
    }
    markChanged(keyPath);
    emit keyRemoved(keyPath);
    return true;
}

QString ConfigJson::asJson(bool excludeKeys, QJsonDocument::JsonFormat format) const
{
    QJsonObject root;
    QStringList excluded;
    {
        std::lock_guard<std::mutex> locker(m_lock); // held for the copy; rendered outside it (see fileBytes)
        root = m_root;
        if (excludeKeys)
            excluded = m_excluded;
    }
    return QString::fromUtf8(renderRoot(root, excluded, versionString(), format));
}

QByteArray ConfigJson::renderRoot(QJsonObject root, const QStringList& excluded, const QString& versionKey,
                                  QJsonDocument::JsonFormat format)
{
    if (root.value(versionKey).isNull())
        root.insert(versionKey, QJsonObject());
    if (!excluded.isEmpty()) {
        QJsonObject tree = root.value(versionKey).toObject();
        for (const QString& key : excluded)
            tree.remove(key);
        root.insert(versionKey, tree);
    }
    return QJsonDocument(root).toJson(format);
}

int ConfigJson::writeFileDurably(const QString& path, const QByteArray& bytes, QString& step, int mode)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temp = QFile::encodeName(temporaryPathPattern(path));
    int fd = -1;
    {
        // Made and noted at once: a sweep of the folder never takes a write's own file.
        std::lock_guard<std::mutex> locker(writesInFlightLock());
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd >= 0)
            writesInFlight().insert(temp);
    }
    if (fd < 0) {
        step = QStringLiteral("create");
        return errno;
    }
    const auto done = [&temp] {
        std::lock_guard<std::mutex> locker(writesInFlightLock());
        writesInFlight().remove(temp);
    };
    const auto fail = [&](const char* what) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        done();
        step = QString::fromLatin1(what);
        return error;
    };
    struct stat old {};
    if (mode >= 0)
        ::fchmod(fd, mode_t(mode));
    else if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777); // the file keeps its permissions
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return fail("sync");
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail("close");
    if (::rename(temp.constData(), target.constData()) != 0)
        return fail("rename");
    done();
    // The rename is durable once the folder is synced.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        step = QStringLiteral("open folder");
        return errno;
    }
    if (::fsync(dir) != 0) {
        const int error = errno;
        ::close(dir);
        step = QStringLiteral("sync folder");
        return error;
    }
    ::close(dir);
    return 0;
}

void ConfigJson::setFileWriter(FileWriter writer)
{
    QMutexLocker saveLocker(&m_saveLock);
    m_writer = std::move(writer);
}

bool ConfigJson::save()
{
    return saveNow().ok;
}

ConfigJson::SaveOutcome ConfigJson::saveNow()
{
    QMutexLocker saveLocker(&m_saveLock);
    SaveOutcome outcome;
    // Take the change stamp before the snapshot: a change made while this
    // save runs raises the counter past the stamp and is saved next time.
    outcome.stamp = m_changeCounter.load();
    if (outcome.stamp == m_savedCounter.load())
        return outcome;
    if (m_saveBlocked) {
        outcome.ok = false;
        outcome.errorNumber = EPERM;
        outcome.errorText = QStringLiteral("the unreadable file was not moved aside");
        qWarning().noquote() << "ConfigJson::save() not saving" << m_configFilePath << "-" << outcome.errorText;
        return outcome;
    }
    int keepError = 0;
    QString keepText;
    if (!keepUnreadOriginalLocked(&keepError, &keepText)) {
        // The file holds what this version did not read: it is not replaced
        // before a copy of it is kept.
        outcome.ok = false;
        outcome.errorNumber = keepError;
        outcome.errorText = keepText;
        qWarning().noquote() << "ConfigJson::save() not saving" << m_configFilePath << "-" << outcome.errorText;
        return outcome;
    }
    const QByteArray bytes = fileBytes();
    QString step;
    const int error = m_writer ? m_writer(m_configFilePath, bytes, step) : writeFileDurably(m_configFilePath, bytes, step);
    if (error != 0) {
        outcome.ok = false;
        outcome.errorNumber = error;
        outcome.errorText = QStringLiteral("%1 (%2)").arg(QString::fromStdString(std::generic_category().message(error)), step);
        // A failed save is a warning, not a debug line: it must show in the log
        // of a service whose changes no longer reach the disk.
        qWarning().noquote() << "ConfigJson::save() problem writing: " << QStringLiteral("\"%1\"").arg(m_configFilePath)
                             << "-" << outcome.errorText;
        return outcome;
    }
    m_savedCounter.store(outcome.stamp);
    updateSaveTime();
    m_loadedBytes = QByteArray(); // the file is replaced: nothing more to keep of it
    return outcome;
}

void ConfigJson::keepBadFileAside(const QString& reason)
{
    const QString aside = m_configFilePath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    if (QFile::rename(m_configFilePath, aside)) {
        m_keptAsidePath = aside;
        qWarning() << "ConfigJson::load()" << reason << "- kept aside as" << aside;
    } else {
        m_saveBlocked = true;
        qWarning() << "ConfigJson::load()" << reason << "- could not move it aside, saving is disabled:"
                   << m_configFilePath;
    }
}

void ConfigJson::load(bool reset)
{
    const QString versionKey = versionString();
    {
        QMutexLocker saveLocker(&m_saveLock);
        m_loadedBytes.clear();
        m_loadedRecord = QJsonObject();
        m_loadedForeign = QJsonObject();
        m_unreadFields.clear();
        m_unreadCopyPath.clear();
    }
    {
        // Another version's members come from the file alone.
        std::lock_guard<std::mutex> locker(m_lock);
        const QJsonValue record = m_root.value(versionKey);
        m_root = QJsonObject();
        m_root.insert(versionKey, record);
        m_rawForeign.clear();
        m_foreignRaw = true;
    }
    if (reset) {
        qInfo() << "ConfigJson::load() reset of config requested, not loading from file:" << m_configFilePath;
        std::lock_guard<std::mutex> locker(m_lock);
        m_root.insert(versionKey, QJsonValue(QJsonValue::Null));
        return;
    }
    qInfo() << "ConfigJson::load() loading from:" << m_configFilePath;
    QFile file(m_configFilePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        keepBadFileAside(QStringLiteral("file cannot be read"));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = parseKeepingMarks(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (!loadRecordOfUnparsedText(bytes))
            keepBadFileAside(QStringLiteral("file cannot be parsed"));
        return;
    }
    const QJsonObject top = document.object();
    const QJsonValue record = top.value(versionKey);
    if (top.contains(versionKey) && !record.isObject() && !record.isNull()) {
        // Well-formed but not ours to read: saving would replace it.
        keepBadFileAside(QStringLiteral("record %1 is not an object").arg(versionKey));
        return;
    }
    if (top.contains(versionKey) && record.isNull()) {
        // Said, not taken silently as an empty record: the first save would
        // replace the file with defaults, and the original is kept first.
        qWarning().noquote() << "ConfigJson::load()" << m_configFilePath << "holds the record" << versionKey
                             << "as null; it starts from defaults";
        noteUnreadFields({versionKey});
    }
    QStringList foreign;
    for (auto it = top.constBegin(); it != top.constEnd(); ++it)
        if (it.key() != versionKey)
            foreign.append(it.key());
    // The members' own text, on every file: a save writes the foreign ones
    // back as they were, and a repeat (which Qt's parser settles by keeping
    // the last without a word) shows. Where the scanner and Qt's parser do
    // not agree on the members (a text the scanner refuses, or keys they read
    // apart), no member's text is used; a repeated foreign member alone goes
    // as Qt read it, the others keep their text. A member nested deeper than
    // the scanner's depth is followed all the same and keeps its text too.
    QVector<RawMember> raw;
    QVector<JsonMemberSpan> spans;
    const bool scanned = scanJsonTopLevelMembers(bytes, &spans);
    QHash<QString, int> seen;
    for (const JsonMemberSpan& span : spans) {
        const QString key = decodedKey(bytes, span);
        if (seen[key]++ == 0 && key != versionKey)
            raw.append(RawMember{key, bytes.mid(span.keyBegin, span.keyEnd - span.keyBegin),
                                 bytes.mid(span.valueBegin, span.valueEnd - span.valueBegin)});
    }
    const int records = seen.value(versionKey);
    bool agreed = scanned && seen.size() == top.size();
    for (int i = 0; agreed && i < raw.size(); ++i)
        agreed = top.contains(raw.at(i).key);
    if (!agreed)
        raw.clear();
    QStringList untold; // the foreign members whose own text is not known
    for (const QString& key : foreign) {
        if (!agreed || seen.value(key) > 1)
            untold.append(key);
    }
    raw.erase(std::remove_if(raw.begin(), raw.end(), [&untold](const RawMember& m) { return untold.contains(m.key); }),
              raw.end());
    {
        std::lock_guard<std::mutex> locker(m_lock);
        for (const QString& key : foreign)
            m_root.insert(key, top.value(key));
        m_foreignRaw = untold.isEmpty();
        m_rawForeign = raw;
    }
    const QJsonObject tree = record.toObject();
    {
        QMutexLocker saveLocker(&m_saveLock);
        m_loadedBytes = bytes;
        m_loadedRecord = tree;
        QJsonObject others = top;
        others.remove(versionKey);
        m_loadedForeign = others;
    }
    if (records > 1) {
        // The earlier records would go with the first save: the original
        // is kept once, and the warning says which one the service uses.
        qWarning().noquote() << "ConfigJson::load()" << m_configFilePath << "holds the record" << versionKey << records
                             << "times; the last is loaded and the others are not read";
        noteUnreadFields({versionKey});
    }
    if (!foreign.isEmpty()) {
        if (!top.contains(versionKey)) {
            // Only another version's record: this one starts from defaults,
            // and the first save changes the file.
            noteUnreadFields(foreign);
        } else if (!untold.isEmpty()) {
            qWarning().noquote() << "ConfigJson::load()" << m_configFilePath
                                 << "holds members this version does not read whose own text cannot be told apart"
                                    " (a repeated member, or a text the member scanner does not follow), so they are"
                                    " not written back as they were:" << untold.join(QStringLiteral(", "));
            noteUnreadFields(untold);
        } else {
            qInfo().noquote() << "ConfigJson::load()" << m_configFilePath
                              << "also holds members this version does not read, carried over untouched:"
                              << foreign.join(QStringLiteral(", "));
        }
    }
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        insert(it.key(), it.value());
}

bool ConfigJson::loadRecordOfUnparsedText(const QByteArray& bytes)
{
    const QString versionKey = versionString();
    QVector<JsonMemberSpan> spans;
    int end = 0;
    if (!scanJsonTopLevelMembers(bytes, &spans, &end))
        return false;
    int found = -1;
    QStringList others;
    for (int i = 0; i < spans.size(); ++i) {
        const QString key = decodedKey(bytes, spans.at(i));
        if (key == versionKey) {
            if (found >= 0)
                return false; // which one holds is not to be guessed
            found = i;
        } else {
            others.append(key.isEmpty() ? QStringLiteral("member %1").arg(i + 1) : key);
        }
    }
    if (found < 0)
        return false;
    const JsonMemberSpan& span = spans.at(found);
    QJsonParseError error;
    const QJsonDocument document =
        parseKeepingMarks(bytes.mid(span.valueBegin, span.valueEnd - span.valueBegin), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    if (bytes.mid(end).trimmed().size() > 0)
        others.append(QStringLiteral("the bytes after the object"));
    const QJsonObject tree = document.object();
    {
        QMutexLocker saveLocker(&m_saveLock);
        m_loadedBytes = bytes;
        m_loadedRecord = tree;
    }
    // Sounder than starting from defaults: this version reads only its
    // record, and that is well formed; what cannot be parsed beside it (bad
    // bytes, or a member nested deeper than Qt's parser goes) is kept in the
    // copy of the original the first save makes.
    qWarning().noquote() << "ConfigJson::load()" << m_configFilePath << "cannot be parsed as a whole; its record"
                         << versionKey << "is well formed and loaded, the rest is not read:"
                         << others.join(QStringLiteral(", "));
    noteUnreadFields(others.isEmpty() ? QStringList{QStringLiteral("the text around the record")} : others);
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        insert(it.key(), it.value());
    return true;
}

QJsonObject ConfigJson::record() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_root.value(versionString()).toObject();
}

bool ConfigJson::foreignMembersKeptAsWritten() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_foreignRaw;
}

QByteArray ConfigJson::fileBytes() const
{
    const QString versionKey = versionString();
    // Copied under the lock, rendered outside it: the copies share the
    // record's data (a change made meanwhile detaches its own), and the
    // writers and readers of the store, on the thread serving requests,
    // never wait for the rendering of a whole file.
    QJsonObject root;
    QStringList excluded;
    QVector<RawMember> rawForeign;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        root = m_root;
        excluded = m_excluded;
        rawForeign = m_rawForeign;
    }
    if (rawForeign.isEmpty())
        return renderRoot(root, excluded, versionKey, QJsonDocument::Indented);
    // The layout of Qt's indented writer, with the foreign members' own text
    // in their places (a member whose text is not known as Qt writes it):
    // the file of a store without them is the one Qt writes, byte for byte.
    QJsonObject tree = root.value(versionKey).toObject();
    for (const QString& key : excluded)
        tree.remove(key);
    root.insert(versionKey, tree);
    QByteArray bytes = "{\n";
    bool first = true;
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) { // Qt's order of the members
        if (!first)
            bytes += ",\n";
        first = false;
        const auto own = std::find_if(rawForeign.cbegin(), rawForeign.cend(),
                                      [&it](const RawMember& member) { return member.key == it.key(); });
        if (own != rawForeign.cend()) {
            bytes += "    " + own->keyText + ": " + own->valueText;
            continue;
        }
        // One level in, as Qt writes an array's item: "[\n    value\n]\n".
        const QByteArray written = QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Indented);
        const int begin = written.indexOf('\n') + 1;
        const int end = written.lastIndexOf("\n]");
        const QByteArray key = QJsonDocument(QJsonArray{it.key()}).toJson(QJsonDocument::Compact); // ["key"]
        bytes += "    " + key.mid(1, key.size() - 2) + ": " + written.mid(begin + 4, end - begin - 4);
    }
    bytes += "\n}\n";
    return bytes;
}

QStringList ConfigJson::foreignMembers() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    QStringList keys = m_root.keys();
    keys.removeAll(versionString());
    return keys;
}

QStringList ConfigJson::changedPaths(const QJsonValue& before, const QJsonValue& after, const QString& prefix)
{
    QStringList paths;
    const auto below = [&prefix](const QString& part) {
        return prefix.isEmpty() ? part : prefix + QLatin1Char('/') + part;
    };
    const QString here = prefix.isEmpty() ? QStringLiteral("/") : prefix;
    if (before.isObject()) {
        if (!after.isObject())
            return {here};
        const QJsonObject was = before.toObject();
        const QJsonObject now = after.toObject();
        for (auto it = was.constBegin(); it != was.constEnd(); ++it) {
            const auto found = now.constFind(it.key());
            if (found == now.constEnd())
                paths.append(below(it.key()));
            else
                paths += changedPaths(it.value(), found.value(), below(it.key()));
        }
        return paths;
    }
    if (before.isArray()) {
        if (!after.isArray())
            return {here};
        const QJsonArray was = before.toArray();
        const QJsonArray now = after.toArray();
        for (int i = 0; i < was.size(); ++i) {
            if (i >= now.size())
                paths.append(below(QString::number(i)));
            else
                paths += changedPaths(was.at(i), now.at(i), below(QString::number(i)));
        }
        return paths;
    }
    if (before != after)
        paths.append(here);
    return paths;
}

void ConfigJson::noteUnreadFields(const QStringList& fields)
{
    QMutexLocker saveLocker(&m_saveLock);
    for (const QString& field : fields)
        if (!m_unreadFields.contains(field))
            m_unreadFields.append(field);
}

bool ConfigJson::keepUnreadOriginal(int* errorNumber, QString* errorText)
{
    QMutexLocker saveLocker(&m_saveLock);
    return keepUnreadOriginalLocked(errorNumber, errorText);
}

bool ConfigJson::keepUnreadOriginalLocked(int* errorNumber, QString* errorText)
{
    if (m_unreadFields.isEmpty() || !m_unreadCopyPath.isEmpty() || m_loadedBytes.isEmpty())
        return true;
    constexpr int kFieldsNamed = 20;
    QStringList named = m_unreadFields.mid(0, kFieldsNamed);
    if (m_unreadFields.size() > kFieldsNamed)
        named.append(QStringLiteral("and %1 more").arg(m_unreadFields.size() - kFieldsNamed));
    const QFileInfo target(m_configFilePath);
    const QString prefix = target.fileName() + QStringLiteral(".unread-");
    // Once: a copy of these very bytes kept at an earlier start serves.
    QString copy;
    const QFileInfoList earlier =
        target.dir().entryInfoList(QStringList{prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : earlier) {
        if (info.size() != m_loadedBytes.size())
            continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == m_loadedBytes) {
            copy = info.filePath();
            break;
        }
    }
    // What is unread lies only in members beside the record, and the newest
    // copy holds them with the same values: it serves (the file's own text
    // of them went with an earlier save, and each start would otherwise add
    // a copy of the same members).
    bool onlyForeign = !m_loadedForeign.isEmpty();
    for (const QString& field : m_unreadFields)
        onlyForeign = onlyForeign && m_loadedForeign.contains(field);
    if (copy.isEmpty() && onlyForeign && !earlier.isEmpty()) {
        QFile file(earlier.last().filePath());
        QJsonParseError error;
        const QJsonDocument kept =
            file.open(QIODevice::ReadOnly) ? parseKeepingMarks(file.readAll(), &error) : QJsonDocument();
        QJsonObject keptForeign = kept.object();
        keptForeign.remove(versionString());
        if (kept.isObject() && error.error == QJsonParseError::NoError && keptForeign == m_loadedForeign)
            copy = earlier.last().filePath();
    }
    if (copy.isEmpty()) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        copy = target.dir().filePath(prefix + stamp);
        for (int n = 2; QFileInfo::exists(copy); ++n)
            copy = target.dir().filePath(prefix + stamp + QStringLiteral("-%1").arg(n));
        QString step;
        const int error = writeFileDurably(copy, m_loadedBytes, step, 0600);
        if (error != 0) {
            const QString text = QStringLiteral("the original could not be kept as %1: %2 (%3)")
                                     .arg(copy, QString::fromStdString(std::generic_category().message(error)), step);
            qWarning().noquote() << "ConfigJson:" << m_configFilePath << "holds values this version did not read ("
                                 << named.join(QStringLiteral(", ")) << ") -" << text;
            if (errorNumber)
                *errorNumber = error;
            if (errorText)
                *errorText = text;
            return false;
        }
    }
    m_unreadCopyPath = copy;
    qWarning().noquote() << "ConfigJson:" << m_configFilePath
                         << "holds values this version did not take as stored:" << named.join(QStringLiteral(", "))
                         << "- the original is kept as" << copy;
    return true;
}

QString ConfigJson::temporaryPathPattern(const QString& path)
{
    const QFileInfo target(path);
    return target.dir().filePath(QStringLiteral(".%1.saving-XXXXXX").arg(target.fileName()));
}

int ConfigJson::removeLeftoverTempFiles(const QString& path)
{
    const QFileInfo target(path);
    // Left by earlier versions: "<name>." and six characters.
    const QRegularExpression earlier(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                         .arg(QRegularExpression::escape(target.fileName())));
    static const QRegularExpression wordLike(QStringLiteral("^([a-z]{6}|[0-9]{6})$"));
    const QFileInfoList entries = target.dir().entryInfoList(
        QStringList{QStringLiteral(".%1.saving-??????").arg(target.fileName()), target.fileName() + QStringLiteral(".??????")},
        QDir::Files | QDir::Hidden | QDir::System);
    return removeLeftovers(entries, [&target, &earlier](const QString& name) {
        const QRegularExpressionMatch match = temporaryNameForm().match(name);
        if (match.hasMatch())
            return match.captured(1) == target.fileName();
        // An operator's own copy beside the file ("ndirelmo.json.backup",
        // "ndirelmo.json.201901") fits the earlier form too: a suffix of
        // lower-case letters alone or digits alone is left alone there.
        return earlier.match(name).hasMatch() && !wordLike.match(name.right(6)).hasMatch();
    });
}

int ConfigJson::removeLeftoverTempFilesIn(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QStringList{QStringLiteral(".*.saving-??????")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    return removeLeftovers(entries, [](const QString& name) { return temporaryNameForm().match(name).hasMatch(); });
}

} // namespace zuk
