#pragma once

// Real peers for the port tests: socat pseudo-terminal pairs, the simulator programs, a port map
// file, a recording warning sink and a wait that never sleeps blindly.
#include "devices/Interacao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

// Failures show texts as text.
#ifndef KORVA_PRINTTO_QSTRING
#define KORVA_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

namespace linhas {

// Runs the event loop until cond holds or ms pass; answers cond().
inline bool espera(const std::function<bool()>& cond, int ms = 5000)
{
    QDeadlineTimer limite(ms);
    while (!cond() && !limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!cond())
            QThread::msleep(1);
    }
    return cond();
}

// The test's end of a line (one end of a socat pair), written and read as the device would.
class Ponta {
public:
    explicit Ponta(const QString& caminho) { fd_ = ::open(caminho.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
    ~Ponta()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Ponta(const Ponta&) = delete;
    Ponta& operator=(const Ponta&) = delete;
    bool aberta() const { return fd_ >= 0; }
    // Writes everything (a large burst in as many writes as the line takes), within ms.
    bool escreve(const QByteArray& b, int ms = 10000)
    {
        if (fd_ < 0)
            return false;
        qsizetype feito = 0;
        QDeadlineTimer limite(ms);
        while (feito < b.size() && !limite.hasExpired()) {
            const ssize_t n = ::write(fd_, b.constData() + feito, size_t(b.size() - feito));
            if (n > 0) {
                feito += n;
            } else {
                // the line is full: the station reads it meanwhile
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
        }
        return feito == b.size();
    }
    QByteArray le()
    {
        char buf[256];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        return n > 0 ? QByteArray(buf, n) : QByteArray();
    }

private:
    int fd_ = -1;
};

// A socat pair of pseudo-terminals: the station opens `a`, the test (or a simulator) talks on `b`.
class ParSocat {
public:
    ParSocat(const QString& pasta, const QString& nome)
        : a_(pasta + QStringLiteral("/") + nome), b_(pasta + QStringLiteral("/") + nome + QStringLiteral(".par"))
    {
        processo_.setProgram(QStringLiteral("socat"));
        processo_.setArguments({QStringLiteral("pty,raw,echo=0,link=") + a_,
                                QStringLiteral("pty,raw,echo=0,link=") + b_});
        processo_.start();
        pronto_ = processo_.waitForStarted(5000)
                  && espera([this] { return QFileInfo::exists(a_) && QFileInfo::exists(b_); });
    }
    ~ParSocat()
    {
        processo_.terminate();
        if (!processo_.waitForFinished(3000))
            processo_.kill();
        processo_.waitForFinished(1000);
    }
    bool pronto() const { return pronto_; }
    const QString& a() const { return a_; }
    const QString& b() const { return b_; }

private:
    QString a_, b_;
    QProcess processo_;
    bool pronto_ = false;
};

// A simulator program (korva-scale-sim, korva-reader-sim) started with its arguments; ready when
// it printed "pronto".
class Simulador {
public:
    Simulador(const QString& programa, const QStringList& argumentos)
    {
        processo_.setProgram(programa);
        processo_.setArguments(argumentos);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
        pronto_ = processo_.waitForStarted(5000) && espera([this] {
                      saida_ += processo_.readAllStandardOutput();
                      return saida_.contains("pronto ");
                  });
    }
    ~Simulador()
    {
        processo_.terminate();
        if (!processo_.waitForFinished(3000))
            processo_.kill();
        processo_.waitForFinished(1000);
    }
    bool pronto() const { return pronto_; }
    void comando(const QByteArray& linha) { processo_.write(linha + "\n"); }
    QProcess& processo() { return processo_; }

private:
    QProcess processo_;
    QByteArray saida_;
    bool pronto_ = false;
};

struct AvisoRegistrado {
    QString titulo, texto;
    devices::IconeAviso icone;
};

// Records every warning box instead of showing it.
class AvisosRegistrados final : public devices::Avisos {
public:
    AvisosRegistrados() { devices::DefineAvisos(this); }
    ~AvisosRegistrados() override { devices::DefineAvisos(nullptr); }
    void mostra(const QString& titulo, const QString& texto, devices::IconeAviso icone) override
    {
        lista.push_back({titulo, texto, icone});
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto& a : lista)
            r << a.texto;
        return r;
    }
    std::vector<AvisoRegistrado> lista;
};

// Records every wait. Short waits (the 4 ms polls) pass for real; longer ones wait for the
// test's condition, when one is set, running the event loop, and return as soon as it holds.
class EsperaRegistrada final : public devices::Espera {
public:
    EsperaRegistrada() { devices::DefineEspera(this); }
    ~EsperaRegistrada() override { devices::DefineEspera(nullptr); }
    void aguarda(int ms) override
    {
        pedidas.push_back(ms);
        if (ms <= 10)
            QThread::msleep(ms);
        else if (condicao)
            espera(condicao, ms);
    }
    void processaEventos() override
    {
        ++eventos;
        QCoreApplication::processEvents();
    }
    std::function<bool()> condicao;
    std::vector<int> pedidas;
    int eventos = 0;
};

// A port map file for the test, named by KORVA_PORTAS while the object lives. Every name of
// COM1..COM20 not given points at a path that does not exist, so no real device is touched.
class MapaDeTeste {
public:
    MapaDeTeste(const QString& pasta, const QList<std::pair<QString, QString>>& portas)
        : arquivo_(pasta + QStringLiteral("/portas.ini"))
    {
        QFile f(arquivo_);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[Portas]\n");
        for (int i = 1; i <= 20; ++i) {
            const QString nome = QStringLiteral("COM%1").arg(i);
            QString caminho = pasta + QStringLiteral("/nao-existe-") + nome;
            for (const auto& [n, c] : portas)
                if (n == nome)
                    caminho = c;
            f.write((nome + QStringLiteral("=") + caminho + QStringLiteral("\n")).toUtf8());
        }
        f.close();
        qputenv("KORVA_PORTAS", arquivo_.toLocal8Bit());
    }
    ~MapaDeTeste() { qunsetenv("KORVA_PORTAS"); }

private:
    QString arquivo_;
};

} // namespace linhas
