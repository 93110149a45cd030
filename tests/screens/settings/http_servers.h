#pragma once
// Web servers on loopback for the language download tests: Python's
// http.server serving a directory, and a scripted server whose answers a test
// chooses (redirects, silence) and which records the paths it was asked for.

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace orvenna::test {

// python3 -m http.server on a port the system picks, serving one directory.
class PythonSite {
public:
    explicit PythonSite(const QString& directory)
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                        directory});
        if (!process_.waitForStarted(10000))
            return;
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        static const QRegularExpression port_re(QStringLiteral("port (\\d+)"));
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            process_.waitForReadyRead(200);
            out += process_.readAllStandardOutput();
            const auto m = port_re.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                base_ = QStringLiteral("http://127.0.0.1:%1").arg(m.captured(1));
                return;
            }
        }
    }
    ~PythonSite()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    PythonSite(const PythonSite&) = delete;
    PythonSite& operator=(const PythonSite&) = delete;

    // Empty when the server did not come up.
    QString base() const { return base_; }

private:
    QProcess process_;
    QString base_;
};

struct Answer {
    int status = 200;
    QByteArray body;
    QByteArray location;  // for redirects
    bool silent = false;  // accept the request and never answer
};

// A small HTTP/1.1 server answering each path from a table; unknown paths
// get 404. It runs on the test's own thread, served by the event loop that
// the blocking request of the screen runs.
class ScriptedServer {
public:
    ScriptedServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void set(const QByteArray& path, const Answer& answer) { answers_.insert(path, answer); }
    const QList<QByteArray>& requested() const { return requested_; }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray path = first.value(1);
        pending_.remove(socket);
        requested_ << path;
        const Answer answer = answers_.value(path, Answer{404, "not found", {}, false});
        if (answer.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        head += "Content-Type: application/json\r\nConnection: close\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        socket->write(head + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requested_;
};

// An address on loopback where nothing listens: a port the system handed out
// and that was closed again.
inline QString closed_port_base()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

}  // namespace orvenna::test
