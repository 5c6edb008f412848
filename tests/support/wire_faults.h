#pragma once

#include "service_double/service_double.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

// Replies of a misbehaving server, written straight onto the double's socket.
namespace wirefault {

using Reply = ServiceDouble::Reply;

// These bytes, then the connection closes (a status line and a body cut short, or anything else).
inline Reply thenClose(QByteArray bytes)
{
    return Reply::onWire([bytes](QTcpSocket *socket) {
        socket->write(bytes);
        socket->flush();
        socket->disconnectFromHost();
    });
}

// The request was read whole; the connection closes without a byte of reply.
inline Reply closeWithoutReply()
{
    return Reply::onWire([](QTcpSocket *socket) { socket->disconnectFromHost(); });
}

// A 2xx whose Content-Length is never reached.
inline Reply shortBody(int status = 200, QByteArray partial = "{\"data\":[1,2,", int declared = 500)
{
    return thenClose("HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: application/json\r\n"
                     "Content-Length: " + QByteArray::number(declared) + "\r\n\r\n" + partial);
}

// A chunked 2xx that stops inside a chunk and never sends the last one.
inline Reply brokenChunks(int status = 200)
{
    return thenClose("HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: application/json\r\n"
                     "Transfer-Encoding: chunked\r\n\r\n20\r\n{\"data\":{\"ok\":true,");
}

// A chunked 200 of `body` in chunks of `chunk` bytes. Whole: the last chunk ends it and the
// connection stays. Cut: the connection closes after the chunks of `body` (whole chunks, so
// only the missing last chunk tells).
inline Reply chunked(QByteArray body, bool whole, int chunk = 4096)
{
    return Reply::onWire([body, whole, chunk](QTcpSocket *socket) {
        QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0; at < body.size(); at += chunk) {
            const QByteArray part = body.mid(at, chunk);
            out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
        }
        if (whole)
            out += "0\r\n\r\n";
        socket->write(out);
        socket->flush();
        if (!whole)
            socket->disconnectFromHost();
    });
}

// A 2xx without Content-Length or chunks, so only the close ends its body (`Connection: close`),
// and the close comes half-way through.
inline Reply closeDelimited(QByteArray body = "{\"data\":{\"ok\":true,\"user\":{\"name\":", int status = 200,
                            QByteArray type = "application/json")
{
    return thenClose("HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: " + type
                     + "\r\nConnection: close\r\n\r\n" + body);
}

// As closeDelimited, but the connection is reset (RST) instead of closed: a transport error.
inline Reply closeDelimitedReset(QByteArray body = "{\"data\":{\"ok\":true,\"user\":{\"name\":")
{
    return Reply::onWire([body](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + body);
        socket->flush();
        const linger reset{1, 0}; // close() with a zero linger sends RST
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->abort();
    });
}

// A redirect (kept open, complete: the client must not follow it).
inline Reply redirect(int status, const QByteArray &location)
{
    return Reply::onWire([status, location](QTcpSocket *socket) {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location
                      + "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
        socket->flush();
    });
}

// A 200 that sends one byte of its body every `everyMs`, never reaching its length.
inline Reply trickle(int everyMs, const QByteArray &contentType = "application/json")
{
    return Reply::onWire([everyMs, contentType](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: 100000\r\n\r\n");
        auto *timer = new QTimer(socket);
        QPointer<QTcpSocket> guard(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [guard] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                guard->write(" ");
        });
        timer->start(everyMs);
    });
}

} // namespace wirefault
