// What a request head costs the event loop before any login: the checks the
// server runs on a head that has arrived (the line syntax and Content-Length
// check, the names written in their usual capitals, the HTTP socket's parse,
// the login's count of headers that may come once), for 16 KiB heads of many
// shapes, each as the ratio of its median time to a head of one 16 KiB
// header. Goal: every shape at most 2.
//
// Usage: relmo_webserver_head_cost_bench [--runs N]
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <QHttpEngine/QHttpParser>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "relmorequestcheck.h"
#include "relmowebserverauthrequest.h"

namespace {

constexpr int kHeadBytes = 16 * 1024;
const QByteArray kRequestLine = "GET /v2/status HTTP/1.1\r\n";

// A head of about kHeadBytes: the request line, then `line(i)` repeated,
// without the empty line that ends it.
QByteArray headOf(const std::function<QByteArray(int)> &line)
{
    QByteArray head = kRequestLine + "Host: unit";
    for (int i = 0; head.size() < kHeadBytes - 64; ++i)
        head += "\r\n" + line(i);
    return head;
}

// As many header lines as a head may carry (one more is refused 431), with
// distinct names, filling 16 KiB, then `tail`.
QByteArray fullLines(const QByteArray &tail)
{
    QByteArray head = kRequestLine + "Host: unit";
    const int each = (kHeadBytes - 256) / (RelmoRequestCheck::kMaxHeaderLines - 1);
    for (int i = 1; i < RelmoRequestCheck::kMaxHeaderLines - (tail.isEmpty() ? 0 : 1); ++i) {
        const QByteArray name = "X-Line-" + QByteArray::number(i) + ": ";
        head += "\r\n" + name + QByteArray(each - name.size() - 2, 'v');
    }
    return head + tail;
}

// The work the server does on the event loop for a head that has arrived.
int serve(const QByteArray &head)
{
    QByteArray bytes = head + "\r\n\r\n";
    const int end = bytes.indexOf("\r\n\r\n");
    const RelmoRequestCheck::HeadCheck check = RelmoRequestCheck::checkHead(bytes.left(end));
    if (check.status != 0)
        return check.status;
    RelmoRequestCheck::canonicalizeHeaderNames(bytes, end);
    QByteArray method;
    QByteArray path;
    QHttpHeaderMap headers;
    if (!QHttpParser::parseRequestHeaders(bytes.left(end), method, path, headers))
        return 400;
    return RelmoRequestGuard::checkSingleHeaders(bytes.left(end + 4), headers).status;
}

double medianMs(const QByteArray &head, int runs, int *status)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        *status = serve(head);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));

    const QByteArray single = kRequestLine + "Host: unit\r\nX-Long: " + QByteArray(kHeadBytes - 64, 'a');
    struct Shape {
        const char *name;
        QByteArray head;
    };
    const std::vector<Shape> shapes = {
        {"lines without a colon (\"x\")", headOf([](int) { return QByteArray("x"); })},
        {"lines without a colon, then one header", headOf([](int) { return QByteArray("abcdefgh"); }) + "\r\nA: 1"},
        {"folded lines (\" x\")", headOf([](int) { return QByteArray(" x"); })},
        {"one line without a colon", kRequestLine + "Host: unit\r\n" + QByteArray(kHeadBytes - 64, 'b')},
        {"empty headers (\"a:\")", headOf([](int) { return QByteArray("a:"); })},
        {"short headers, one name (\"a: b\")", headOf([](int) { return QByteArray("a: b"); })},
        {"short headers, new names", headOf([](int i) { return "h" + QByteArray::number(i) + ":"; })},
        {"repeated Authorization", headOf([](int) { return QByteArray("Authorization: x"); })},
        {"colons in one value", kRequestLine + "Host: unit\r\nX: " + QByteArray(kHeadBytes - 64, ':')},
        {"the most header lines, filling 16 KiB", fullLines(QByteArray())},
        {"the most header lines, then a folded one", fullLines("\r\n folded")},
        {"the most header lines, then one without a colon", fullLines("\r\nno colon")},
    };

    int status = 0;
    const double baseline = medianMs(single, runs, &status);
    std::printf("head cost of 16 KiB heads, median of %d runs; baseline one 16 KiB header: %.3f ms (status %d)\n",
                runs, baseline, status);
    double worst = 0;
    std::string worstName;
    for (const Shape &shape : shapes) {
        const double ms = medianMs(shape.head, runs, &status);
        const double ratio = baseline > 0 ? ms / baseline : 0;
        std::printf("  %-42s %7.3f ms  ratio %5.2f  (status %d)\n", shape.name, ms, ratio, status);
        if (ratio > worst) {
            worst = ratio;
            worstName = shape.name;
        }
    }
    std::printf("worst shape: %s, ratio %.2f (goal <= 2): %s\n", worstName.c_str(), worst,
                worst <= 2.0 ? "met" : "NOT met");
    return 0;
}
