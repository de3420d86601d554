/*
 * Reads a station's scale or reader for a bounded time and returns what arrived, or why the port
 * could not be used. Each reading runs a local QEventLoop that ends on a single-shot limit timer,
 * on the caller's test saying enough, or on the session reporting its port lost, and the session
 * is closed before returning. While a port opens, AvisosColetados takes the place of the current
 * warning sink so the messages become the failure text. A reader that types skips the device
 * session and reads a line of standard input.
 */
#include "ColetaDispositivos.h"

#include "devices/Interacao.h"
#include "devices/MapaPortas.h"
#include "devices/Portas.h"
#include "devices/SessaoLeitor.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

using devices::EstadoDispositivo;
using devices::LeituraBalanca;
using devices::TParametrizacaoPeriferico;

namespace estacao {

namespace {

// The warnings of the port routines, kept as text while a device is read.
class AvisosColetados final : public devices::Avisos {
public:
    // Installs itself as the current warning sink and keeps the previous one, which the destructor
    // puts back, so instances must end in the reverse order they began; a scoped local does that.
    AvisosColetados() : anteriores_(&devices::AvisosAtuais()) { devices::DefineAvisos(this); }
    ~AvisosColetados() override { devices::DefineAvisos(anteriores_); }
    // Joins each warning to the earlier ones with one space, turning carriage returns into spaces
    // and collapsing runs of whitespace: "Porta\r  ocupada" then "tente" gives "Porta ocupada
    // tente". Title and icon are dropped.
    void mostra(const QString&, const QString& texto, devices::IconeAviso) override
    {
        if (!texto_.isEmpty())
            texto_ += u' ';
        texto_ += QString(texto).replace(u'\r', u' ').simplified();
    }
    const QString& texto() const { return texto_; }

private:
    devices::Avisos* anteriores_;
    QString texto_;
};

// Adds the mapped device path when the map changes the name: "COM1" mapped to "/dev/ttyUSB0" gives
// "COM1 (/dev/ttyUSB0)"; an unmapped name comes back alone.
QString ondeSerial(const QString& porta)
{
    const QString caminho = devices::CaminhoPorta(porta);
    return caminho == porta ? porta : QStringLiteral("%1 (%2)").arg(porta, caminho);
}

} // namespace

ColetaBalanca ColetaPacotesBalanca(const TParametrizacaoPeriferico& dado, int ms,
                                   const std::function<bool(const QList<LeituraBalanca>&)>& basta)
{
    // Works on a copy, so the caller's record keeps its detection setting.
    TParametrizacaoPeriferico r = dado;
    r.detectar_porta_serial = 0; // the check reads the configured port; it stores nothing
    // "I", in any case and with surrounding spaces, selects the network scale; the Prix request
    // applies only to a serial scale.
    const bool rede = r.balancaComunicacao.trimmed().toUpper() == QStringLiteral("I");
    const bool prix = !rede && r.protocoloBalancaPrix == 1;
    ColetaBalanca c;
    AvisosColetados avisos;
    devices::SessaoBalanca sessao;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    // Every packet is appended before `basta` sees the list, so the test counts the packet that
    // arrived; true ends the reading.
    QObject::connect(&sessao, &devices::SessaoBalanca::pacote, &laco, [&](const LeituraBalanca& l) {
        c.leituras << l;
        if (basta(c.leituras))
            laco.quit();
    });
    // a port lost while it is read (the device unplugged, the connection dropped) ends the reading
    QObject::connect(&sessao, &devices::SessaoBalanca::estadoMudou, &laco, [&](EstadoDispositivo e) {
        // Only a loss during the reading loop is turned into a failure here; while connecting or
        // opening, the other loop or the open result decides.
        if (e == EstadoDispositivo::Perdido && laco.isRunning()) {
            c.falhaPorta = QStringLiteral("a porta caiu durante a leitura");
            laco.quit();
        }
    });

    if (rede) {
        c.onde = QStringLiteral("%1:%2").arg(r.balancaIP.trimmed()).arg(r.balancaIpPorta);
        QTcpSocket* socket = sessao.socket();
        QString erro;
        // The connection wait is the smaller of the limit and three seconds: ms 10000 waits 3000,
        // ms 2000 waits 2000. The session gets the same bound.
        const int espera = qMin(ms, 3000);
        sessao.setEsperaConexao(espera);
        QEventLoop conexao;
        QTimer::singleShot(espera, &conexao, &QEventLoop::quit);
        QObject::connect(socket, &QTcpSocket::connected, &conexao, &QEventLoop::quit);
        QObject::connect(socket, &QTcpSocket::errorOccurred, &conexao, [&] {
            erro = socket->errorString();
            conexao.quit();
        });
        sessao.abreRede(r);
        // The wait is skipped when abreRede already closed the session, already connected or
        // already reported an error, since those signals came before this loop existed and could
        // not quit it.
        if (sessao.estado() != EstadoDispositivo::Fechado && socket->state() != QAbstractSocket::ConnectedState
            && erro.isEmpty())
            conexao.exec();
        if (socket->state() != QAbstractSocket::ConnectedState) {
            // Failure text in order of preference: the error seen while connecting, then the
            // collected warnings, then the socket's current error string.
            c.falhaPorta = !erro.isEmpty() ? erro : !avisos.texto().isEmpty() ? avisos.texto() : socket->errorString();
            sessao.fecha();
            return c;
        }
    } else {
        c.onde = ondeSerial(r.PortaComunicacao);
        // An empty port name fails before anything is opened; `onde` is already set so the report
        // still names the port.
        if (r.PortaComunicacao.trimmed().isEmpty()) {
            c.falhaPorta = QStringLiteral("sem porta");
            return c;
        }
        QSerialPort* porta = sessao.portaSerial(r.PortaComunicacao);
        // The collected warnings are preferred over the port's own error string, since they tell
        // what the opening routine found.
        if (!sessao.abreSerial(porta, r)) {
            c.falhaPorta = avisos.texto().isEmpty() ? porta->errorString() : avisos.texto();
            sessao.fecha();
            return c;
        }
    }
    // Declared outside the branch so the stop below runs whether or not the scale asks for weight.
    QTimer pedido;
    // A Prix scale sends only when asked: once now and then every 1000 ms until the reading ends.
    if (prix) {
        QObject::connect(&pedido, &QTimer::timeout, &sessao, [&] { sessao.pedePeso(); });
        sessao.pedePeso();
        pedido.start(1000);
    }
    // The loop is entered only when the reading is not already complete; packets emitted before it
    // runs are kept by the handler above.
    if (c.falhaPorta.isEmpty() && !basta(c.leituras)) {
        limite.start(ms);
        laco.exec();
    }
    pedido.stop();
    sessao.fecha();
    return c;
}

ColetaLeitor LeCodigoLeitor(const TParametrizacaoPeriferico& r, int ms,
                            const std::function<void(const QString& onde)>& pronto)
{
    ColetaLeitor c;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);

    // "L", in any case and with surrounding spaces, is the keyboard reader; any other type goes
    // through the serial session.
    if (r.TipoLeitor.trimmed().toUpper() == QStringLiteral("L")) {
        // A reader that types: its code arrives as a line of the terminal.
        c.onde = QStringLiteral("teclado");
        QByteArray linha;
        QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&entrada, &QSocketNotifier::activated, &laco, [&] {
            char b[256];
            // Reads up to 256 bytes per wake-up; zero (end of input) or a negative result disables
            // the notifier, leaving only the limit to end the loop.
            const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
            if (n <= 0) {
                entrada.setEnabled(false); // end of the input: nothing more will come
                return;
            }
            linha.append(b, n);
            qsizetype fim;
            // Takes complete lines until one is non-blank after trimming: a buffer "\n123\r\n"
            // drops the empty first line and yields "123". Bytes after the code stay unused.
            while (c.codigo.isEmpty() && (fim = linha.indexOf('\n')) >= 0) {
                c.codigo = QString::fromUtf8(linha.left(fim)).trimmed();
                linha.remove(0, fim + 1);
            }
            if (!c.codigo.isEmpty())
                laco.quit();
        });
        // The prompt runs before the limit starts, so the whole limit counts from the moment the
        // technician is told to scan.
        pronto(c.onde);
        limite.start(ms);
        laco.exec();
        return c;
    }

    c.onde = ondeSerial(r.PortaComunicacaoLeitor);
    devices::SessaoLeitor sessao;
    {
        AvisosColetados avisos;
        if (!sessao.abre(r)) {
            c.falhaPorta = avisos.texto().isEmpty() ? sessao.porta()->errorString() : avisos.texto();
            sessao.fecha();
            return c;
        }
    }
    QObject::connect(&sessao, &devices::SessaoLeitor::codigo, &laco, [&](const QString& codigo) {
        // Only the first non-blank code is kept; later ones that arrive before the loop quits are
        // ignored.
        if (!codigo.trimmed().isEmpty() && c.codigo.isEmpty()) {
            c.codigo = codigo.trimmed();
            laco.quit();
        }
    });
    QObject::connect(&sessao, &devices::SessaoLeitor::estadoMudou, &laco, [&](EstadoDispositivo e) {
        // A loss after a code was read does not turn the reading into a failure.
        if (e == EstadoDispositivo::Perdido && c.codigo.isEmpty()) {
            c.falhaPorta = QStringLiteral("a porta caiu durante a leitura");
            laco.quit();
        }
    });
    pronto(c.onde);
    limite.start(ms);
    laco.exec();
    sessao.fecha();
    return c;
}

} // namespace estacao
