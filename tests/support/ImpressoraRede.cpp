/*
 * Runs a fake network printer on a loopback TCP port with a thread of its own. The constructor
 * binds a port the system picks and starts roda(). roda() polls the listener and, in Le mode, each
 * accepted connection, and adds the bytes to shared members under mutex_, waking mudou_. The
 * getters and waits read those members from the test's thread. desliga() sets parar_, joins the
 * thread, then closes the listener.
 */
#include "ImpressoraRede.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace testsupport {

ImpressoraRede::ImpressoraRede(Modo modo) : modo_(modo)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    if (modo_ == Modo::NaoLe) {
        int pequeno = 4096; // inherited by the accepted connections
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    // getsockname writes the bound address back into a, so the port the system chose replaces the
    // 0 written above.
    socklen_t n = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0
        || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        ::close(fd_);
        // On any failure fd_ stays -1, so pronta() is false, no thread starts, and desliga() has
        // nothing to join or close.
        fd_ = -1;
        return;
    }
    porta_ = ntohs(a.sin_port);
    // The thread starts last, once fd_ and porta_ are set, because roda() reads fd_ and modo_
    // without the mutex.
    thread_ = std::thread([this] { roda(); });
}

ImpressoraRede::~ImpressoraRede() { desliga(); }

QString ImpressoraRede::endereco() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }

void ImpressoraRede::desliga()
{
    // roda() checks parar_ once per poll round (20 ms timeout), so the join returns soon after.
    parar_ = true;
    if (thread_.joinable())
        thread_.join();
    // The listener is closed only after the join, so roda() never polls or accepts on a closed
    // descriptor.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void ImpressoraRede::roda()
{
    struct Conexao {
        int fd;
        QByteArray dados;
    };
    std::vector<Conexao> abertas;
    while (!parar_) {
        std::vector<pollfd> pf;
        pf.push_back({fd_, POLLIN, 0});
        // In NaoLe mode accepted sockets are never polled or read, so their small buffers fill and
        // the sender blocks.
        if (modo_ == Modo::Le)
            for (const Conexao& c : abertas)
                pf.push_back({c.fd, POLLIN, 0});
        // A timeout or failed poll goes straight back to the parar_ check.
        if (::poll(pf.data(), nfds_t(pf.size()), 20) <= 0)
            continue;
        if (pf[0].revents & POLLIN) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                abertas.push_back({c, {}});
        }
        // pf[i] matches abertas[i - 1] because pf was built from abertas before the accept above
        // appended to it; a new connection is polled from the next round.
        for (size_t i = 1; i < pf.size(); ++i) {
            if (!(pf[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Conexao& c = abertas[i - 1];
            char buf[65536];
            const ssize_t r = ::read(c.fd, buf, sizeof buf);
            std::lock_guard<std::mutex> l(mutex_);
            if (r > 0) {
                c.dados.append(buf, r);
                recebido_.append(buf, r);
                ultimaChegada_ = std::chrono::steady_clock::now();
            } else {
                ::close(c.fd);
                conexoes_ << c.dados;
                c.fd = -1;
            }
            mudou_.notify_all();
        }
        std::erase_if(abertas, [](const Conexao& c) { return c.fd < 0; });
    }
    // Connections still open when the thread stops are closed but not added to conexoes_.
    for (const Conexao& c : abertas)
        ::close(c.fd);
}

std::chrono::steady_clock::time_point ImpressoraRede::ultimaChegada() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return ultimaChegada_;
}

QByteArray ImpressoraRede::recebido() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return recebido_;
}

QList<QByteArray> ImpressoraRede::conexoes() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return conexoes_;
}

bool ImpressoraRede::esperaBytes(qsizetype n, int ms) const
{
    std::unique_lock<std::mutex> l(mutex_);
    // The predicate is tested before any wait, so a count already reached (or n = 0) returns true
    // at once; false means the timeout passed first.
    return mudou_.wait_for(l, std::chrono::milliseconds(ms), [&] { return recebido_.size() >= n; });
}

bool ImpressoraRede::esperaConexoes(int n, int ms) const
{
    std::unique_lock<std::mutex> l(mutex_);
    return mudou_.wait_for(l, std::chrono::milliseconds(ms), [&] { return conexoes_.size() >= n; });
}

} // namespace testsupport
