#pragma once

#include "ComDataPacket.h"
#include "EstadoDispositivo.h"
#include "ParametrizacaoPeriferico.h"
#include "RotinaBalanca.h"
#include "VigiaPorta.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QTimer>

class QTcpSocket;

// One scale of a station as the screens and tools see it, without widgets: the scale's port (the
// serial port objects of the station's scale ports, or the client socket of a network scale), the
// packet splitter and the generic parser, and what the scale's line is doing.
//
// - Readings: every packet cut out of the stream is parsed at once (the generic parser keeps its
//   repetitions) and stamped with the workstation clock (korva::app::WorkstationNow). pacote()
//   gives each one; leitura() hands on only the newest, once per turn of the event loop and at
//   most every TempoEspera ms (the station's pause between two readings), so a burst or a slow
//   subscriber never leaves an older weight on show after a newer one. The port is read while it
//   has bytes, so the newest packet is always parsed.
// - Liveness: a reading is valid only while packets keep arriving. With no packet for longer than
//   the station's TempoSemSinal (ms; 0 turns the check off for a scale that sends only on change)
//   the scale has no signal; the next packet brings it back. A one-packet scale is alive while it
//   answers each request (pedePeso) within that time.
// - A lost port (the device gone, a read error, the network scale's connection dropped or
//   refused) is closed once, the state says so, and it is opened again every second or two, with
//   no operator action; readings resume by themselves.
// Opening follows the port routines (Portas.h): the warnings of a port that is missing at the
// first opening are shown once; the retries are quiet. Nothing here sleeps: the network scale's
// connection is awaited with its own signals and a single-shot timeout.
namespace devices {

// The state for the technician's tool and the logs ("com sinal", "sem sinal", ...).
QString NomeEstado(EstadoDispositivo e);

struct LeituraBalanca {
    QString texto;         // the packet as the scale sent it
    double peso = 0;       // the generic parser's weight (scales of the generic routine)
    bool estavel = false;  // the generic parser's stability
    bool processada = false; // the generic parser read the packet to its end
    bool rede = false;     // from the network scale
    QDateTime instante;    // when it arrived (workstation clock)
    quint64 numero = 0;    // packets since the session was created, this one included
    int substituidas = 0;  // newer packets arrived since the last reading handed on, minus one:
                           // how many this one replaced
};

class SessaoBalanca : public QObject {
    Q_OBJECT
public:
    explicit SessaoBalanca(QObject* parent = nullptr);
    ~SessaoBalanca() override;

    // ---- the scale's objects (owned by the session) ---------------------------------------
    // The serial port object of a station port (one per distinct port text, shared by the scales
    // on it), created on first use and named ComPortBalanca<n>.
    QSerialPort* portaSerial(const QString& portaEstacao);
    // Every port object of the session, in the order they were created (serial ports and the
    // client sockets added with adotaSocket).
    QList<QObject*> objetosPorta() const;
    // Takes a client socket the owner created for a network address of the station.
    void adotaSocket(QTcpSocket* socket);
    QTcpSocket* socket() const { return socket_; }      // the network scale's connection
    QSerialPort* portaAtual() const { return porta_; }  // the serial port in use (null: none)
    ComDataPacket* separador() const { return separador_; }
    TBalanca& balanca() { return balanca_; }

    // ---- use -----------------------------------------------------------------------------------
    // The scale's settings from the station record: the parser's settings (generic routine "G"),
    // the packet delimiters, the pause between readings (TempoEspera), the silence limit
    // (TempoSemSinal) and the one-packet protocol. The parser's reading state is kept.
    void configura(const TParametrizacaoPeriferico& registro);
    // The serial scale on porta (an object of portaSerial): the socket closed, the port opened as
    // AbrePorta does (settings from the record, a warning when it does not exist), then its
    // detection when the item asks for it. A port that could not be opened is retried quietly.
    // Answers whether it is open now.
    bool abreSerial(QSerialPort* porta, const TParametrizacaoPeriferico& registro);
    // The network scale at balancaIP:balancaIpPorta: the serial port closed, the connection
    // started; when it is not up within the connection wait the warning of AguardaConexao is
    // shown once and the connection is retried quietly.
    void abreRede(const TParametrizacaoPeriferico& registro);
    // Closes the port or the connection (serial settings stored), stops every timer; no signal
    // until the next opening.
    void fecha();
    // A one-packet scale: asks for the weight (ComandoLeituraPrix); the answer is due within the
    // silence limit. False when the port is not open.
    bool pedePeso();
    // Feeds bytes as if the port had delivered them (files of captured strings, tests).
    void alimenta(const QByteArray& dados);

    EstadoDispositivo estado() const { return estado_; }
    bool temSinal() const { return estado_ == EstadoDispositivo::ComSinal; }
    bool emUso() const { return estado_ != EstadoDispositivo::Fechado; }
    bool rede() const { return rede_; }
    const TParametrizacaoPeriferico& registro() const { return registro_; }
    // The newest reading (also one not handed on yet).
    const LeituraBalanca& ultimaLeitura() const { return ultima_; }
    int tempoSemSinal() const { return registro_.TempoSemSinal; }
    const VigiaPorta& vigia() const { return *vigia_; }
    VigiaPorta& vigia() { return *vigia_; }
    // Wait for a network scale's connection before the warning (ms, 600 by default).
    void setEsperaConexao(int ms) { esperaConexao_.setInterval(ms); }

signals:
    // Every packet, as it was cut and parsed (tools that print each one).
    void pacote(const devices::LeituraBalanca& leitura);
    // The newest reading, once per turn of the event loop and at most every TempoEspera ms.
    void leitura(const devices::LeituraBalanca& leitura);
    void estadoMudou(devices::EstadoDispositivo estado);

private:
    void recebePacote(const QString& texto);
    void entrega();
    void verificaVida();
    void mudaEstado(EstadoDispositivo e);
    void iniciaVida();
    Reabertura reabre();
    bool generico() const;

    QList<QObject*> objetos_;
    QPointer<QSerialPort> porta_;
    QTcpSocket* socket_ = nullptr;
    ComDataPacket* separador_ = nullptr;
    VigiaPorta* vigia_ = nullptr;
    TBalanca balanca_;
    TParametrizacaoPeriferico registro_;
    bool rede_ = false;
    EstadoDispositivo estado_ = EstadoDispositivo::Fechado;

    LeituraBalanca ultima_;
    bool pendente_ = false;
    int substituidas_ = 0;
    quint64 numero_ = 0;
    QTimer entrega_;          // hands on the newest reading
    QElapsedTimer desdeEntrega_;
    QTimer vida_;             // checks the silence limit
    QDateTime ultimoSinal_;   // the last packet, or the opening / the request
    bool pedidoPendente_ = false;
    QTimer esperaConexao_;    // the network scale's connection wait
    bool avisouConexao_ = false;
};

} // namespace devices

Q_DECLARE_METATYPE(devices::LeituraBalanca)
Q_DECLARE_METATYPE(devices::EstadoDispositivo)
