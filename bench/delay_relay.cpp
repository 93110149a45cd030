/*
 * Relays connections from a loopback port to a target and holds all bytes back for a set one-way
 * delay, imitating a slower network. start() opens the listener and launches one thread, which
 * accepts clients, connects each to the target and moves bytes both ways through queues of chunks
 * stamped with a due time. That thread alone works on the links; other threads reach it through
 * atomics and a pipe that wakes it from its wait.
 */
#include "bench/delay_relay.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvenna::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The most one read takes, and so the largest chunk that shares a single due time.
constexpr std::size_t READ_SIZE = 64 * 1024;

// Resets the caller's variable to -1, so closing the same variable again does nothing.
void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool set_nonblocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Without this, small writes could wait for earlier ones to be acknowledged, which would add to
// the delay being imitated.
void set_no_delay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

// A connection to the target, blocking while it is made (on the same
// machine that is at once), then non-blocking; -1 when it fails.
int connect_target(const DelayRelay::Target& target)
{
    int fd = -1;
    if (!target.unix_socket.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path exactly as long as sun_path is refused too, because the copy below includes the
        // terminating null.
        if (target.unix_socket.size() >= sizeof(address.sun_path))
            return -1;
        std::memcpy(address.sun_path, target.unix_socket.c_str(), target.unix_socket.size() + 1);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close_fd(fd);
            return -1;
        }
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(target.loopback_port));
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close_fd(fd);
            return -1;
        }
        set_no_delay(fd);
    }
    // On failure close_fd sets fd to -1, so the return below reports the error.
    if (!set_nonblocking(fd))
        close_fd(fd);
    return fd;
}

// Bytes read from one side, due to be written to the other.
struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
    // How far into `bytes` sending has come; a partial send continues from here.
    std::size_t written = 0;
};

// One direction of a connection: what was read from `from` and waits to be
// written to `to`.
struct Direction {
    std::deque<Chunk> held;
    // Counts a chunk in full until its last byte is sent, and is what MAX_HELD_BYTES limits.
    std::size_t held_bytes = 0;
    bool from_closed = false;  // the reading side ended; `to` is shut once all is written
    bool to_shut = false;
};

// Owns both sockets and closes them when destroyed. Links are built in place in a std::list,
// because a copy would close the same descriptors a second time.
struct Link {
    int client = -1;
    int server = -1;
    Direction up;  // client to server
    Direction down;  // server to client
    bool broken = false;

    ~Link()
    {
        close_fd(client);
        close_fd(server);
    }
    // A broken link ends at once and drops what it holds. Otherwise both directions must be shut,
    // so a side that has finished sending can still receive.
    bool finished() const { return broken || (up.to_shut && down.to_shut); }
};

}  // namespace

class DelayRelay::Loop {
public:
    explicit Loop(Target target) : target_(std::move(target)) { }

    ~Loop()
    {
        if (thread_.joinable()) {
            const char stop = 1;
            // Set before the pipe is written, so the woken thread finds it true. The descriptors
            // are closed only after the join, since the thread polls them until then.
            stopping_ = true;
            [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
            thread_.join();
        }
        close_fd(listener_);
        close_fd(wake_[0]);
        close_fd(wake_[1]);
    }

    // The thread starts last, after port_ is set, so port() needs no lock once this has returned.
    // After a failure the descriptors opened so far are left to the destructor.
    bool start(std::string* error)
    {
        const auto failed = [error](const char* what) {
            if (error)
                *error = std::string(what) + ": " + std::strerror(errno);
            return false;
        };
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            return failed("pipe");
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listener_ < 0)
            return failed("socket");
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
        // Port 0 lets the system pick a free port; getsockname reads back which one it was.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            return failed("bind 127.0.0.1");
        if (::listen(listener_, MAX_LINKS) != 0)
            return failed("listen");
        if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return failed("getsockname");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    int port() const { return port_; }
    std::atomic<long long> one_way_us{0};
    std::atomic<int> accepted{0};

private:
    void run();
    void accept_links();
    void read_side(int from, Direction& direction, Link& link);
    void write_side(int to, Direction& direction, Link& link, Clock::time_point now);

    Target target_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::list<Link> links_;
};

// The listener does not block, so the loop takes waiting clients until accept4 fails. Clients
// beyond MAX_LINKS are accepted and closed, because leaving them queued would keep the listener
// readable and wake the loop constantly.
void DelayRelay::Loop::accept_links()
{
    for (;;) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        if (static_cast<int>(links_.size()) >= MAX_LINKS) {
            close_fd(client);
            continue;
        }
        set_no_delay(client);
        const int server = connect_target(target_);
        if (server < 0) {
            close_fd(client);  // the program sees the server as unreachable
            continue;
        }
        links_.emplace_back();
        links_.back().client = client;
        links_.back().server = server;
        ++accepted;
    }
}

void DelayRelay::Loop::read_side(int from, Direction& direction, Link& link)
{
    if (direction.from_closed || direction.held_bytes >= MAX_HELD_BYTES)
        return;
    Chunk chunk;
    // The check above guarantees room for at least one byte. A read of size 0 would return 0 and
    // be mistaken for the end of the stream.
    chunk.bytes.resize(std::min(READ_SIZE, MAX_HELD_BYTES - direction.held_bytes));
    const ssize_t n = ::read(from, chunk.bytes.data(), chunk.bytes.size());
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            link.broken = true;
        return;
    }
    if (n == 0) {
        // Only noted here: chunks still held go out when due, and write_side passes the end on
        // after them.
        direction.from_closed = true;
        return;
    }
    chunk.bytes.resize(static_cast<std::size_t>(n));
    // With a delay of 5000 microseconds, bytes read at 20 ms are due at 25 ms. A changed delay
    // applies to later reads only, and a chunk that becomes due sooner still waits behind the one
    // in front, so the byte order holds.
    chunk.due = Clock::now() + std::chrono::microseconds(one_way_us.load());
    direction.held_bytes += chunk.bytes.size();
    direction.held.push_back(std::move(chunk));
}

void DelayRelay::Loop::write_side(int to, Direction& direction, Link& link, Clock::time_point now)
{
    while (!direction.held.empty() && direction.held.front().due <= now) {
        Chunk& chunk = direction.held.front();
        // MSG_NOSIGNAL makes a vanished peer an error return, which marks the link broken, instead
        // of a SIGPIPE that would end the program.
        const ssize_t n =
            ::send(to, chunk.bytes.data() + chunk.written, chunk.bytes.size() - chunk.written, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                link.broken = true;
            return;
        }
        chunk.written += static_cast<std::size_t>(n);
        if (chunk.written < chunk.bytes.size())
            return;
        direction.held_bytes -= chunk.bytes.size();
        direction.held.pop_front();
    }
    // Only the writing half is shut, and only once the queue is empty, so no held byte is lost and
    // answers can still come back.
    if (direction.held.empty() && direction.from_closed && !direction.to_shut) {
        ::shutdown(to, SHUT_WR);
        direction.to_shut = true;
    }
}

void DelayRelay::Loop::run()
{
    std::vector<pollfd> fds;
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        fds.clear();
        fds.push_back({wake_[0], POLLIN, 0});
        fds.push_back({listener_, POLLIN, 0});
        Clock::time_point next_due = Clock::time_point::max();
        // Gives the poll events for one socket, which reads into one direction and writes out of
        // the other. A full queue stops reading, which in time slows the sender. A front chunk not
        // yet due asks for no event but shortens the wait instead.
        const auto events = [&](const Direction& reading, const Direction& writing) {
            short e = 0;
            if (!reading.from_closed && reading.held_bytes < MAX_HELD_BYTES)
                e |= POLLIN;
            if (!writing.held.empty()) {
                if (writing.held.front().due <= now)
                    e |= POLLOUT;
                else
                    next_due = std::min(next_due, writing.held.front().due);
            }
            return e;
        };
        // A side with nothing to wait for is left out (a negative descriptor),
        // so that a peer that hung up does not wake the loop again and again.
        const auto side = [](int fd, short e) { return pollfd{e ? fd : -1, e, 0}; };
        for (Link& link : links_) {
            fds.push_back(side(link.client, events(link.up, link.down)));
            fds.push_back(side(link.server, events(link.down, link.up)));
        }
        timespec wait{};
        timespec* timeout = nullptr;
        if (next_due != Clock::time_point::max()) {
            // ppoll takes nanoseconds, where poll would round the delay to whole milliseconds: 2.5
            // ms becomes 0 s and 2,500,000 ns. With no chunk waiting to become due the timeout
            // stays null, and only a descriptor or a signal ends the wait.
            const auto ns =
                std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(next_due - now).count());
            wait.tv_sec = static_cast<time_t>(ns / 1000000000);
            wait.tv_nsec = static_cast<long>(ns % 1000000000);
            timeout = &wait;
        }
        if (::ppoll(fds.data(), fds.size(), timeout, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char drain[16];
            while (::read(wake_[0], drain, sizeof(drain)) > 0) { }
        }
        if (fds[1].revents & POLLIN)
            accept_links();
        // Entries 0 and 1 are the pipe and the listener; after them come two per link in list
        // order. New links are appended and finished ones removed only after this loop, so the
        // positions keep matching.
        std::size_t i = 2;
        for (Link& link : links_) {
            if (i + 1 >= fds.size())
                break;  // accepted in this round: polled from the next one on
            const short client_events = fds[i++].revents;
            const short server_events = fds[i++].revents;
            if (client_events & (POLLIN | POLLHUP | POLLERR))
                read_side(link.client, link.up, link);
            if (server_events & (POLLIN | POLLHUP | POLLERR))
                read_side(link.server, link.down, link);
            // The clock is read again so that, with a delay of 0, bytes read just now leave in the
            // same round.
            const Clock::time_point after = Clock::now();
            write_side(link.server, link.up, link, after);
            write_side(link.client, link.down, link, after);
        }
        links_.remove_if([](const Link& link) { return link.finished(); });
    }
    links_.clear();
}

DelayRelay::DelayRelay(Target target) : loop_(std::make_unique<Loop>(std::move(target)))
{
}

// Defaulted here, where Loop is a complete type, as the unique_ptr needs to delete it.
DelayRelay::~DelayRelay() = default;

bool DelayRelay::start(std::string* error)
{
    return loop_->start(error);
}

int DelayRelay::port() const
{
    return loop_->port();
}

void DelayRelay::set_round_trip(std::chrono::microseconds round_trip)
{
    // A round trip of 30,000 microseconds gives 15,000 each way, and an odd 5 gives 2. Negative
    // values become 0 and large ones stop at MAX_ONE_WAY.
    const auto one_way =
        std::clamp(round_trip / 2, std::chrono::microseconds(0), std::chrono::microseconds(MAX_ONE_WAY));
    loop_->one_way_us = one_way.count();
}

std::chrono::microseconds DelayRelay::one_way_delay() const
{
    return std::chrono::microseconds(loop_->one_way_us.load());
}

int DelayRelay::links_accepted() const
{
    // Never decreases, so links that have ended still count; clients turned away do not.
    return loop_->accepted.load();
}

}  // namespace orvenna::bench
