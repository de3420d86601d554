#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

// A network label printer on loopback: listens on 127.0.0.1, port 0 (the system picks a free one,
// read back with porta()), on a thread of its own, so that the code under test may block on it
// from the test's thread. It keeps the bytes of each connection. A printer that stops reading
// (Modo::NaoLe) accepts and never reads, with a small receive buffer, so a sender's bytes pile up.
class ImpressoraRede {
public:
    enum class Modo { Le, NaoLe };
    explicit ImpressoraRede(Modo modo = Modo::Le);
    ~ImpressoraRede();
    ImpressoraRede(const ImpressoraRede&) = delete;
    ImpressoraRede& operator=(const ImpressoraRede&) = delete;

    bool pronta() const { return fd_ >= 0; }
    quint16 porta() const { return porta_; }
    QString endereco() const; // "127.0.0.1:<porta>", the port text of a network printer

    // Everything received, connection after connection, and the connections that have ended.
    QByteArray recebido() const;
    QList<QByteArray> conexoes() const;
    // Waits (bounded) until so many bytes arrived / so many connections ended.
    bool esperaBytes(qsizetype n, int ms = 5000) const;
    bool esperaConexoes(int n, int ms = 5000) const;
    // When the last bytes arrived (benchmarks).
    std::chrono::steady_clock::time_point ultimaChegada() const;
    // Stops listening and drops open connections (the printer unplugged).
    void desliga();

private:
    void roda();

    Modo modo_;
    int fd_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> parar_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable mudou_;
    QList<QByteArray> conexoes_;      // ended
    QByteArray recebido_;             // all bytes so far
    std::chrono::steady_clock::time_point ultimaChegada_;
};

} // namespace testsupport
