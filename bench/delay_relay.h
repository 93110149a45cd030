#pragma once
// The practice's network on one machine: a relay that listens on
// 127.0.0.1 and passes every byte to a server on the same machine (a Unix
// socket or a loopback TCP port), holding each chunk it reads for a set time
// before it writes it on, in each direction. A round trip through it costs
// twice that time more than on loopback, as one across a LAN or Wi-Fi does.
//
// It listens on loopback only and reaches only local servers; it holds at
// most MAX_HELD_BYTES per direction of a connection (a full direction is not
// read until it drains) and serves at most MAX_LINKS connections at a time.

#include <chrono>
#include <memory>
#include <string>

namespace orvenna::bench {

class DelayRelay {
public:
    static constexpr std::size_t MAX_HELD_BYTES = 1 << 20;
    static constexpr int MAX_LINKS = 16;
    // A longer delay is taken as this: no round trip is held for more than two seconds.
    static constexpr std::chrono::milliseconds MAX_ONE_WAY{1000};

    // Where the relay connects for each connection it accepts.
    struct Target {
        std::string unix_socket;  // a Unix socket's path; when empty, the TCP port below
        int loopback_port = 0;  // a TCP port on 127.0.0.1
    };

    // The relay is idle until start().
    explicit DelayRelay(Target target);
    ~DelayRelay();
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    // Listens on a free port of 127.0.0.1 and starts forwarding on a thread of
    // its own. False, with the reason, when it cannot listen.
    bool start(std::string* error = nullptr);
    // The port it listens on; 0 before start().
    int port() const;

    // Half of the round trip to add: each chunk is held this long in each
    // direction. Takes effect for chunks read from now on.
    void set_round_trip(std::chrono::microseconds round_trip);
    std::chrono::microseconds one_way_delay() const;

    // Connections accepted since start().
    int links_accepted() const;

private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace orvenna::bench
