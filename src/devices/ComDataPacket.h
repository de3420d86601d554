#pragma once

#include "CortadorPacotes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QIODevice>

namespace devices {

// The data-packet splitter on a port: attached to a serial port (or any device that signals
// readyRead), it reads what arrives and emits one packet signal per packet cut out by its start
// and stop strings (CortadorPacotes gives the rules). Packets keep their delimiters unless
// setIncludeStrings(false); the bytes are 8-bit text, widened one byte to one character.
//
// Suspended, it reads and drops whatever arrives and delivers nothing (a reader is suspended while
// one of its codes is being processed); SuspendeLeitor/LiberaLeitor of the port routines do that.
class ComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit ComDataPacket(QObject* parent = nullptr);
    ~ComDataPacket() override;

    // Attaches to a port (nullptr detaches). The splitter does not own the port.
    void setComPort(QIODevice* port);
    QIODevice* comPort() const { return port_; }

    void setStartString(const QString& s);
    void setStopString(const QString& s);
    QString startString() const { return QString::fromLatin1(cortador_.inicio()); }
    QString stopString() const { return QString::fromLatin1(cortador_.fim()); }
    void setIncludeStrings(bool inclui) { cortador_.setIncluiDelimitadores(inclui); }
    bool includeStrings() const { return cortador_.incluiDelimitadores(); }
    void setMaxBufferSize(qsizetype bytes) { cortador_.setTamanhoMaximo(bytes); }
    // Quiet time after which a start-only packet is handed over (default 50 ms).
    void setIntervaloSilencio(int ms) { silencio_.setInterval(ms); }

    void setSuspenso(bool suspenso) { suspenso_ = suspenso; }
    bool suspenso() const { return suspenso_; }
    // Forgets any partial packet and any packet not yet delivered.
    void limpa();

    // Feeds bytes as if the port had delivered them (files of captured strings, tests).
    void alimenta(const QByteArray& dados);

    const CortadorPacotes& cortador() const { return cortador_; }

signals:
    void packet(const QString& str);

private:
    void lePorta();
    void entregaFila();


    CortadorPacotes cortador_;
    QPointer<QIODevice> port_;
    QMetaObject::Connection conexao_;
    QTimer silencio_;
    bool suspenso_ = false;
    // Packets cut but not yet emitted: a slot that lets events run may feed more data, which
    // queues behind them, so packets always come out in the order they arrived.
    QList<QByteArray> fila_;
    bool entregando_ = false;
};

// The one-character delimiter of a scale packet from its character code (0 = none).
QString DelimitadorBalanca(int codigo);

} // namespace devices
