// A small tmpfs of a test's own (1 MiB), read-only when asked, that can be
// filled up with one file. Mounting needs root (CI runs as root).
#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>

class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &path, bool readOnly = false) : m_path(path)
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                            kOptions) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    int error() const { return m_error; }
    bool remount(bool readOnly)
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                       MS_REMOUNT | (readOnly ? MS_RDONLY : 0), kOptions) == 0;
    }
    // Fills the file system up with one file.
    void fill()
    {
        QFile filler(m_path + "/filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    void free() { QFile::remove(m_path + "/filler"); }

private:
    static constexpr const char *kOptions = "size=1m,mode=0700";
    QString m_path;
    bool m_mounted = false;
    int m_error = 0;
};
