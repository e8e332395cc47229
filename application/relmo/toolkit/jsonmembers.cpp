#include "jsonmembers.h"

namespace zuk {

namespace {

class Scanner
{
public:
    explicit Scanner(const QByteArray& text)
        : m_p(text.constData())
        , m_n(text.size())
    {
    }

    bool topLevel(QVector<JsonMemberSpan>* members, int* objectEnd)
    {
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
                if (!value(1))
                    return false;
                span.valueEnd = m_at;
                members->append(span);
                blank();
                if (take(',')) {
                    blank();
                    continue;
                }
                if (take('}'))
                    break;
                return false;
            }
        }
        if (objectEnd) {
            *objectEnd = m_at;
            return true;
        }
        blank();
        return m_at == m_n;
    }

private:
    bool more() const { return m_at < m_n; }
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

    bool value(int depth)
    {
        if (!more())
            return false;
        switch (peek()) {
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        case '{':
        case '[':
            return container(depth);
        default:
            return number();
        }
    }

    bool container(int depth)
    {
        if (depth >= kJsonMaxDepth)
            return false;
        const bool object = peek() == '{';
        const char close = object ? '}' : ']';
        ++m_at;
        blank();
        if (take(close))
            return true;
        for (;;) {
            if (object) {
                if (!string())
                    return false;
                blank();
                if (!take(':'))
                    return false;
                blank();
            }
            if (!value(depth + 1))
                return false;
            blank();
            if (take(',')) {
                blank();
                continue;
            }
            return take(close);
        }
    }

    const char* m_p;
    int m_n;
    int m_at = 0;
};

} // namespace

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
