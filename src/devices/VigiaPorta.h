#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QSerialPort;

// Keeps a device port usable without the operator: a port that is lost (an unplugged USB serial
// adapter, a removed pseudo-terminal, a read error, a network scale's dropped connection) is
// closed once and opened again on a timer, every second or two, with the settings it had, until
// it opens or its owner closes it. Nothing is shown to the operator on these retries: the owner
// tells the state (SessaoBalanca, SessaoLeitor).
namespace devices {

// How an attempt to open the port again ended.
enum class Reabertura {
    Aberta,   // the port is open again
    Pendente, // started (a socket's connection); the owner calls reaberta() or falhou() later
    Falhou,   // not now: the next attempt follows on the timer
};

class VigiaPorta : public QObject {
    Q_OBJECT
public:
    explicit VigiaPorta(QObject* parent = nullptr);

    // What an attempt does (open the serial port with its settings, start a connection).
    void setReabre(std::function<Reabertura()> reabre) { reabre_ = std::move(reabre); }
    // What losing the port does before the retries (close it without waiting on the device).
    void setFecha(std::function<void()> fecha) { fecha_ = std::move(fecha); }
    // Watches a serial port's errors (one port at a time; nullptr: none): a resource, read,
    // write, permission or unknown error while it is open loses it. The port's errors while an
    // attempt opens it belong to the attempt.
    void vigiaSerial(QSerialPort* porta);

    // The owner opened the port (or connected): the retries stop and the next loss starts again
    // at the first interval.
    void aberta();
    // The port is gone: closed once, then retried. A loss while lost changes nothing (the errors
    // a dying port repeats are counted, not handled again).
    void perde();
    // An attempt that was pending failed: the next one follows on the timer.
    void falhou();
    // A pending attempt succeeded.
    void reaberta();
    // The owner closed the port for good: no more attempts.
    void para();

    bool perdida() const { return perdida_; }
    // Retry intervals: the first attempt after the first interval, then every maximum (ms).
    void setIntervalos(int primeiro, int maximo);
    int intervaloPrimeiro() const { return primeiro_; }
    int intervaloMaximo() const { return maximo_; }

    // Counters for the technician's tool and the tests: losses handled, port errors seen while
    // lost (ignored), attempts made.
    int perdas() const { return perdas_; }
    int errosIgnorados() const { return errosIgnorados_; }
    int tentativas() const { return tentativas_; }

signals:
    void perdeu();
    void reabriu();

private:
    void tenta();
    void agenda();

    QMetaObject::Connection conexaoSerial_;
    std::function<Reabertura()> reabre_;
    std::function<void()> fecha_;
    QTimer timer_;
    bool perdida_ = false;
    bool abrindo_ = false;
    int primeiro_ = 1000;
    int maximo_ = 2000;
    int proximo_ = 1000;
    int perdas_ = 0;
    int errosIgnorados_ = 0;
    int tentativas_ = 0;
};

} // namespace devices
