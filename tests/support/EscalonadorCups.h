#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A private CUPS scheduler for one test program: its own cupsd.conf and cups-files.conf in a
// temporary folder, listening only on a unix socket there, started in the foreground and stopped
// by its pid when the object goes. While it lives, CUPS_SERVER points this process and the
// programs it starts (lpadmin, lp) at it; the previous value comes back afterwards.
//
// Queues are raw and deliver to a listener of the test:
//     EscalonadorCups cups;
//     ImpressoraRede impressora;
//     cups.adicionaFilaRaw("GenericZebra", impressora.porta());
class EscalonadorCups {
public:
    EscalonadorCups();
    ~EscalonadorCups();
    EscalonadorCups(const EscalonadorCups&) = delete;
    EscalonadorCups& operator=(const EscalonadorCups&) = delete;

    bool pronto() const { return pronto_; }
    const QString& erro() const { return erro_; }
    QString socket() const;

    // lpadmin -p NOME -E -v socket://127.0.0.1:PORTA -m raw
    bool adicionaFilaRaw(const QString& nome, quint16 porta);
    // lpadmin -x NOME
    bool removeFila(const QString& nome);
    // The queue stops accepting jobs (cupsreject).
    bool rejeita(const QString& nome);
    // The scheduler's default destination (lpadmin -d).
    bool definePadrao(const QString& nome);
    // The scheduler's error log (for failure messages).
    QString log() const;

private:
    bool executa(const QString& programa, const QStringList& argumentos);

    QTemporaryDir pasta_;
    QProcess cupsd_;
    bool pronto_ = false;
    QString erro_;
    QByteArray servidorAnterior_;
    bool tinhaServidor_ = false;
};

// A serial or parallel label printer on a socat pair of pseudo-terminals: the station writes to
// caminho(); the test reads what arrived with le(). pausa() stops socat (SIGSTOP): the printer
// stops reading and the station's bytes pile up until its write times out; desliga() ends socat,
// so the device is gone.
class ImpressoraPty {
public:
    explicit ImpressoraPty(const QString& pasta, const QString& nome = QStringLiteral("impressora"));
    ~ImpressoraPty();
    ImpressoraPty(const ImpressoraPty&) = delete;
    ImpressoraPty& operator=(const ImpressoraPty&) = delete;

    bool pronta() const { return pronta_; }
    const QString& caminho() const { return a_; }
    // Reads until n bytes arrived or ms passed; returns everything read since the last call.
    QByteArray le(qsizetype n, int ms = 5000);
    // Everything that arrives within ms (for "nothing arrived").
    QByteArray leDurante(int ms);
    void pausa();
    void continua();
    void desliga();

private:
    QString a_, b_;
    QProcess socat_;
    int fd_ = -1;
    bool pronta_ = false;
    bool pausada_ = false;
};

} // namespace testsupport
