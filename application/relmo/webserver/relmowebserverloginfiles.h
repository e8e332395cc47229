// The login's files in the configuration folder: "password" (the stored
// hash), "initial-password" (the clear initial password while it is in
// force), "apikey" (the API key as hex text) and "device-key" (the key of
// the device cookies, the same form).
//
// Before the login reads them, each is checked: a file with a wider mode
// than 0600 is set to 0600 with a warning; a file that is not of the form
// the service writes (a damaged, truncated or foreign file) is kept aside as
// "<name>.damaged-<time>" (0600) with an error in the log, so that the login
// can make a new one as on a first start. Nothing is erased. Leftover
// temporary files of an interrupted write (".<name>.saving-XXXXXX") are removed,
// those of every file written durably in the folder.
//
// A login file that is a symbolic link is neither read nor replaced: the
// start stops with a line naming it (replacing it would leave the file it
// leads to, a key or a password the operator keeps there, unused; reading
// it would let whoever can make links in the folder choose the login).
//
// The password file of an initial password carries a mark after a NUL
// (every reader of the file stops at its first NUL): the stored password is
// the initial one until a change writes the file anew, whatever becomes of
// "initial-password", so the forced first change holds.
#pragma once

#include <QByteArray>
#include <QString>

struct stat;

class RelmoLoginFiles {
public:
    enum class Kind { Password, InitialPassword, ApiKey, DeviceKey };
    // Link: a symbolic link in the file's place (neither read nor replaced).
    enum class State { Missing, Valid, Damaged, Link };

    explicit RelmoLoginFiles(const QString &dir) : m_dir(dir) {}

    static QString fileName(Kind kind);
    QString path(Kind kind) const;

    // Whether the text read from a file (up to its first NUL, trimmed) is of
    // the form the service writes: a password hash of a known form (Argon2id
    // or Argon2i as libsodium writes it, or the earlier 128 lowercase hex
    // characters), an initial password of kInitialPasswordLength letters and
    // digits of the service's alphabet, an API key of kApiKeyHexDigits hex
    // digits (the 32 random bytes the service writes, never all zero), a
    // device key the same.
    static bool wellFormed(Kind kind, const QByteArray &text);
    // Why a key file's text (API key, device key) is not of that form (its
    // lengths, not its bytes), naming the file's kind.
    static QString keyDamage(Kind kind, const QByteArray &text);
    // What a file of the kind holds, for the log: "an API key", "a device key", ...
    static QString kindName(Kind kind);

    // Checks one file: sets a mode wider than 0600 to 0600 (warning), reads
    // it and tells whether it is missing, well-formed or damaged (a damaged
    // key with an error line saying what is wrong with it), or a link (with
    // an error line). A path that is not a regular file (a folder, a FIFO)
    // counts as damaged. `text` gets the trimmed text of a valid file.
    State check(Kind kind, QByteArray *text = nullptr) const;

    // The login files that are symbolic links: none, or false with a line
    // for each and the reason for the start's end in `error`.
    bool refuseLinks(QString *error) const;
    // The text of the refusal of a link in the file's place.
    QString linkRefusal(Kind kind) const;

    // The bytes of a password file that holds the hash of a new initial
    // password (the hash, a line end, then the mark after a NUL).
    static QByteArray initialPasswordFile(const QByteArray &hash);
    // Whether the password file is still the one written with an initial
    // password (it carries the mark).
    bool passwordIsInitial() const;

    // Opens a file of the configuration folder for reading without ever
    // blocking in the open (a FIFO in a file's place): the descriptor when
    // it is a regular file (its status in `opened` when given); -2 when it
    // does not exist; -1, with an error line, when it cannot be opened or
    // is not a regular file (a link, a FIFO, a folder).
    static int openRegularFile(const QString &file, struct stat *opened = nullptr);
    // Reads an opened file up to `maxBytes` and one byte more (so that a
    // larger file shows), then closes it.
    static QByteArray readAndClose(int fd, qint64 maxBytes);

    // Moves a damaged file aside (mode 0600) and logs an error naming both
    // paths and `why`, then `after` (by default: that it is replaced as on
    // a first start). False, with the reason in `error`, when it cannot be
    // moved: the file must then not be replaced.
    bool keepAside(Kind kind, const QString &why, QString *error, const QString &after = QString()) const;
    // Moves a well-formed file that no longer holds (an initial password
    // the stored hash no longer takes) aside as "<name>.stale-<time>"
    // (0600), with an error line saying so; nothing is made in its place.
    bool keepStaleAside(Kind kind, const QString &why, QString *error) const;

    // Writes a login file durably (0600). On failure: the errno, and a text
    // naming the file, the failed step and the errno's text; `step` (when
    // given) gets the step alone ("create" when the file could not be made).
    int write(Kind kind, const QByteArray &bytes, QString *error, QString *step = nullptr) const;

    // Removes leftover temporary files of the login files and of every file
    // written durably in the folder; how many.
    int removeLeftovers() const;

    // Makes the folder when it is missing; false with the reason in `error`.
    bool makeFolder(QString *error) const;

    static constexpr int kInitialPasswordLength = 20;
    static constexpr int kApiKeyHexDigits = 64;
    static constexpr char kInitialMark[] = "initial-password-not-yet-changed";
    // Letters and digits without the look-alikes 0/O, 1/l/I.
    static constexpr char kInitialPasswordAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

private:
    bool moveAside(Kind kind, const QString &tag, const QString &why, const QString &after, QString *error) const;

    QString m_dir;
};
