// The relay that stands for the practice's network in the benchmark: it adds
// the round trip it is set to (no less, and not much more), passes every byte
// unchanged however much is sent, listens on loopback only, and carries the
// program's statements to a server, each one counted once.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "bench/delay_relay.h"
#include "common/db_fixtures.h"
#include "common/pg_server.h"
#include "common/work_dir.h"

using namespace orvenna;
using bench::DelayRelay;

namespace {

// A server on the same machine that sends back every byte it gets, on a
// loopback TCP port or on a Unix socket, one connection at a time.
class EchoServer {
public:
    explicit EchoServer(const QString& unix_socket = QString())
    {
        if (unix_socket.isEmpty()) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof(address);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
            target_.loopback_port = ntohs(address.sin_port);
        } else {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = unix_socket.toLocal8Bit();
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            target_.unix_socket = path.toStdString();
        }
        ::listen(fd_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~EchoServer()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    const DelayRelay::Target& target() const { return target_; }

private:
    void serve()
    {
        for (;;) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0)
                return;
            const int on = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(client, buffer, sizeof(buffer))) > 0) {
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t w = ::write(client, buffer + sent, size_t(n - sent));
                    if (w <= 0)
                        break;
                    sent += w;
                }
            }
            ::close(client);
        }
    }

    int fd_ = -1;
    DelayRelay::Target target_;
    std::thread thread_;
};

// A TCP connection to a port of the given IPv4 address; -1 when refused.
int connect_to(in_addr_t address_host_order, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(address_host_order);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

bool read_exactly(int fd, char* into, size_t size)
{
    for (size_t got = 0; got < size;) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

}  // namespace

class TestDelayRelay : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_ = std::make_unique<test::WorkDir>(false); }
    void cleanup() { dir_.reset(); }
    void addsTheRoundTripItIsSetTo_data();
    void addsTheRoundTripItIsSetTo();
    void passesEveryByteUnchanged();
    void listensOnLoopbackOnly();
    void carriesStatementsToTheServer();

private:
    std::unique_ptr<test::WorkDir> dir_;  // each test in a working directory of its own
};

void TestDelayRelay::addsTheRoundTripItIsSetTo_data()
{
    QTest::addColumn<int>("round_trip_ms");
    QTest::addColumn<bool>("unix_socket");
    QTest::newRow("1 ms to a loopback port") << 1 << false;
    QTest::newRow("5 ms to a Unix socket") << 5 << true;
}

void TestDelayRelay::addsTheRoundTripItIsSetTo()
{
    QFETCH(int, round_trip_ms);
    QFETCH(bool, unix_socket);
    QTemporaryDir dir;
    EchoServer echo(unix_socket ? dir.filePath(QStringLiteral("echo.sock")) : QString());
    DelayRelay relay(echo.target());
    std::string error;
    QVERIFY2(relay.start(&error), error.c_str());
    relay.set_round_trip(std::chrono::milliseconds(round_trip_ms));
    QCOMPARE(relay.one_way_delay(), std::chrono::microseconds(round_trip_ms * 500));

    const int fd = connect_to(INADDR_LOOPBACK, relay.port());
    QVERIFY(fd >= 0);
    QList<double> times;
    for (int i = 0; i < 20; ++i) {
        const char request[] = "SELECT 1";
        char answer[sizeof(request)] = {};
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(::write(fd, request, sizeof(request)), ssize_t(sizeof(request)));
        QVERIFY(read_exactly(fd, answer, sizeof(answer)));
        times << timer.nsecsElapsed() / 1e6;
        QCOMPARE(QByteArray(answer, sizeof(answer)), QByteArray(request, sizeof(request)));
    }
    ::close(fd);
    std::sort(times.begin(), times.end());
    // Never less than the round trip it is set to: each way holds the bytes
    // for half of it. On a loaded machine a little more, never ten times.
    QVERIFY2(times.first() >= round_trip_ms, qPrintable(QString::number(times.first())));
    QVERIFY2(times.at(times.size() / 2) < 10.0 * round_trip_ms,
             qPrintable(QString::number(times.at(times.size() / 2))));
    QCOMPARE(relay.links_accepted(), 1);
}

void TestDelayRelay::passesEveryByteUnchanged()
{
    EchoServer echo;
    DelayRelay relay(echo.target());
    QVERIFY(relay.start());
    relay.set_round_trip(std::chrono::milliseconds(2));
    const int fd = connect_to(INADDR_LOOPBACK, relay.port());
    QVERIFY(fd >= 0);
    // Several times what the relay holds in a direction: it stops reading
    // while full and goes on as it drains.
    QByteArray sent(3 * int(DelayRelay::MAX_HELD_BYTES) + 12345, Qt::Uninitialized);
    for (int i = 0; i < sent.size(); ++i)
        sent[i] = char((i * 131 + i / 7) & 0xFF);
    QByteArray received(sent.size(), Qt::Uninitialized);
    std::thread writer([&] {
        for (qsizetype done = 0; done < sent.size();) {
            const ssize_t n =
                ::write(fd, sent.constData() + done, size_t(std::min<qsizetype>(65536, sent.size() - done)));
            if (n <= 0)
                return;
            done += n;
        }
        ::shutdown(fd, SHUT_WR);
    });
    const bool all = read_exactly(fd, received.data(), size_t(received.size()));
    writer.join();
    char extra = 0;
    const ssize_t after = ::read(fd, &extra, 1);  // the echo ends when the relay passes the end on
    ::close(fd);
    QVERIFY(all);
    QVERIFY(received == sent);
    QCOMPARE(after, ssize_t(0));
}

void TestDelayRelay::listensOnLoopbackOnly()
{
    EchoServer echo;
    DelayRelay relay(echo.target());
    QVERIFY(relay.start());
    QCOMPARE(relay.port() > 0, true);
    const int local = connect_to(INADDR_LOOPBACK, relay.port());
    QVERIFY(local >= 0);
    ::close(local);
    // Every other address of this machine refuses the relay's port.
    ifaddrs* interfaces = nullptr;
    QCOMPARE(::getifaddrs(&interfaces), 0);
    int others = 0;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const in_addr_t address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        if ((address >> 24) == 127)
            continue;
        ++others;
        const int fd = connect_to(address, relay.port());
        if (fd >= 0)
            ::close(fd);
        QVERIFY2(fd < 0, i->ifa_name);
    }
    ::freeifaddrs(interfaces);
    if (others == 0)
        QSKIP("this machine has no address besides loopback to try");
}

void TestDelayRelay::carriesStatementsToTheServer()
{
    ORVENNA_REQUIRE_PG();
    auto& server = test::PgServer::instance();
    DelayRelay::Target target;
    target.unix_socket = (server.socket_dir() + QStringLiteral("/.s.PGSQL.%1").arg(server.port())).toStdString();
    DelayRelay relay(target);
    QVERIFY(relay.start());
    relay.set_round_trip(std::chrono::milliseconds(5));

    baza::Options options = test::small_catalogue();
    options.store = server.create_database();
    options.store.host = QStringLiteral("127.0.0.1");
    options.store.port = relay.port();
    options.store.sslmode = QStringLiteral("disable");
    baza db(ProgressCallback{}, options);
    QVERIFY(relay.links_accepted() >= 1);
    for (int i = 0; i < 5; ++i) {
        const quint64 sent = db.round_trips();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(db.query(QStringLiteral("SELECT ? + 1"), {i}).fetchone().value()[0].toInt(), i + 1);
        const double ms = timer.nsecsElapsed() / 1e6;
        // Prepared at its first run, then run alone: each a round trip.
        QCOMPARE(db.round_trips() - sent, quint64(i == 0 ? 2 : 1));
        QVERIFY2(ms >= 5.0 * double(db.round_trips() - sent), qPrintable(QString::number(ms)));
    }
}

QTEST_MAIN(TestDelayRelay)
#include "tst_delay_relay.moc"
