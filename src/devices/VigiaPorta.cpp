/*
 * Decides when a port counts as lost and retries its opening with a growing pause. A loss, from
 * perde or from a serial error while the port is open, runs the owner's close callback once, emits
 * perdeu and arms a single-shot timer; tenta then calls the reopen callback, and aberta, reaberta
 * or falhou report the outcome. Each failure doubles the next pause up to maximo_; success or para
 * resets it to primeiro_.
 */
#include "VigiaPorta.h"

#include <QSerialPort>

#include <algorithm>

namespace devices {

VigiaPorta::VigiaPorta(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &VigiaPorta::tenta);
}

void VigiaPorta::vigiaSerial(QSerialPort* porta)
{
    // Only one port is watched at a time; a null port just stops watching.
    if (conexaoSerial_)
        disconnect(conexaoSerial_);
    if (!porta)
        return;
    conexaoSerial_ = connect(porta, &QSerialPort::errorOccurred, this, [this, porta](QSerialPort::SerialPortError erro) {
        switch (erro) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
        case QSerialPort::NotOpenError:
        case QSerialPort::UnsupportedOperationError:
        case QSerialPort::OpenError:
            return;
        default: break;
        }
        // Errors raised while an opening is tried, or by a port already closed, are not a new
        // loss.
        if (abrindo_ || !porta->isOpen()) {
            // an attempt to open it (its own answer), or the last words of a port already closed
            if (perdida_)
                ++errosIgnorados_;
            return;
        }
        perde();
    });
}

void VigiaPorta::setIntervalos(int primeiro, int maximo)
{
    primeiro_ = std::max(1, primeiro);
    // The first pause is at least 1 ms and the cap never below it: setIntervalos(500, 4000) gives
    // pauses of 500, 1000, 2000, 4000, 4000 ms.
    maximo_ = std::max(primeiro_, maximo);
    proximo_ = primeiro_;
}

void VigiaPorta::aberta()
{
    timer_.stop();
    perdida_ = false;
    proximo_ = primeiro_;
}

void VigiaPorta::perde()
{
    // A second loss while lost is only counted, so the close callback and perdeu run once per
    // loss.
    if (perdida_) {
        ++errosIgnorados_;
        return;
    }
    perdida_ = true;
    ++perdas_;
    proximo_ = primeiro_;
    if (fecha_)
        fecha_();
    emit perdeu();
    agenda();
}

void VigiaPorta::falhou()
{
    if (perdida_)
        agenda();
}

void VigiaPorta::reaberta()
{
    if (!perdida_)
        return;
    aberta();
    emit reabriu();
}

void VigiaPorta::para()
{
    timer_.stop();
    perdida_ = false;
    proximo_ = primeiro_;
}

void VigiaPorta::agenda()
{
    timer_.start(proximo_);
    proximo_ = std::min(maximo_, proximo_ * 2);
}

void VigiaPorta::tenta()
{
    if (!perdida_ || !reabre_)
        return;
    ++tentativas_;
    Reabertura r = Reabertura::Falhou;
    // Errors raised by the attempt itself are ignored while abrindo_ is set; an exception from the
    // callback counts as a failure.
    abrindo_ = true;
    try {
        r = reabre_();
    } catch (...) {
        r = Reabertura::Falhou;
    }
    abrindo_ = false;
    switch (r) {
    case Reabertura::Aberta: reaberta(); break;
    // Pendente waits for the owner to call reaberta or falhou.
    case Reabertura::Pendente: break;
    case Reabertura::Falhou: agenda(); break;
    }
}

} // namespace devices
