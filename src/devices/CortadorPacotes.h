#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Cuts data packets out of a byte stream that arrives in reads of any size (a serial port's
// stream), by a start and a stop string. Pure code; ComDataPacket puts it on a port.
//
// Packets KEEP their delimiters by default: a packet is the start string, the data and the stop
// string, exactly as the device sent them (the fixed-model scale readers look for the start and
// end characters inside the packet). setIncluiDelimitadores(false) delivers only what lies between.
//
// - Start and stop: bytes before a start string are discarded; the packet runs to the first stop
//   string after its start. A new start string before the stop drops the unfinished packet and
//   begins again there (a lost stop byte costs one packet, not two). A stop string that begins
//   like the start string is a stop, however the reads split it.
// - Stop only: everything up to and including each stop string.
// - Start only: from a start string to just before the next one; descarrega() hands over the
//   unfinished last packet (ComDataPacket does so when the line goes quiet).
// - Neither: every read is a packet as it came.
// The buffer never holds more than tamanhoMaximo bytes: an unfinished packet that grows beyond it
// is dropped (counted in descartados()), so a stream without delimiters cannot grow it.
class CortadorPacotes {
public:
    using Entrega = std::function<void(const QByteArray&)>;

    void setInicio(const QByteArray& inicio);
    void setFim(const QByteArray& fim);
    const QByteArray& inicio() const { return inicio_; }
    const QByteArray& fim() const { return fim_; }
    void setIncluiDelimitadores(bool inclui) { inclui_ = inclui; }
    bool incluiDelimitadores() const { return inclui_; }
    void setTamanhoMaximo(qsizetype bytes);
    qsizetype tamanhoMaximo() const { return maximo_; }

    // Feeds the next bytes of the stream; each complete packet goes to entrega, in order.
    void alimenta(QByteArrayView dados, const Entrega& entrega);
    // Hands over the unfinished packet of a start-only cut, if any.
    void descarrega(const Entrega& entrega);
    // Forgets any partial packet.
    void limpa();

    qsizetype pendente() const { return buf_.size(); }
    bool dentroDePacote() const { return dentro_; }
    quint64 descartados() const { return descartados_; }

private:
    void entrega(qsizetype de, qsizetype ate, const Entrega& e);
    void reinicia();

    QByteArray inicio_;
    QByteArray fim_;
    bool inclui_ = true;
    qsizetype maximo_ = 8192;

    QByteArray buf_;
    bool dentro_ = false;     // a start string was found (always, without a start string)
    qsizetype varrido_ = 0;   // no delimiter starts before this index (minus its length - 1)
    quint64 descartados_ = 0;
};
