// A Wayland socket that nobody answers: it takes every connection and
// never reads from it, as a compositor that hangs would. For the program's
// end-to-end tests of a start that no compositor can hang.
//
//   wl_silent_compositor PATH     listens on PATH (a Unix socket it makes)
//                                 until it is ended; prints "ready" once it
//                                 listens
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wl_silent_compositor PATH\n");
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "wl_silent_compositor: the path is too long\n");
        return 1;
    }
    std::strcpy(address.sun_path, argv[1]);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(argv[1]);
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0) {
        std::perror("wl_silent_compositor");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::vector<int> kept;  // the connections, open and never read
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) kept.push_back(connection);
    }
}
