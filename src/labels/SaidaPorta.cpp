/*
 * Writes label bytes to a device, a file or a TCP printer, draws plain text into a PDF, and maps
 * spooler results to the four port errors. Every write is bounded by LimiteEnvioMs. Device and
 * file writes use non-blocking descriptors polled until a deadline, and network writes wait until
 * the printer has acknowledged every byte. The current printer name is shared state guarded by
 * estadoMutex, and it falls back to the spooler's default destination when none was chosen.
 */
#include "SaidaPorta.h"

#include "Cups.h"

#include "app/Settings.h"
#include "devices/MapaPortas.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QMutex>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace labels {

// One message for each step; Vincular and Abrir name the port, while Enviar and Fechar do not.
QString MensagemEtapa(Etapa etapa, const QString& porta)
{
    switch (etapa) {
    case Etapa::Vincular:
        return QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !");
    case Etapa::Abrir:
        return QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !");
    case Etapa::Enviar:
        return QStringLiteral("Problemas ao enviar dados para a impressora !");
    case Etapa::Fechar:
        return QStringLiteral("Problemas ao fechar a conexão com a impressora !");
    }
    return {};
}

namespace {

// Set by DefineLimiteEnvioMs; 0 means LimiteEnvioMs reads the setting.
std::atomic<int> limiteDefinido{0};

QMutex estadoMutex;
QString impressoraAtual; // guarded by estadoMutex
// Like impressoraAtual, read and written only under estadoMutex.
bool impressoraEscolhida = false;

// Writes everything to a non-blocking descriptor before the deadline.
bool escreveTudo(int fd, const QByteArray& bytes, const QDeadlineTimer& prazo)
{
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0) {
            feito += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A deadline that never expires reports -1; each poll lasts at most 1000 ms, so the
            // deadline is checked again at least once a second.
            const qint64 resta = prazo.remainingTime();
            if (resta == 0)
                return false;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, int(std::min<qint64>(resta < 0 ? 1000 : resta, 1000)));
            continue;
        }
        return false;
    }
    return true;
}

void escreveArquivo(const QString& porta, const QString& caminho, bool podeCriar, const QByteArray& bytes)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // O_NONBLOCK keeps open and write from hanging on a device that does not answer; O_TRUNC
    // empties a file that already exists.
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_TRUNC;
    // Only a plain path may be created; a mapped device path has to exist already.
    if (podeCriar)
        flags |= O_CREAT;
    int fd = -1;
    do {
        // An empty mapped path fails as if open had failed, so it raises Abrir.
        fd = nome.isEmpty() ? -1 : ::open(nome.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw ErroPorta(Etapa::Abrir, porta);
    const bool terminal = ::isatty(fd);
    if (terminal) {
        // the bytes leave as they are: no output processing (a line feed stays a line feed)
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            t.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    const bool escreveu = escreveTudo(fd, bytes, QDeadlineTimer(LimiteEnvioMs()));
    if (!escreveu && terminal)
        ::tcflush(fd, TCOFLUSH); // what the device did not take is dropped, so closing cannot wait on it
    // The descriptor is closed before the write failure is reported, so it does not leak on any
    // path.
    const int fechou = ::close(fd);
    if (!escreveu)
        throw ErroPorta(Etapa::Enviar, porta);
    // A close interrupted by a signal counts as closed.
    if (fechou != 0 && errno != EINTR)
        throw ErroPorta(Etapa::Fechar, porta);
}

void escreveRede(const QString& porta, const QString& host, quint16 portaTcp, const QByteArray& bytes)
{
    const int limite = LimiteEnvioMs();
    QTcpSocket s;
    s.connectToHost(host, portaTcp, QIODevice::WriteOnly);
    // The connection gets its own full limit; the write and acknowledgement phases then share a
    // second one.
    if (!s.waitForConnected(limite)) {
        s.abort();
        throw ErroPorta(Etapa::Abrir, porta);
    }
    QDeadlineTimer prazo(limite);
    bool ok = s.write(bytes) == bytes.size();
    while (ok && s.bytesToWrite() > 0) {
        const qint64 resta = prazo.remainingTime();
        // When the time runs out or the wait fails, the send still counts as done if nothing is
        // left in Qt's buffer.
        if (resta == 0 || !s.waitForBytesWritten(int(resta)))
            ok = s.bytesToWrite() == 0;
    }
    // The printer has the bytes once its end acknowledged them all: an unplugged printer never does.
    const int fd = int(s.socketDescriptor());
    while (ok && fd >= 0) {
        int pendentes = 0;
        // SIOCOUTQ gives the kernel's count of unacknowledged bytes; 0, or an ioctl that fails,
        // ends the wait.
        if (::ioctl(fd, SIOCOUTQ, &pendentes) != 0 || pendentes == 0)
            break;
        if (prazo.hasExpired() || s.state() != QAbstractSocket::ConnectedState)
            ok = false;
        else
            QThread::msleep(1);
    }
    if (!ok) {
        s.abort();
        throw ErroPorta(Etapa::Enviar, porta);
    }
    s.disconnectFromHost();
    // The close gets 100 ms before the socket is aborted.
    if (s.state() != QAbstractSocket::UnconnectedState && !s.waitForDisconnected(100))
        s.abort();
}

} // namespace

int LimiteEnvioMs()
{
    const int definido = limiteDefinido.load();
    if (definido > 0)
        return definido;
    bool ok = false;
    // A setting that is not a number or is not positive falls back to 2000 ms.
    const int ms = korva::app::Setting(QStringLiteral("Impressao/LimiteEnvioMs"), 2000).toInt(&ok);
    return ok && ms > 0 ? ms : 2000;
}

// A zero or negative value clears the override.
void DefineLimiteEnvioMs(int ms) { limiteDefinido.store(ms > 0 ? ms : 0); }

bool EhImpressoraRede(const QString& porta, QString* host, quint16* portaTcp)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?):([0-9]{1,5})$"));
    const QRegularExpressionMatch m = re.match(porta.trimmed());
    if (!m.hasMatch())
        return false;
    const int p = m.captured(2).toInt();
    if (p < 1 || p > 65535)
        return false;
    if (host) {
        QString h = m.captured(1);
        if (h.startsWith(u'['))
            h = h.mid(1, h.size() - 2);
        *host = h;
    }
    if (portaTcp)
        *portaTcp = quint16(p);
    return true;
}

bool EhNomeDispositivo(const QString& porta)
{
    // PRN, or LPT and COM with a number that does not start with 0, in any case.
    static const QRegularExpression re(QStringLiteral("^(PRN|LPT[1-9][0-9]*|COM[1-9][0-9]*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(porta.trimmed()).hasMatch();
}

void EscreveDispositivo(const QString& porta, const QByteArray& bytes)
{
    QString host;
    quint16 portaTcp = 0;
    // The port text is tried as a network printer first, then as a device name, and is otherwise
    // taken as a file path.
    if (EhImpressoraRede(porta, &host, &portaTcp))
        return escreveRede(porta, host, portaTcp, bytes);
    if (EhNomeDispositivo(porta)) {
        const QString caminho = devices::CaminhoPorta(porta.trimmed());
        // A device name may be mapped to a network printer as well as to a path.
        if (EhImpressoraRede(caminho, &host, &portaTcp))
            return escreveRede(porta, host, portaTcp, bytes);
        return escreveArquivo(porta, caminho, false, bytes);
    }
    escreveArquivo(porta, porta, true, bytes);
}

QString ImpressoraAtual()
{
    {
        QMutexLocker l(&estadoMutex);
        if (impressoraEscolhida)
            return impressoraAtual;
    }
    // Without a chosen printer, the spooler's default is asked on each call, bounded by the send
    // limit.
    return cups::DestinoPadrao(LimiteEnvioMs());
}

void DefineImpressoraAtual(const QString& nome)
{
    QMutexLocker l(&estadoMutex);
    impressoraAtual = nome;
    // An empty name brings back the spooler's default.
    impressoraEscolhida = !nome.isEmpty();
}

void ImprimeDispositivoTexto(const QString& porta, const QString& texto)
{
    QString arquivo = korva::app::Setting(QStringLiteral("Impressao/ArquivoDispositivoTexto")).toString();
    QTemporaryDir pasta;
    // When the setting names a file, the PDF is written only to that file and nothing is queued.
    const bool paraImpressora = arquivo.isEmpty();
    if (paraImpressora) {
        if (!pasta.isValid())
            throw ErroPorta(Etapa::Vincular, porta);
        arquivo = pasta.filePath(QStringLiteral("etiqueta.pdf"));
    }

    {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
        impressora.setPageSize(QPageSize(QPageSize::A4));
        impressora.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter p;
        if (!p.begin(&impressora))
            throw ErroPorta(Etapa::Abrir, porta);
        QFont fonte(QStringLiteral("Liberation Mono"), 9);
        fonte.setStyleHint(QFont::Monospace);
        fonte.setFixedPitch(true);
        p.setFont(fonte);
        const QFontMetrics fm(fonte, &impressora);
        const QRect area = impressora.pageLayout().paintRectPixels(impressora.resolution());
        // Characters per row are the width divided by the advance of "M": with 2000 px and 100 px
        // per "M", a 45-character line takes 3 rows.
        const int largura = std::max(1, area.width() / std::max(1, fm.horizontalAdvance(u'M')));
        const int altura = fm.lineSpacing();
        int y = fm.ascent();
        QString t = texto;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // A final line break would otherwise print an empty last row.
        if (t.endsWith(u'\n'))
            t.chop(1);
        for (const QString& linha : t.split(u'\n')) {
            // long lines continue on the next line of the page
            for (qsizetype i = 0; i == 0 || i < linha.size(); i += largura) {
                if (y > area.height()) {
                    impressora.newPage();
                    y = fm.ascent();
                }
                p.drawText(0, y, linha.mid(i, largura));
                y += altura;
            }
        }
        // end() finishes the PDF; the enclosing block also destroys the printer before the file is
        // read back.
        if (!p.end())
            throw ErroPorta(Etapa::Enviar, porta);
    }
    if (!paraImpressora)
        return;

    QFile pdf(arquivo);
    if (!pdf.open(QIODevice::ReadOnly))
        throw ErroPorta(Etapa::Enviar, porta);
    // The PDF is queued on the current printer as a PDF job, bounded by the send limit.
    LancaFalhaSpooler(cups::EnviaTrabalho(ImpressoraAtual(), pdf.readAll(), cups::kPdf,
                                          QStringLiteral("Spooler Document Name"), LimiteEnvioMs()),
                      porta);
}

void LancaFalhaSpooler(const cups::Resultado& r, const QString& porta)
{
    if (r.ok())
        return;
    // Every failure is logged with the spooler's text and code before the matching port error is
    // thrown.
    qWarning("korva.labels: %s: %s (%d)", qUtf8Printable(porta), qUtf8Printable(r.texto), r.codigo);
    switch (r.falha) {
    case cups::Falha::Nenhuma:
        return;
    // Each failure maps to a step: the printer to Vincular, creating the job to Abrir,
    // transferring to Enviar, and scheduling to Fechar.
    case cups::Falha::Impressora:
        throw ErroPorta(Etapa::Vincular, porta);
    case cups::Falha::Criar:
        throw ErroPorta(Etapa::Abrir, porta);
    case cups::Falha::Transferir:
        throw ErroPorta(Etapa::Enviar, porta);
    case cups::Falha::Escalonar:
        throw ErroPorta(Etapa::Fechar, porta);
    }
}

} // namespace labels
