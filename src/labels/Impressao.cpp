/*
 * Sends label text and print files to a printer, either written to a port device or queued as a
 * raw job through CUPS, and turns failures into operator messages. EnviaImpressora and
 * ImprimeArquivoPorta choose the path by port name: GENERIC goes to the spooler through
 * ImprimeSpoolRaw, TSPRN (and PRN, for files) to the printer's text device, any other name gets
 * bytes written to the device. ImprimeArquivoSpool queues a whole file on a named or the current
 * printer and returns a numeric code. ImprimeSpoolRaw can change the current printer that later
 * calls to ImpressoraAtual see.
 */
#include "Impressao.h"

#include "Cups.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QDebug>

namespace labels {

namespace {

const QString kDocumento = QStringLiteral("Spooler Document Name");

// Builds the suffix of a spool message, e.g. code 1280 with no text gives "\n\nCódigo Técnico do
// Erro => 1280".
QString codigoTecnico(int codigo, const QString& texto)
{
    QString t = QStringLiteral("\n\nCódigo Técnico do Erro => ") + QString::number(codigo);
    if (!texto.isEmpty())
        t += QStringLiteral(" - ") + texto;
    return t;
}

} // namespace

// ImprimeArquivoPorta decodes file bytes as Windows-1252 and, for device ports, encodes the text
// back the same way.
QByteArray ParaCp1252(const QString& texto)
{
    QStringEncoder enc("windows-1252");
    return enc.encode(texto);
}

QString DeCp1252(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

void EnviaImpressora(const QString& texto, const QString& porta)
{
    // Text that is empty or only whitespace sends nothing and raises nothing.
    if (texto.trimmed().isEmpty())
        return;
    // GENERIC matches in any case, TSPRN only exactly; the device paths append CRLF, the spool
    // path sends the text as it is.
    if (porta.toUpper() == u"GENERIC")
        return ImprimeSpoolRaw(QStringLiteral("Generic"), texto, porta);
    if (porta == u"TSPRN")
        return ImprimeDispositivoTexto(porta, texto + QStringLiteral("\r\n"));
    EscreveDispositivo(porta, texto.toUtf8() + QByteArrayLiteral("\r\n"));
}

void ImprimeSpoolRaw(const QString& fragmento, const QString& texto, const QString& porta)
{
    const QString nomePorta = porta.isEmpty() ? fragmento : porta;
    // The first CUPS destination whose name contains the fragment, ignoring case, becomes the
    // current printer; when none matches, the current printer is kept and the job goes there.
    const int limite = LimiteEnvioMs();
    const QString procura = fragmento.toUpper();
    for (const QString& destino : cups::Destinos(limite)) {
        if (destino.toUpper().contains(procura)) {
            DefineImpressoraAtual(destino);
            break;
        }
    }
    const QString atual = ImpressoraAtual();
    // The port name, or the fragment when the port is empty, only names the printer in the failure
    // handling.
    LancaFalhaSpooler(cups::EnviaTrabalho(atual, texto.toUtf8(), cups::kRaw, kDocumento, limite), nomePorta);
}

bool ImprimeArquivoPorta(const QString& arquivo, const QString& porta, Mensagens& mensagens)
{
    // The result is true after a message was shown, and also for an empty name or a path that does
    // not exist, where nothing is shown; false when the text went out or the file held only line
    // ends.
    bool falhou = false;
    auto mensagem = [&](const QString& texto) {
        mensagens.MensagemPadrao(texto, 20, true);
        falhou = true;
    };
    const QFileInfo info(arquivo);
    if (arquivo.isEmpty() || !info.exists())
        return true;
    if (!info.isFile()) {
        mensagem(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
        return falhou;
    }
    QFile f(arquivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        // a file read in part is not sent: half a label is worse than none
        mensagem(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
        return falhou;
    }
    QString texto = DeCp1252(bytes);
    // Every CR and LF goes, so a file of several lines such as "^XA\r\n^XZ\r\n" is sent as
    // "^XA^XZ" plus one CRLF on the device paths.
    texto.remove(u'\r');
    texto.remove(u'\n');
    if (texto.isEmpty())
        return falhou;
    try {
        // Label errors become a message at font size 20 with sound; other exceptions leave the
        // function.
        if (porta.toUpper() == u"GENERIC")
            ImprimeSpoolRaw(porta, texto, porta);
        else if (porta == u"TSPRN" || porta == u"PRN")
            ImprimeDispositivoTexto(porta, texto + QStringLiteral("\r\n"));
        else
            EscreveDispositivo(porta, ParaCp1252(texto) + QByteArrayLiteral("\r\n"));
    } catch (const ErroEtiqueta& e) {
        mensagem(e.mensagem());
    }
    return falhou;
}

int ImprimeArquivoSpool(const QString& arquivo, const QString& impressora, Mensagens& mensagens)
{
    auto mensagem = [&](const QString& texto) { mensagens.MensagemPadrao(texto, 9, true); };
    const int limite = LimiteEnvioMs();
    // A blank printer name means the current printer.
    const QString nome = impressora.trimmed().isEmpty() ? ImpressoraAtual() : impressora.trimmed();
    const QString naoLocalizada =
        QStringLiteral("Impressora Padrão não localizada !\nCaso não exista impressora Padrão Instale uma ou use "
                       "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!");
    const QString transferir = QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!");

    QFile f(arquivo);
    QByteArray bytes;
    bool lido = f.open(QIODevice::ReadOnly);
    if (lido) {
        bytes = f.readAll();
        lido = f.error() == QFileDevice::NoError;
    }
    // A file that cannot be read is reported as a missing printer when the printer is not among
    // the destinations; otherwise code 0x0406 for a failed open and 0x0500 for a failed read, with
    // Qt's error text.
    if (!lido) {
        if (nome.isEmpty() || !cups::Destinos(limite).contains(nome)) {
            mensagem(naoLocalizada);
            return int(0x0406); // client-error-not-found
        }
        const int codigo = f.error() == QFileDevice::OpenError ? int(0x0406) : int(0x0500);
        mensagem(transferir + codigoTecnico(codigo, f.errorString()));
        return codigo;
    }

    // The file's bytes go unchanged, as a raw job named after the file without its folder.
    const cups::Resultado r = cups::EnviaTrabalho(nome, bytes, cups::kRaw, QFileInfo(arquivo).fileName(), limite);
    switch (r.falha) {
    case cups::Falha::Nenhuma:
        return 0;
    case cups::Falha::Impressora:
        mensagem(naoLocalizada);
        break;
    case cups::Falha::Criar:
        mensagem(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!") + codigoTecnico(r.codigo, r.texto));
        break;
    case cups::Falha::Transferir:
        mensagem(transferir + codigoTecnico(r.codigo, r.texto));
        break;
    case cups::Falha::Escalonar:
        mensagem(QStringLiteral("Problemas ao escalonar impressão na fila de Impressão!") + codigoTecnico(r.codigo, r.texto));
        break;
    }
    // Every failure returns the result's code after its message was shown; success returns 0
    // above.
    return r.codigo;
}

} // namespace labels
