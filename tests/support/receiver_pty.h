// A pty whose slave stands for a serial receiver in a fake device folder; closed at the end.
#pragma once
#include <string>

class ReceiverPty {
public:
    ReceiverPty();
    ~ReceiverPty();
    ReceiverPty(const ReceiverPty &) = delete;
    ReceiverPty &operator=(const ReceiverPty &) = delete;

    // The slave's path, "" when no pty could be had.
    const std::string &Slave() const { return slave_; }

private:
    int master_ = -1;
    std::string slave_;
};
