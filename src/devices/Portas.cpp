/*
 * Opens, configures, tests and closes the station's scale and barcode-reader ports, and handles a
 * port as serial or socket according to the kind of port object. Serial settings come from a
 * parametrised station record (AplicaConfiguracaoSerial, PreparaPortaLeitor) or from the PORT.INI
 * store in the temporary folder. FechaPorta writes that store whenever it closes an open serial
 * port, and CarregaConfiguracaoPorta reads it back. The station's port name rides on the port
 * object as a dynamic property beside the device path from CaminhoPorta. Scale detection probes
 * ports with TestaPortaBalanca and records a newly found numbered port through GravaPortaBalanca.
 */
#include "Portas.h"

#include "ParametrosEstacao.h"

#include <QDir>
#include <QSettings>
#include <QSignalBlocker>

namespace devices {

namespace {

// Dynamic property names. A socket's host and TCP port are kept on it so that a later warning can
// name them even when the socket never connected.
const char* const kPropNome = "korvaPorta";
const char* const kPropHost = "korvaHost";
const char* const kPropPortaTcp = "korvaPortaTcp";

// Produces the StopBits text for PORT.INI. CarregaConfiguracaoPorta compares it exactly with "1",
// "1.5" and "2", so the two spellings must stay in step; any value outside the switch gives "2".
QString textoParada(QSerialPort::StopBits s)
{
    switch (s) {
    case QSerialPort::OneStop: return QStringLiteral("1");
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: break;
    }
    return QStringLiteral("2");
}

// CarregaConfiguracaoPorta matches Parity by calling this same function case-insensitively, so
// changing a text here changes both writing and reading. NoParity and any unlisted value give
// "None".
QString textoParidade(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::NoParity: break;
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    }
    return QStringLiteral("None");
}

QString textoFluxo(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::NoFlowControl: break;
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    }
    return QStringLiteral("None");
}

// Gives the INI section name. Two ports keep separate settings only when their objects have
// different objectNames; all unnamed objects share "ComPort".
QString secaoDaPorta(const QObject* porta)
{
    return porta->objectName().isEmpty() ? QStringLiteral("ComPort") : porta->objectName();
}

// Example: pasta " /dados " and "PORT.INI" give "/dados/PORT.INI". A blank pasta uses
// PastaTemporaria, which already ends with "/", so no second slash is added.
QString arquivoConfiguracao(const QString& pasta, const QString& arquivo)
{
    QString p = pasta.trimmed();
    if (p.isEmpty())
        p = PastaTemporaria();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p + arquivo;
}

// Shared by the serial and socket paths; for a socket the name is "host:port".
QString portaNaoExiste(const QString& nome)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"") + nome
           + QStringLiteral("\" não existe ou está indisponível.");
}

void dispositivoDesconhecido()
{
    Advertencia(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
}

// Clearing both directions right after opening discards whatever the driver already buffered, so
// the first read sees only data that arrived after the open. An exception closes the port and
// answers false.
bool abreSerial(QSerialPort* porta)
{
    try {
        if (!porta->open(QIODevice::ReadWrite))
            return false;
        porta->clear(QSerialPort::AllDirections);
        return true;
    } catch (...) {
        porta->close();
        return false;
    }
}

} // namespace

// Both values are set together. The property keeps the station's own name for NomePorta and
// PORT.INI, while the Qt port name is the device that actually opens.
void DefineNomePorta(QSerialPort* porta, const QString& nome)
{
    porta->setProperty(kPropNome, nome);
    porta->setPortName(CaminhoPorta(nome));
}

// A port never named through DefineNomePorta falls back to its Qt port name.
QString NomePorta(const QSerialPort* porta)
{
    const QVariant v = porta->property(kPropNome);
    return v.isValid() ? v.toString() : porta->portName();
}

const QList<int>& BaudsBalanca()
{
    static const QList<int> b = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return b;
}

const QList<int>& BaudsLeitor()
{
    static const QList<int> b = {2400, 4800, 9600, 14400, 19200, 38400};
    return b;
}

void AplicaConfiguracaoSerial(QSerialPort* porta, int baud, int bitsDados, double bitsParada,
                              TParidadePeriferico paridade, TControleFluxo fluxo,
                              const QList<int>& baudsValidos)
{
    // A rate not in the list, e.g. 1000, leaves the rate the port already had.
    if (baudsValidos.contains(baud))
        porta->setBaudRate(baud);
    if (bitsDados >= 5 && bitsDados <= 8)
        porta->setDataBits(QSerialPort::DataBits(bitsDados));
    // Exact double comparison: only 1.0 and 1.5 select those settings, and anything else, 0 or 2.5
    // included, gives two stop bits.
    if (bitsParada == 1.0)
        porta->setStopBits(QSerialPort::OneStop);
    else if (bitsParada == 1.5)
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta->setStopBits(QSerialPort::TwoStop);
    switch (paridade) {
    case ppNenhum: porta->setParity(QSerialPort::NoParity); break;
    case ppPar: porta->setParity(QSerialPort::EvenParity); break;
    case ppImpar: porta->setParity(QSerialPort::OddParity); break;
    case ppMarca: porta->setParity(QSerialPort::MarkParity); break;
    case ppEspaco: porta->setParity(QSerialPort::SpaceParity); break;
    }
    switch (fluxo) {
    case cfNenhum: porta->setFlowControl(QSerialPort::NoFlowControl); break;
    case cfHardware: porta->setFlowControl(QSerialPort::HardwareControl); break;
    case cfSoftware: porta->setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

// mkpath also succeeds when the folder already exists, so calling this on every use is harmless.
// The trailing "/" is what arquivoConfiguracao relies on.
QString PastaTemporaria()
{
    QString base = QDir::tempPath();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    const QString pasta = base + QStringLiteral("/CALVETRO/");
    QDir().mkpath(pasta);
    return pasta;
}

void GravaConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo)
{
    // Only serial ports have settings to store; sockets and other objects return at once.
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial)
        return;
    try {
        QSettings ini(arquivoConfiguracao(pasta, arquivo), QSettings::IniFormat);
        ini.beginGroup(secaoDaPorta(serial));
        // Port stores the station's name, not the device path, so loading it back through
        // DefineNomePorta maps it again.
        ini.setValue(QStringLiteral("Port"), NomePorta(serial));
        ini.setValue(QStringLiteral("BaudRate"), serial->baudRate());
        ini.setValue(QStringLiteral("DataBits"), int(serial->dataBits()));
        ini.setValue(QStringLiteral("StopBits"), textoParada(serial->stopBits()));
        ini.setValue(QStringLiteral("Parity"), textoParidade(serial->parity()));
        ini.setValue(QStringLiteral("FlowControl"), textoFluxo(serial->flowControl()));
        ini.endGroup();
        // sync writes the file now instead of when the QSettings object is destroyed.
        ini.sync();
    } catch (...) {
    }
}

// A section without Port answers false and leaves the port untouched. Each other key is applied
// only when valid: BaudRate "abc" or DataBits 9 is skipped and the port keeps its value, yet the
// result is still true. Any positive baud is accepted here, unlike the list check of
// AplicaConfiguracaoSerial.
bool CarregaConfiguracaoPorta(QSerialPort* porta, const QString& pasta, const QString& arquivo)
{
    QSettings ini(arquivoConfiguracao(pasta, arquivo), QSettings::IniFormat);
    ini.beginGroup(secaoDaPorta(porta));
    if (!ini.contains(QStringLiteral("Port")))
        return false;
    DefineNomePorta(porta, ini.value(QStringLiteral("Port")).toString());
    bool ok = false;
    const int baud = ini.value(QStringLiteral("BaudRate")).toInt(&ok);
    if (ok && baud > 0)
        porta->setBaudRate(baud);
    const int dados = ini.value(QStringLiteral("DataBits")).toInt(&ok);
    if (ok && dados >= 5 && dados <= 8)
        porta->setDataBits(QSerialPort::DataBits(dados));
    const QString parada = ini.value(QStringLiteral("StopBits")).toString();
    if (parada == QStringLiteral("1"))
        porta->setStopBits(QSerialPort::OneStop);
    else if (parada == QStringLiteral("1.5"))
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else if (parada == QStringLiteral("2"))
        porta->setStopBits(QSerialPort::TwoStop);
    const QString paridade = ini.value(QStringLiteral("Parity")).toString();
    // The texts differ, so at most one matches; an unknown text such as "Even " with a trailing
    // blank sets nothing.
    for (auto p : {QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity,
                   QSerialPort::MarkParity, QSerialPort::SpaceParity})
        if (paridade.compare(textoParidade(p), Qt::CaseInsensitive) == 0)
            porta->setParity(p);
    const QString fluxo = ini.value(QStringLiteral("FlowControl")).toString();
    for (auto f : {QSerialPort::NoFlowControl, QSerialPort::HardwareControl, QSerialPort::SoftwareControl})
        if (fluxo.compare(textoFluxo(f), Qt::CaseInsensitive) == 0)
            porta->setFlowControl(f);
    return true;
}

// Because settings are stored on close, PORT.INI holds the last serial port closed under that
// section. A closed serial port writes nothing. A socket is aborted, dropping unsent data instead
// of waiting.
void FechaPorta(QObject* porta)
{
    if (auto* serial = qobject_cast<QSerialPort*>(porta)) {
        if (!serial->isOpen())
            return;
        GravaConfiguracaoPorta(serial, QString(), QStringLiteral("PORT.INI"));
        serial->clear(QSerialPort::AllDirections);
        serial->close();
        return;
    }
    if (auto* socket = qobject_cast<QTcpSocket*>(porta)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
    }
}

// Probes with a separate QSerialPort, so a port held open by one of this program's own objects
// fails here too.
bool PortaExiste(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return false;
    QSerialPort teste;
    teste.setPortName(CaminhoPorta(nome));
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

bool AbrePorta(QObject* porta, const TParametrizacaoPeriferico& registro)
{
    // Closing first releases this object's own handle, so PortaExiste can open the device, and
    // stores the previous serial settings.
    FechaPorta(porta);
    if (auto* serial = qobject_cast<QSerialPort*>(porta)) {
        if (registro.Parametrizado) {
            DefineNomePorta(serial, registro.PortaComunicacao);
            AplicaConfiguracaoSerial(serial, registro.BitsSegundos, registro.BitsDados,
                                     registro.BitsParada, registro.Paridade,
                                     registro.ControleFluxo, BaudsBalanca());
        } else {
            CarregaConfiguracaoPorta(serial, QString(), QStringLiteral("PORT.INI"));
        }
        // The existence check and the empty-name check use the record's port name in both
        // branches.
        if (registro.PortaComunicacao.isEmpty())
            return false;
        if (!PortaExiste(registro.PortaComunicacao)) {
            Advertencia(portaNaoExiste(registro.PortaComunicacao));
            return false;
        }
        return abreSerial(serial);
    }
    if (auto* socket = qobject_cast<QTcpSocket*>(porta)) {
        // A connection is only started here and completes asynchronously, so this path always
        // answers false. The caller then waits with AguardaConexao.
        socket->abort();
        socket->close();
        EsperaAtual().aguarda(250);
        IniciaConexao(socket, registro);
        return false;
    }
    // Neither a serial port nor a socket.
    dispositivoDesconhecido();
    return false;
}

bool IniciaConexao(QTcpSocket* socket, const TParametrizacaoPeriferico& registro)
{
    const QString host = registro.balancaIP.trimmed();
    const int tcp = registro.balancaIpPorta;
    // Host and port are stored before validation, so AvisaConexaoIndisponivel can name even an
    // empty host or an invalid port. Example: port 70000 gives "Porta TCP inválida." without any
    // connect attempt.
    socket->setProperty(kPropHost, host);
    socket->setProperty(kPropPortaTcp, tcp);
    QString erro;
    if (host.isEmpty())
        erro = QStringLiteral("Endereço da balança não informado.");
    else if (tcp <= 0 || tcp > 65535)
        erro = QStringLiteral("Porta TCP inválida.");
    else {
        socket->connectToHost(host, quint16(tcp));
        // connectToHost returns at once. Still being unconnected right after it means the attempt
        // failed immediately.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            erro = socket->errorString();
    }
    if (erro.isEmpty())
        return true;
    Advertencia(QStringLiteral("Não foi possível abrir a porta de comunicação \"") + host + QStringLiteral(":")
                + QString::number(tcp) + QStringLiteral("\r") + erro);
    return false;
}

void AvisaConexaoIndisponivel(const QTcpSocket* socket)
{
    const QVariant h = socket->property(kPropHost);
    // Falls back to the socket's peer name and port when IniciaConexao never stored them.
    const QString host = h.isValid() ? h.toString() : socket->peerName();
    const QVariant p = socket->property(kPropPortaTcp);
    const int tcp = p.isValid() ? p.toInt() : socket->peerPort();
    Advertencia(portaNaoExiste(host + QStringLiteral(":") + QString::number(tcp)));
}

bool AguardaConexao(QTcpSocket* socket)
{
    // Two 300 ms waits, each followed by event processing so the socket can reach ConnectedState:
    // about 600 ms in all before the warning.
    Espera& espera = EsperaAtual();
    espera.aguarda(300);
    espera.processaEventos();
    espera.aguarda(300);
    espera.processaEventos();
    if (socket->state() == QAbstractSocket::ConnectedState)
        return true;
    AvisaConexaoIndisponivel(socket);
    return false;
}

bool AbrePortaLeitor(QObject* porta, ComDataPacket* splitter, const TParametrizacaoPeriferico& registro)
{
    FechaPorta(porta);
    // Unlike AbrePorta, only serial ports are accepted here.
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial) {
        dispositivoDesconhecido();
        return false;
    }
    QString nome;
    if (!registro.Parametrizado) {
        CarregaConfiguracaoPorta(serial, QString(), QStringLiteral("PORT.INI"));
        nome = NomePorta(serial);
    } else {
        nome = registro.PortaComunicacaoLeitor;
    }
    if (!PortaExiste(nome)) {
        Advertencia(portaNaoExiste(nome));
        return false;
    }
    // The splitter is attached before opening, so it receives data from the first byte. For an
    // unparametrised record the name and settings loaded from PORT.INI stay as they are.
    PreparaPortaLeitor(serial, splitter, registro);
    return abreSerial(serial);
}

void PreparaPortaLeitor(QSerialPort* porta, ComDataPacket* splitter, const TParametrizacaoPeriferico& registro)
{
    if (registro.Parametrizado) {
        DefineNomePorta(porta, registro.PortaComunicacaoLeitor);
        AplicaConfiguracaoSerial(porta, registro.BitsSegundosLeitor, registro.BitsDadosLeitor,
                                 registro.BitsParadaLeitor, registro.ParidadeLeitor,
                                 registro.ControleFluxoLeitor, BaudsLeitor());
    }
    // The splitter gets the record's start and stop texts even when the record is not
    // parametrised. Turning off included strings delivers the codes without their delimiters.
    if (splitter) {
        splitter->setStartString(registro.StringInicioLeitor);
        splitter->setStopString(registro.StringFimLeitor);
        splitter->setIncludeStrings(false);
        splitter->setComPort(porta);
    }
}

QString TestaPortaBalanca(QSerialPort* porta, const QString& nome)
{
    // A port only being tried is closed without storing its settings: PORT.INI keeps the port
    // that works, stored when it is closed for good.
    if (porta->isOpen())
        porta->close();
    DefineNomePorta(porta, nome);
    if (!porta->open(QIODevice::ReadWrite))
        return {};
    Espera& espera = EsperaAtual();
    // The test reads the port itself: a splitter attached to it must not take the data first.
    const QSignalBlocker semSinais(porta);
    QByteArray lido;
    // Each of up to 31 passes waits 4 ms, then polls with a zero timeout: about 124 ms per port at
    // most. It stops at the first non-empty read, which may be a single byte.
    for (int i = 0; i < 31 && lido.isEmpty(); ++i) {
        espera.aguarda(4);
        porta->waitForReadyRead(0);
        lido = porta->read(1024);
    }
    // Latin-1 maps each byte to exactly one character.
    return QString::fromLatin1(lido);
}

void DetectaPortaBalanca(const TParametrizacaoPeriferico& registro, QSerialPort* porta)
{
    if (registro.detectar_porta_serial != 1 || !porta)
        return;
    // The current name is tried first. achada is set only by the scan, so a current port that
    // answers is never written back.
    QString lido = TestaPortaBalanca(porta, NomePorta(porta));
    QString achada;
    if (lido.isEmpty()) {
        for (const QString& nome : NomesPortasNumeradas()) {
            lido = TestaPortaBalanca(porta, nome);
            if (!lido.isEmpty()) {
                achada = nome;
                break;
            }
        }
    }
    if (lido.isEmpty()) {
        // No device of another kind stays held on the last port tried.
        porta->close();
        Advertencia(QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está "
                                   "ligada e conectada na Estação de Trabalho!!"));
        return;
    }
    // Writes only a port that differs from the record's, sparing a server call when detection
    // confirms the stored port.
    if (!achada.isEmpty() && achada != registro.PortaComunicacao)
        GravaPortaBalanca(registro, achada);
}

bool EnviaComandoPrix(QSerialPort* porta, const TParametrizacaoPeriferico& registro)
{
    if (!porta || !porta->isOpen())
        return false;
    const int c = registro.ComandoLeituraPrix;
    // A code outside 0..255 does not fit one byte and sends nothing; 5, for example, writes the
    // single byte 0x05.
    if (c < 0 || c > 255)
        return false;
    const char byte = char(c);
    if (porta->write(&byte, 1) != 1)
        return false;
    // flush hands the byte to the driver now instead of at the next event-loop pass.
    porta->flush();
    return true;
}

void SuspendeLeituraPorta(ComDataPacket* splitter)
{
    if (splitter)
        splitter->setSuspenso(true);
}

void LiberaLeituraPorta(QSerialPort* porta, ComDataPacket* splitter)
{
    try {
        // Bytes that arrived while suspended are discarded from the port and from the splitter's
        // partial packet, so they never join the next code. An exception from clear is swallowed,
        // so the splitter is still released.
        if (porta && porta->isOpen())
            porta->clear(QSerialPort::AllDirections);
    } catch (...) {
    }
    if (splitter) {
        splitter->limpa();
        splitter->setSuspenso(false);
    }
}

QString TrocaCaractere(const QString& texto, QChar de, QChar para)
{
    QString r = texto;
    // Works on a copy and replaces every occurrence; the argument is unchanged.
    r.replace(de, para);
    return r;
}

QVariant ValorOuPadrao(const QVariant& v, const QVariant& padrao)
{
    return v.isNull() ? padrao : v;
}

} // namespace devices
