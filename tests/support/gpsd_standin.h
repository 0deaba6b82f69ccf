// A gpsd stand-in on a loopback port: greets each client with gpsd's VERSION report, sends it the
// given sentences, and keeps the connection open until the stand-in ends. Also a loopback port
// that nobody listens on, for a refused connection.
#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

class GpsdStandIn {
public:
    explicit GpsdStandIn(std::string sentences = "");
    ~GpsdStandIn();
    GpsdStandIn(const GpsdStandIn &) = delete;
    GpsdStandIn &operator=(const GpsdStandIn &) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:PORT"
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int Clients() const { return clients_; }

private:
    void Serve();
    std::string sentences_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> clients_{0};
    std::vector<int> open_;
    std::thread thread_;
};

// A loopback port that was free a moment ago: connecting to it is refused.
int ClosedLoopbackPort();
