/*
 * Turns one scale's byte stream into readings and keeps its port alive. Bytes from the serial port
 * or the socket go through the packet splitter to recebePacote, which parses each packet with the
 * generic parser, emits pacote at once and arms the entrega_ timer that later emits the newest
 * reading through leitura. VigiaPorta decides when the port counts as lost: it runs the close and
 * reopen callbacks set in the constructor, and its perdeu and reabriu signals drop pending data
 * and restart the liveness check. abreSerial and abreRede each begin with fecha, so a session
 * drives one port at a time, and the state changes only through mudaEstado.
 */
#include "SessaoBalanca.h"

#include "Portas.h"

#include "app/Clock.h"

#include <QSerialPort>
#include <QTcpSocket>

#include <algorithm>

namespace devices {

// Gives an empty text for a value outside the five cases handled.
QString NomeEstado(EstadoDispositivo e)
{
    switch (e) {
    case EstadoDispositivo::Fechado: return QStringLiteral("fechado");
    case EstadoDispositivo::Aguardando: return QStringLiteral("aguardando");
    case EstadoDispositivo::ComSinal: return QStringLiteral("com sinal");
    case EstadoDispositivo::SemSinal: return QStringLiteral("sem sinal");
    case EstadoDispositivo::Perdido: return QStringLiteral("porta perdida");
    }
    return {};
}

SessaoBalanca::SessaoBalanca(QObject* parent) : QObject(parent)
{
    // Registered so that signals carrying these types can cross a queued connection.
    qRegisterMetaType<devices::LeituraBalanca>();
    qRegisterMetaType<devices::EstadoDispositivo>();

    separador_ = new ComDataPacket(this);
    separador_->setObjectName(QStringLiteral("ComDataPacketBalanca"));
    // Every packet the splitter cuts, from the serial port or from the socket, ends in
    // recebePacote.
    connect(separador_, &ComDataPacket::packet, this, &SessaoBalanca::recebePacote);

    socket_ = new QTcpSocket(this);
    socket_->setObjectName(QStringLiteral("ssClientBalanca"));
    // A connection that comes up while the watcher counts the port as lost is a retry that worked:
    // reaberta emits reabriu, whose handler restarts the liveness check; otherwise it is the first
    // connection after abreRede.
    connect(socket_, &QTcpSocket::connected, this, [this] {
        esperaConexao_.stop();
        if (vigia_->perdida()) {
            vigia_->reaberta();
        } else {
            vigia_->aberta();
            iniciaVida();
        }
    });
    // Shared by the socket's error and disconnection signals; ignored unless the session is on a
    // network scale and not closed.
    const auto caiu = [this] {
        if (!rede_ || !emUso())
            return;
        if (vigia_->perdida())
            vigia_->falhou(); // a retry that did not connect
        else
            vigia_->perde();
    };
    connect(socket_, &QTcpSocket::errorOccurred, this, caiu);
    connect(socket_, &QTcpSocket::disconnected, this, caiu);

    vigia_ = new VigiaPorta(this);
    // Run by the watcher once per loss: the socket is dropped, or the serial port is closed if it
    // is still open.
    vigia_->setFecha([this] {
        if (rede_)
            socket_->abort();
        else if (porta_ && porta_->isOpen())
            porta_->close(); // a device that is gone: its settings stay as they were stored
    });
    vigia_->setReabre([this] { return reabre(); });
    // A lost port drops any reading not yet handed on and any partial packet, so nothing from
    // before the loss is emitted after it.
    connect(vigia_, &VigiaPorta::perdeu, this, [this] {
        entrega_.stop();
        vida_.stop();
        pendente_ = false;
        substituidas_ = 0;
        separador_->limpa();
        mudaEstado(EstadoDispositivo::Perdido);
    });
    connect(vigia_, &VigiaPorta::reabriu, this, [this] { iniciaVida(); });

    entrega_.setSingleShot(true);
    connect(&entrega_, &QTimer::timeout, this, &SessaoBalanca::entrega);
    connect(&vida_, &QTimer::timeout, this, &SessaoBalanca::verificaVida);
    esperaConexao_.setSingleShot(true);
    esperaConexao_.setInterval(600);
    // Fires once per abreRede; the warning is shown at most once per opening and only if the
    // socket is still not connected.
    connect(&esperaConexao_, &QTimer::timeout, this, [this] {
        if (!rede_ || socket_->state() == QAbstractSocket::ConnectedState || avisouConexao_)
            return;
        avisouConexao_ = true;
        AvisaConexaoIndisponivel(socket_);
    });
}

SessaoBalanca::~SessaoBalanca()
{
    // Retries and timers stop before the child objects are torn down.
    vigia_->para();
    entrega_.stop();
    vida_.stop();
}

// ---- objects ---------------------------------------------------------------------------------

QSerialPort* SessaoBalanca::portaSerial(const QString& portaEstacao)
{
    // Port texts are compared trimmed and upper-case, so " com1" and "COM1" share one object.
    const QString nome = portaEstacao.trimmed().toUpper();
    for (QObject* o : std::as_const(objetos_))
        if (auto* s = qobject_cast<QSerialPort*>(o); s && o->property("portaEstacao").toString() == nome)
            return s;
    auto* serial = new QSerialPort(this);
    // The number is the count of port objects at creation, sockets included: ComPortBalanca2 after
    // one serial port and one adopted socket.
    serial->setObjectName(QStringLiteral("ComPortBalanca%1").arg(objetos_.size()));
    serial->setProperty("portaEstacao", nome);
    objetos_.append(serial);
    // A port object deleted elsewhere leaves the list, so the list does not keep a pointer to it.
    connect(serial, &QObject::destroyed, this, [this, serial] { objetos_.removeAll(serial); });
    return serial;
}

QList<QObject*> SessaoBalanca::objetosPorta() const { return objetos_; }

void SessaoBalanca::adotaSocket(QTcpSocket* socket)
{
    // Reparented so the session owns and deletes it.
    socket->setParent(this);
    objetos_.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { objetos_.removeAll(socket); });
}

// ---- use --------------------------------------------------------------------------------------

bool SessaoBalanca::generico() const { return registro_.TipoRotinaBalanca.isEmpty() || registro_.TipoRotinaBalanca == u"G"; }

// The record is copied whole; TempoEspera, TempoSemSinal and protocoloBalancaPrix are read later
// from this copy.
void SessaoBalanca::configura(const TParametrizacaoPeriferico& registro)
{
    registro_ = registro;
    ConfiguraBalancaGenerica(balanca_, registro);
    separador_->setStartString(DelimitadorBalanca(registro.CaracterInicio));
    separador_->setStopString(DelimitadorBalanca(registro.CaracterFim));
}

bool SessaoBalanca::abreSerial(QSerialPort* porta, const TParametrizacaoPeriferico& registro)
{
    // Stops the watcher and timers of any previous port or connection before the new one is set
    // up.
    fecha();
    configura(registro);
    rede_ = false;
    porta_ = porta;
    // A null port leaves the session closed, since fecha already set Fechado.
    if (!porta)
        return false;
    // Errors of this port now count as losses.
    vigia_->vigiaSerial(porta);
    separador_->limpa();
    separador_->setComPort(porta);
    AbrePorta(porta, registro);
    DetectaPortaBalanca(registro, porta);
    if (porta->isOpen()) {
        vigia_->aberta();
        iniciaVida();
        return true;
    }
    // a port that is missing now (an adapter not plugged in yet) is tried again quietly; a scale
    // without a port name has nothing to wait for
    if (!NomePorta(porta).trimmed().isEmpty() && !registro.PortaComunicacao.trimmed().isEmpty()) {
        // perde closes the unopened port, emits perdeu (Perdido replaces Aguardando at once) and
        // schedules the first quiet retry.
        mudaEstado(EstadoDispositivo::Aguardando);
        vigia_->perde();
    }
    return false;
}

void SessaoBalanca::abreRede(const TParametrizacaoPeriferico& registro)
{
    fecha();
    configura(registro);
    rede_ = true;
    avisouConexao_ = false;
    // A network scale watches no serial errors; its losses come from the socket handlers set in
    // the constructor.
    vigia_->vigiaSerial(nullptr);
    separador_->limpa();
    separador_->setComPort(socket_);
    // Drops a connection left from a previous opening before the new one starts.
    socket_->abort();
    mudaEstado(EstadoDispositivo::Aguardando);
    if (!IniciaConexao(socket_, registro)) {
        // an address that cannot be used was told already; nothing to retry
        if (registro.balancaIP.trimmed().isEmpty() || registro.balancaIpPorta <= 0 || registro.balancaIpPorta > 65535) {
            mudaEstado(EstadoDispositivo::Fechado);
            return;
        }
        // The warning counts as given for this opening; perde then starts quiet retries through
        // reabre.
        avisouConexao_ = true;
        vigia_->perde();
        return;
    }
    // From here the outcome arrives by signal: connected, errorOccurred, or the connection-wait
    // timeout.
    esperaConexao_.start();
}

void SessaoBalanca::fecha()
{
    // Everything pending is dropped, an outstanding weight request included, so a later opening
    // starts with nothing pending.
    vigia_->para();
    entrega_.stop();
    vida_.stop();
    esperaConexao_.stop();
    pendente_ = false;
    substituidas_ = 0;
    pedidoPendente_ = false;
    if (porta_)
        FechaPorta(porta_);
    FechaPorta(socket_);
    separador_->setComPort(nullptr);
    mudaEstado(EstadoDispositivo::Fechado);
}

bool SessaoBalanca::pedePeso()
{
    // Only an open serial port can take the request; a network scale answers false.
    if (rede_ || !porta_ || !porta_->isOpen())
        return false;
    if (!EnviaComandoPrix(porta_, registro_))
        return false;
    pedidoPendente_ = true;
    // The silence limit counts from the request, so verificaVida gives the answer TempoSemSinal
    // ms.
    ultimoSinal_ = korva::app::WorkstationNow();
    return true;
}

void SessaoBalanca::alimenta(const QByteArray& dados) { separador_->alimenta(dados); }

// ---- readings ---------------------------------------------------------------------------------

void SessaoBalanca::recebePacote(const QString& texto)
{
    const QDateTime agora = korva::app::WorkstationNow();
    LeituraBalanca l;
    l.texto = texto;
    l.rede = rede_;
    l.instante = agora;
    // Counts from 1 for the first packet of the session, not of the opening.
    l.numero = ++numero_;
    // Other routines leave peso 0 and estavel and processada false; only the text and the stamps
    // are filled.
    if (generico()) {
        balanca_.processarString(texto);
        l.peso = balanca_.Peso();
        l.estavel = balanca_.PesoEstavel();
        l.processada = balanca_.StringProcessada();
    }
    ultimoSinal_ = agora;
    // Any packet counts as the answer to an outstanding request.
    pedidoPendente_ = false;
    // A reading still pending is replaced: three packets before one delivery hand on the third
    // with substituidas 2.
    if (pendente_)
        ++substituidas_;
    ultima_ = l;
    pendente_ = true;
    // A packet arriving while the port counts as lost does not mark the scale alive.
    if (estado_ != EstadoDispositivo::Perdido)
        mudaEstado(EstadoDispositivo::ComSinal);
    emit pacote(l);
    // Armed once per delivery, so a burst moves no deadline. The wait is 0 (the next event-loop
    // turn) when TempoEspera is off or nothing has been delivered yet; otherwise what remains of
    // TempoEspera: 300 ms with the last delivery 120 ms ago gives 180 ms, 500 ms ago gives 0.
    if (!entrega_.isActive()) {
        int espera = 0;
        if (registro_.TempoEspera > 0 && desdeEntrega_.isValid())
            espera = int(std::max<qint64>(0, registro_.TempoEspera - desdeEntrega_.elapsed()));
        entrega_.start(espera);
    }
}

void SessaoBalanca::entrega()
{
    // Nothing is pending once perdeu or fecha cleared it.
    if (!pendente_)
        return;
    pendente_ = false;
    LeituraBalanca l = ultima_;
    l.substituidas = substituidas_;
    substituidas_ = 0;
    // TempoEspera is measured from this delivery.
    desdeEntrega_.restart();
    emit leitura(l);
}

// ---- liveness ---------------------------------------------------------------------------------

void SessaoBalanca::iniciaVida()
{
    // The silence limit is first counted from the opening, not from a packet.
    ultimoSinal_ = korva::app::WorkstationNow();
    pedidoPendente_ = false;
    const int limite = registro_.TempoSemSinal;
    // The check runs at a quarter of the limit, kept between 20 and 250 ms: 2000 ms gives 250, 400
    // gives 100, 40 gives 20.
    if (limite > 0)
        vida_.start(std::clamp(limite / 4, 20, 250));
    else
        vida_.stop();
    // a scale that sends only on change, and a one-packet scale before its first request, are
    // alive while their port is
    const bool semVerificacao = limite <= 0 || registro_.protocoloBalancaPrix == 1;
    mudaEstado(semVerificacao ? EstadoDispositivo::ComSinal : EstadoDispositivo::Aguardando);
}

void SessaoBalanca::verificaVida()
{
    const int limite = registro_.TempoSemSinal;
    // Closed or lost ports are not judged; their state comes from fecha and the watcher.
    if (limite <= 0 || estado_ == EstadoDispositivo::Fechado || estado_ == EstadoDispositivo::Perdido)
        return;
    // A one-packet scale is judged only while a request awaits its answer.
    if (registro_.protocoloBalancaPrix == 1 && !pedidoPendente_)
        return;
    // One late check is enough; the next packet sets ComSinal again in recebePacote.
    if (ultimoSinal_.msecsTo(korva::app::WorkstationNow()) > limite)
        mudaEstado(EstadoDispositivo::SemSinal);
}

void SessaoBalanca::mudaEstado(EstadoDispositivo e)
{
    // Equal states emit nothing, so listeners see only real changes.
    if (e == estado_)
        return;
    estado_ = e;
    emit estadoMudou(e);
}

Reabertura SessaoBalanca::reabre()
{
    // A socket still unconnected right after connectToHost counts as failed and the watcher
    // schedules the next try; otherwise the result comes later through the connected or error
    // handlers as reaberta or falhou.
    if (rede_) {
        socket_->abort();
        socket_->connectToHost(registro_.balancaIP.trimmed(), quint16(registro_.balancaIpPorta));
        return socket_->state() == QAbstractSocket::UnconnectedState ? Reabertura::Falhou : Reabertura::Pendente;
    }
    // porta_ is a QPointer: a port object deleted meanwhile reads as null.
    if (!porta_)
        return Reabertura::Falhou;
    if (!porta_->open(QIODevice::ReadWrite))
        return Reabertura::Falhou;
    // Bytes left in the buffers from before the loss are discarded.
    porta_->clear(QSerialPort::AllDirections);
    return Reabertura::Aberta;
}

} // namespace devices
