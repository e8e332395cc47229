/*
 * Checks the syntax of a JSON text whose root is an object and records where each top-level key
 * and value lies, as byte offsets, without decoding them. A single cursor, m_at, moves forward
 * through the text; each parsing step starts at it and leaves it just past what it accepted. The
 * first failure ends the whole scan, so nothing is rewound.
 */
#include "jsonmembers.h"

#include <algorithm>

namespace zuk {

namespace {

class Scanner
{
public:
    // Keeps only a pointer into text, which must stay alive and unchanged while the scanner is
    // used.
    explicit Scanner(const QByteArray& text)
        : m_p(text.constData())
        , m_n(text.size())
    {
    }

    // Spans are half-open and a key's span includes its quotes: {"a": 1} gives key 1 to 4 and
    // value 6 to 7. Repeated keys each get their own span, in text order.
    bool topLevel(QVector<JsonMemberSpan>* members, int* objectEnd)
    {
        // Skips a UTF-8 byte order mark; offsets still count from the start of text, so the brace
        // is then at 3 or later.
        if (m_n >= 3 && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
            m_at = 3;
        blank();
        if (!take('{'))
            return false;
        blank();
        if (!take('}')) {
            for (;;) {
                JsonMemberSpan span;
                span.keyBegin = m_at;
                if (!string())
                    return false;
                span.keyEnd = m_at;
                blank();
                if (!take(':'))
                    return false;
                blank();
                span.valueBegin = m_at;
                if (!value(&span.deep))
                    return false;
                span.valueEnd = m_at;
                members->append(span);
                blank();
                if (take(',')) {
                    // The next round demands a string, so a trailing comma as in {"a":1,} fails.
                    blank();
                    continue;
                }
                if (take('}'))
                    break;
                return false;
            }
        }
        // A caller that asks for the end may have anything after the object; otherwise only blanks
        // may follow.
        if (objectEnd) {
            *objectEnd = m_at;
            return true;
        }
        blank();
        return m_at == m_n;
    }

private:
    bool more() const { return m_at < m_n; }
    // Has no bounds check, so more() must hold first.
    char peek() const { return m_p[m_at]; }

    bool take(char c)
    {
        if (more() && peek() == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void blank()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    static bool hex(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Checks escapes without decoding them; bytes from 0x80 up pass without a UTF-8 check.
    bool string()
    {
        if (!take('"'))
            return false;
        while (more()) {
            const char c = peek();
            if (c == '"') {
                ++m_at;
                return true;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
            // rejected as control characters.
            if (uchar(c) < 0x20)
                return false;
            ++m_at;
            if (c != '\\')
                continue;
            if (!more())
                return false;
            const char e = peek();
            ++m_at;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i) {
                    if (!more() || !hex(peek()))
                        return false;
                    ++m_at;
                }
            } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') {
                return false;
            }
        }
        return false;
    }

    bool digits()
    {
        if (!more() || !digit(peek()))
            return false;
        while (more() && digit(peek()))
            ++m_at;
        return true;
    }

    // Stops at the first byte that cannot continue the number. For 01 it accepts the 0, and the
    // caller then fails on the 1, which is neither a comma nor a closer.
    bool number()
    {
        take('-');
        if (take('0')) {
            // no leading zeros
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        if (more() && (peek() == 'e' || peek() == 'E')) {
            ++m_at;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    bool literal(const char* word)
    {
        for (const char* w = word; *w; ++w)
            if (!take(*w))
                return false;
        return true;
    }

    // Reads a byte at once, so the caller must have checked more(), as value() does.
    bool scalar()
    {
        switch (peek()) {
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    // A member's key and colon inside an object, blanks around the colon.
    bool memberKey()
    {
        if (!string())
            return false;
        blank();
        if (!take(':'))
            return false;
        blank();
        return true;
    }

    // One value of a top-level member. Its nesting is followed with a stack
    // of its own, not by recursion: a hostile file nested 100,000 deep must
    // not exhaust the thread's stack, and a member beside the record is still
    // told apart however deep it goes. `deep` is set when it nests past
    // kJsonMaxDepth (the top-level object counting as the first level).
    bool value(bool* deep)
    {
        QByteArray closers; // of the containers open inside the value, innermost last
        int deepest = 1;
        for (;;) {
            if (!more())
                return false;
            const char c = peek();
            if (c == '{' || c == '[') {
                ++m_at;
                closers.append(c == '{' ? '}' : ']');
                // A bare scalar counts as depth 1, and [[1]] reaches 3. Passing the limit only
                // sets the flag; the syntax check goes on.
                deepest = std::max(deepest, 1 + int(closers.size()));
                blank();
                if (!take(closers.back())) {
                    // An object's element starts with its key, which must be consumed before the
                    // loop reads the value.
                    if (closers.back() == '}' && !memberKey())
                        return false;
                    continue; // the container's first element
                }
                closers.chop(1);
            } else if (!scalar()) {
                return false;
            }
            // A value ended: close the containers that end here, or go on to
            // the next element of the innermost one.
            for (;;) {
                // Tested before blanks are skipped, so the recorded value end excludes blanks
                // after it.
                if (closers.isEmpty()) {
                    *deep = deepest > kJsonMaxDepth;
                    return true;
                }
                blank();
                if (take(',')) {
                    blank();
                    if (closers.back() == '}' && !memberKey())
                        return false;
                    break;
                }
                // Only the innermost container's own closer fits, so [1} fails.
                if (!take(closers.back()))
                    return false;
                closers.chop(1);
            }
        }
    }

    const char* m_p;
    int m_n;
    int m_at = 0;
};

} // namespace

// On failure members is emptied, dropping spans found before the error, and objectEnd is left
// untouched. Either pointer may be null.
bool scanJsonTopLevelMembers(const QByteArray& text, QVector<JsonMemberSpan>* members, int* objectEnd)
{
    QVector<JsonMemberSpan> found;
    Scanner scanner(text);
    const bool ok = scanner.topLevel(&found, objectEnd);
    if (members)
        *members = ok ? found : QVector<JsonMemberSpan>();
    return ok;
}

} // namespace zuk
