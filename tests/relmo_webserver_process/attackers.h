// Attackers for the process tests and the login benchmark, on this
// thread's event loop: connections from many loopback source addresses
// that send nothing (or a byte now and then), and wrong logins from many
// loopback addresses at a steady rate. Only 127.0.0.0/8 is ever a target.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "httpclient.h"

namespace attackers {

// Connections from many source addresses that send nothing, or one byte
// every `trickleMs`, each opened again as soon as the service cuts it (after
// `reopenMs`). With a `head`, each sends that head when it connects and
// nothing more; the answers are counted (refused(): 400, otherReplies(): any
// other). With `heads`, each connection sends the head it gives for the
// number of the connection (0, 1, ...): a guesser's candidates, one apart
// from the other.
class SilentCrowd {
public:
    SilentCrowd(quint16 port, const QStringList &sources, int perSource, int trickleMs,
                const QByteArray &head = QByteArray(), int reopenMs = 50)
        : SilentCrowd(port, sources, perSource, trickleMs,
                      head.isEmpty() ? std::function<QByteArray(int)>() : [head](int) { return head; }, reopenMs)
    {
    }
    SilentCrowd(quint16 port, const QStringList &sources, int perSource, int trickleMs,
                std::function<QByteArray(int)> heads, int reopenMs = 50)
        : m_port(port), m_trickle(trickleMs > 0), m_heads(std::move(heads)), m_reopenMs(reopenMs)
    {
        for (const QString &source : sources)
            for (int i = 0; i < perSource; ++i)
                open(source);
        if (m_trickle) {
            m_timer.setInterval(trickleMs);
            QObject::connect(&m_timer, &QTimer::timeout, [this] {
                for (const auto &socket : m_sockets)
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        socket->write("G");
            });
            m_timer.start();
        }
    }
    ~SilentCrowd()
    {
        m_stopping = true;
        m_timer.stop();
        for (const auto &socket : m_sockets)
            socket->abort();
    }
    int connected() const
    {
        int count = 0;
        for (const auto &socket : m_sockets)
            count += socket->state() == QAbstractSocket::ConnectedState;
        return count;
    }
    int reopened() const { return m_reopened; }
    int refused() const { return m_refused; }
    int otherReplies() const { return m_other; }

private:
    void open(const QString &source)
    {
        m_sockets.emplace_back(new QTcpSocket);
        QTcpSocket *socket = m_sockets.back().get();
        auto reply = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::connected, [this, socket, reply] {
            reply->clear();
            if (m_heads)
                socket->write(m_heads(m_connections++));
        });
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, reply] {
            const QByteArray got = socket->readAll();
            if (m_heads)
                *reply += got;
        });
        QObject::connect(socket, &QTcpSocket::disconnected, [this, socket, source, reply] {
            if (reply->startsWith("HTTP/1.0 400") || reply->startsWith("HTTP/1.1 400"))
                ++m_refused;
            else if (!reply->isEmpty())
                ++m_other;
            if (m_stopping)
                return;
            ++m_reopened;
            // Opened again from the same address a moment later (as a
            // client that retries does; without a pause the two sides would
            // only spin).
            QTimer::singleShot(m_reopenMs, socket, [this, socket, source] {
                if (m_stopping)
                    return;
                socket->abort();
                socket->bind(QHostAddress(source));
                socket->connectToHost("127.0.0.1", m_port);
            });
        });
        socket->bind(QHostAddress(source));
        socket->connectToHost("127.0.0.1", m_port);
    }

    quint16 m_port;
    bool m_trickle;
    std::function<QByteArray(int)> m_heads;
    int m_connections = 0;
    int m_reopenMs;
    bool m_stopping = false;
    int m_reopened = 0;
    int m_refused = 0;
    int m_other = 0;
    QTimer m_timer;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

// Wrong logins from many source addresses at a steady rate, each on a
// connection of its own; their replies are counted by status.
class Guessers {
public:
    // With `keyFirst`, the first request of every address brings a wrong API
    // key: a failure the service records at once, without the slow hash, so
    // that every address counts as failing within the first round (the state
    // of an attack that has been going on for a while).
    Guessers(quint16 port, int addresses, int perSecond, bool keyFirst = false)
        : m_port(port), m_addresses(addresses), m_keyFirst(keyFirst)
    {
        m_timer.setInterval(1000 / perSecond);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { guess(); });
        m_timer.start();
    }
    ~Guessers()
    {
        m_timer.stop();
        for (const auto &socket : m_sockets)
            socket->abort();
    }
    int sent() const { return m_sent; }
    int answered(int status) const { return m_statuses.value(status); }
    // Addresses whose guesses have been checked and refused at least once:
    // the service counts them as failing from then on.
    int failedAddresses() const { return m_failed.size(); }

private:
    void guess()
    {
        const int n = m_sent++;
        // 127.0.1.1 to 127.0.1.250 (and on into 127.0.2.x for more).
        const QString source = QStringLiteral("127.0.%1.%2").arg(1 + n % m_addresses / 250).arg(1 + n % m_addresses % 250);
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = socket.get();
        auto reply = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, [s, reply] { *reply += s->readAll(); });
        QObject::connect(s, &QTcpSocket::disconnected, [this, reply, source] {
            const QList<QByteArray> parts = reply->split(' ');
            const int status = parts.size() > 1 ? parts.at(1).toInt() : 0;
            ++m_statuses[status];
            if (status == 401)
                m_failed.insert(source);
        });
        const bool key = m_keyFirst && n < m_addresses;
        QObject::connect(s, &QTcpSocket::connected, [s, n, key] {
            if (key)
                s->write(makeRequest("GET", "/v2/status", {}, {}, "X-API-KEY: wrong-key\r\n"));
            else
                s->write(makeRequest("GET", "/v2/status", {}, "admin:wrong-guess-" + QByteArray::number(n)));
        });
        s->bind(QHostAddress(source));
        s->connectToHost("127.0.0.1", m_port);
        m_sockets.push_back(std::move(socket));
        // Finished connections are let go now and then.
        if (m_sockets.size() > 400) {
            std::vector<std::unique_ptr<QTcpSocket>> keep;
            for (auto &old : m_sockets)
                if (old->state() != QAbstractSocket::UnconnectedState)
                    keep.push_back(std::move(old));
                else
                    old.release()->deleteLater();
            m_sockets.swap(keep);
        }
    }

    quint16 m_port;
    int m_addresses;
    bool m_keyFirst;
    int m_sent = 0;
    QMap<int, int> m_statuses;
    QSet<QString> m_failed;
    QTimer m_timer;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

}  // namespace attackers
