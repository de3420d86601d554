// The four sending routines against real peers: socat pseudo-terminals (serial and parallel
// printers), files, a loopback network printer, and a private CUPS scheduler whose raw queues
// deliver to loopback listeners (GENERIC, spool-file jobs, the text device's PDF).
#include "MensagensRegistradas.h"

#include "labels/Impressao.h"

#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace labels;
using testsupport::EscalonadorCups;
using testsupport::ImpressoraPty;
using testsupport::ImpressoraRede;

namespace {

// kEtiqueta holds a non-ASCII letter, so a sink that receives it encoded as anything other than
// UTF-8 fails the byte comparison. kBytes adds CR LF, which direct sinks receive; spooler jobs get
// the text's bytes alone.
const QString kEtiqueta = QStringLiteral("^XA^CI28^FO30,30^FDPeso Líquido: 12,345 kg^FS^XZ");
const QByteArray kBytes = kEtiqueta.toUtf8() + "\r\n";

// When the file cannot be opened it returns the marker "<sem arquivo>" rather than an empty array,
// so a missing output file shows up as a readable mismatch.
QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The message of the ErroEtiqueta fn throws ("" when it throws none).
QString erroDe(const std::function<void()>& fn)
{
    // Only ErroEtiqueta is caught. Any other exception leaves this helper and fails the test, and
    // the empty result stands for success.
    try {
        fn();
    } catch (const ErroEtiqueta& e) {
        return e.mensagem();
    }
    return {};
}

// A raw queue of the private scheduler delivering to a loopback printer, removed at the end.
struct Fila {
    // ok is true only when the loopback listener is up and the scheduler accepted a raw queue
    // aimed at its port. Members are built in declaration order, so impressora already exists when
    // the body asks for its port.
    Fila(EscalonadorCups& cups, const QString& nome) : cups(cups), nome(nome)
    {
        ok = impressora.pronta() && cups.adicionaFilaRaw(nome, impressora.porta());
    }
    // The queue is removed even when ok is false, so a half-made queue does not carry over into
    // the next test on the shared scheduler.
    ~Fila() { cups.removeFila(nome); }
    // The bytes of the one job the queue delivered.
    QByteArray trabalho()
    {
        // Delivery through the scheduler is asynchronous, so this waits up to 15000 ms for one
        // connection. On timeout it returns a marker instead of empty bytes.
        return impressora.esperaConexoes(1, 15000) ? impressora.conexoes().value(0) : QByteArray("<nenhum trabalho>");
    }
    EscalonadorCups& cups;
    QString nome;
    ImpressoraRede impressora;
    bool ok = false;
};

class Impressao : public ::testing::Test {
protected:
    // One scheduler serves the whole suite through a static pointer. Each Fila adds and removes
    // its own queue, so tests see only the queues they created.
    static void SetUpTestSuite() { cups = new EscalonadorCups; }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, and the scheduler's own error text is
        // printed with it.
        ASSERT_TRUE(cups->pronto()) << cups->erro().toStdString();
        ASSERT_TRUE(pasta.isValid());
        diretorioAnterior = QDir::currentPath();
        // The working directory becomes the temporary folder, so a relative port name such as
        // "tsprn" creates its file there. TearDown restores the old directory.
        QDir::setCurrent(pasta.path());
        // The send limit and the current printer are process-wide state that some tests change.
        // Both are reset here and again in TearDown so a value cannot leak into the next test.
        DefineLimiteEnvioMs(0);
        DefineImpressoraAtual({});
    }
    void TearDown() override
    {
        QDir::setCurrent(diretorioAnterior);
        // Removing the variable stops later tests from resolving port names through this test's
        // map file, which is deleted along with the folder.
        qunsetenv("KORVA_PORTAS");
        DefineLimiteEnvioMs(0);
        DefineImpressoraAtual({});
    }
    // The port map of the test: lines "COM5=/path".
    void mapa(const QStringList& linhas)
    {
        // Example: {"COM5=/tmp/x/serial"} writes "[Portas]\nCOM5=/tmp/x/serial\n" and points
        // KORVA_PORTAS at that file.
        const QString arquivo = pasta.filePath(QStringLiteral("portas.ini"));
        QFile f(arquivo);
        // In a void helper a failed ASSERT returns only from mapa, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Portas]\n" + linhas.join(u'\n') + "\n").toUtf8());
        qputenv("KORVA_PORTAS", arquivo.toUtf8());
    }
    QString caminho(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }

    static EscalonadorCups* cups;
    QTemporaryDir pasta;
    QString diretorioAnterior;
};

EscalonadorCups* Impressao::cups = nullptr;

} // namespace

TEST_F(Impressao, EachSinkReceivesTheLabelBytesExactly)
{
    ImpressoraPty serial(pasta.path(), QStringLiteral("serial"));
    ImpressoraRede rede;
    ImpressoraRede redeMapeada;
    ASSERT_TRUE(serial.pronta() && rede.pronta() && redeMapeada.pronta());
    // COM5 is mapped to the pty device and LPT2 to a network address, so a mapped name can lead to
    // either kind of sink.
    mapa({QStringLiteral("COM5=") + serial.caminho(), QStringLiteral("LPT2=") + redeMapeada.endereco()});
    // of two spooler queues only the second has the word in its name
    Fila outra(*cups, QStringLiteral("Zebra_Expedicao"));
    // The send to "generic" must pick this queue over the other one. The lowercase port name still
    // matches the capitalised word in the queue name.
    Fila generica(*cups, QStringLiteral("Zebra_Generic_Desossa"));
    ASSERT_TRUE(outra.ok && generica.ok) << cups->erro().toStdString();

    // Each case pairs a port string with a reader that runs after the send and with the exact
    // bytes that reader must return.
    struct Caso {
        QString porta;
        std::function<QByteArray()> recebido;
        QByteArray esperado;
    };
    const QList<Caso> casos = {
        {QStringLiteral("COM5"), [&] { return serial.le(kBytes.size()); }, kBytes},
        {caminho("etiqueta.zpl"), [&] { return leArquivo(caminho("etiqueta.zpl")); }, kBytes},
        {rede.endereco(), [&] { return rede.esperaConexoes(1) ? rede.conexoes().value(0) : QByteArray(); }, kBytes},
        {QStringLiteral("LPT2"), [&] { return redeMapeada.esperaConexoes(1) ? redeMapeada.conexoes().value(0) : QByteArray(); }, kBytes},
        // lower case: a file of that name, not the text device
        {QStringLiteral("tsprn"), [&] { return leArquivo(caminho("tsprn")); }, kBytes},
        // the spooler gets the text's bytes alone, as one RAW job
        {QStringLiteral("generic"), [&] { return generica.trabalho(); }, kEtiqueta.toUtf8()},
    };
    // The cases run in order, and the spooler case comes last, so the check after the loop sees
    // the current printer that case left behind.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        // An empty message means the send raised no ErroEtiqueta.
        EXPECT_EQ(erroDe([&] { EnviaImpressora(kEtiqueta, c.porta); }), QString());
        EXPECT_EQ(c.recebido(), c.esperado);
    }
    EXPECT_EQ(ImpressoraAtual(), QStringLiteral("Zebra_Generic_Desossa")); // stays current
    // Nothing reached the other queue's listener, so only the queue named with the word got the
    // job.
    EXPECT_TRUE(outra.impressora.recebido().isEmpty());
}

TEST_F(Impressao, TextDevicePrintsTheLabelOnAPdfPageOfTheCurrentPrinter)
{
    Fila texto(*cups, QStringLiteral("Laser_Escritorio"));
    ASSERT_TRUE(texto.ok) << cups->erro().toStdString();
    // The text device prints on the current printer, so that printer is set to this queue first.
    DefineImpressoraAtual(texto.nome);
    // Upper case "TSPRN" selects the text device, while the lowercase name in the previous test
    // wrote a file.
    ASSERT_EQ(erroDe([&] { EnviaImpressora(kEtiqueta, QStringLiteral("TSPRN")); }), QString());
    const QByteArray pdf = texto.trabalho();
    // On failure this shows the first 40 bytes of what arrived instead of the whole job.
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    QFile f(caminho("pagina.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess p;
    // pdftotext writes the page's text to standard output ("-"). With -layout the trimmed text
    // must equal the label source itself, so the command text is printed literally on the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), f.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), kEtiqueta);
}

TEST_F(Impressao, BlankTextSendsNothing)
{
    ImpressoraRede rede;
    // Spaces and CR LF alone count as blank text, so no file is created at that path.
    EnviaImpressora(QStringLiteral("  \r\n "), caminho("vazio.zpl"));
    // A null text sent to a network address opens no connection. The 300 ms wait below must time
    // out.
    EnviaImpressora(QString(), rede.endereco());
    EXPECT_FALSE(QFile::exists(caminho("vazio.zpl")));
    EXPECT_FALSE(rede.esperaConexoes(1, 300));
}

TEST_F(Impressao, MissingOrUnpluggedPrinterGivesTheOpeningMessageAndCreatesNoFile)
{
    ImpressoraPty serial(pasta.path(), QStringLiteral("serial"));
    ImpressoraRede rede;
    const QString enderecoRede = rede.endereco();
    // The address is kept before the listener is switched off, so the send targets a port with
    // nothing listening.
    rede.desliga();
    serial.desliga(); // the pty peer is gone
    mapa({QStringLiteral("COM5=") + serial.caminho(), QStringLiteral("COM7=") + caminho("com7"),
          QStringLiteral("PRN=") + caminho("prn")});
    // Each port is paired with the device path that must not exist after the failure. The network
    // case has no path, so its file check is skipped.
    const QList<std::pair<QString, QString>> casos = {
        {QStringLiteral("COM7"), caminho("com7")},
        {QStringLiteral("PRN"), caminho("prn")},
        {QStringLiteral("COM5"), serial.caminho()},
        {enderecoRede, QString()},
    };
    for (const auto& [porta, dispositivo] : casos) {
        SCOPED_TRACE(porta.toStdString());
        // The message names the port as the caller wrote it, for example "COM7", not the mapped
        // path.
        EXPECT_EQ(erroDe([&] { EnviaImpressora(kEtiqueta, porta); }),
                  QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !"));
        if (!dispositivo.isEmpty()) {
            EXPECT_FALSE(QFile::exists(dispositivo)); // never a regular file in its place
        }
    }
}

TEST_F(Impressao, PrinterThatStopsReadingFailsWithinTheBound)
{
    // With a 300 ms limit the failure must come near that bound. It must be no sooner than 250 ms,
    // so the write really waited, and no later than 2000 ms, so it did not hang.
    DefineLimiteEnvioMs(300);
    ImpressoraPty serial(pasta.path(), QStringLiteral("serial"));
    ImpressoraRede rede(ImpressoraRede::Modo::NaoLe);
    ASSERT_TRUE(serial.pronta() && rede.pronta());
    mapa({QStringLiteral("COM5=") + serial.caminho()});
    // With the pty paused and the listener in NaoLe mode, neither peer takes the bytes, so the
    // write cannot finish.
    serial.pausa();
    // more than the line's buffers hold (a graphic, or labels the printer never took)
    const QString grande(4 * 1024 * 1024, u'X');
    for (const QString& porta : {QStringLiteral("COM5"), rede.endereco()}) {
        SCOPED_TRACE(porta.toStdString());
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(erroDe([&] { EnviaImpressora(grande, porta); }), QStringLiteral("Problemas ao enviar dados para a impressora !"));
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_LT(t.elapsed(), 2000);
    }
}

TEST_F(Impressao, SpoolerFailuresAreReportedNotSilent)
{
    Fila recusa(*cups, QStringLiteral("Generic_Recusa"));
    // rejeita makes the queue refuse new jobs, so both the RAW send and the spool-file job are
    // turned down.
    ASSERT_TRUE(recusa.ok && cups->rejeita(recusa.nome)) << cups->erro().toStdString();
    // a RAW job the queue refuses raises the port's opening message
    EXPECT_EQ(erroDe([&] { EnviaImpressora(kEtiqueta, QStringLiteral("GENERIC")); }),
              QStringLiteral("Problemas ao abrir a porta GENERIC da impressora !"));

    QFile arquivo(caminho("etiqueta_500001"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("^XA^XZ\r\n");
    arquivo.close();
    MensagensRegistradas msgs;
    // ImprimeArquivoSpool reports through its return code and the recorded messages rather than by
    // throwing.
    const int codigo = ImprimeArquivoSpool(arquivo.fileName(), recusa.nome, msgs);
    // 0x0506 is 1286 in decimal, the number the message's technical code shows.
    EXPECT_EQ(codigo, 0x0506); // client-error-not-accepting-jobs
    ASSERT_EQ(msgs.lista.size(), 1);
    EXPECT_TRUE(msgs.lista[0].texto.startsWith(
        QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!\n\nCódigo Técnico do Erro => 1286 - ")))
        << msgs.lista[0].texto.toStdString();
    EXPECT_EQ(msgs.lista[0].tamanhoFonte, 9);
    EXPECT_TRUE(msgs.lista[0].som);

    msgs.lista.clear();
    // An unknown queue name gives a nonzero code. Comparing the whole list proves exactly one
    // message, the text about the missing default printer.
    EXPECT_NE(ImprimeArquivoSpool(arquivo.fileName(), QStringLiteral("Nao_Existe"), msgs), 0);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Impressora Padrão não localizada !\nCaso não exista impressora Padrão Instale uma "
                                         "ou use impressão diretamente para porta da Impressora selecionando por exemplo a "
                                         "porta \"LPT1\"!")});
    EXPECT_TRUE(recusa.impressora.recebido().isEmpty());
}

TEST_F(Impressao, SpoolFileJobCarriesTheFileUnchangedAndGenericFallsBackToTheDefault)
{
    Fila padrao(*cups, QStringLiteral("Zebra_Padrao"));
    // SetUp cleared the current printer, so an empty printer name below falls back to the
    // scheduler's default, which is this queue.
    ASSERT_TRUE(padrao.ok && cups->definePadrao(padrao.nome)) << cups->erro().toStdString();
    // The bytes include a NUL and high bytes; the explicit length 4 keeps the NUL. The job must
    // therefore carry the file as binary, with no text conversion and no cut at NUL.
    const QByteArray bytes = QByteArray("~DGR:LOGO.GRF,4,1,\r\n") + QByteArray("\x00\xff\xfe\x01", 4) + "\n^XA^XZ";
    QFile arquivo(caminho("etiqueta_500002"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    arquivo.close();
    MensagensRegistradas msgs;
    EXPECT_EQ(ImprimeArquivoSpool(arquivo.fileName(), QString(), msgs), 0); // the current printer: the default
    EXPECT_TRUE(msgs.lista.isEmpty()) << msgs.textos().join(u'|').toStdString();
    EXPECT_EQ(padrao.trabalho(), bytes);

    // no destination with GENERIC in its name: the current printer gets the RAW job
    ImprimeSpoolRaw(QStringLiteral("Generic"), kEtiqueta);
    // The spool-file job was the first connection, so this waits for two and reads index 1 for the
    // RAW job.
    ASSERT_TRUE(padrao.impressora.esperaConexoes(2, 15000));
    EXPECT_EQ(padrao.impressora.conexoes().value(1), kEtiqueta.toUtf8());
}

TEST_F(Impressao, PrintFileReachesThePortAsOneLineInItsCodePage)
{
    ImpressoraPty serial(pasta.path(), QStringLiteral("serial"));
    ASSERT_TRUE(serial.pronta());
    mapa({QStringLiteral("COM5=") + serial.caminho(), QStringLiteral("COM7=") + caminho("com7")});
    QFile arquivo(caminho("etiqueta_500003"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The file is in CP1252, with a CR LF and a bare LF between its commands.
    arquivo.write(ParaCp1252(QStringLiteral("^XA^FDAção^FS\r\n^FDPeças\n^XZ\r\n")));
    arquivo.close();
    // Traced: "^FS\r\n^FDPeças\n^XZ\r\n" loses its inner breaks and becomes "^FS^FDPeças^XZ" with
    // one CR LF at the end. The bytes stay CP1252 rather than being re-encoded.
    const QByteArray esperado = ParaCp1252(QStringLiteral("^XA^FDAção^FS^FDPeças^XZ\r\n"));

    MensagensRegistradas msgs;
    // The return value is false on success and true on failure.
    EXPECT_FALSE(ImprimeArquivoPorta(arquivo.fileName(), QStringLiteral("COM5"), msgs));
    EXPECT_EQ(serial.le(esperado.size()), esperado);
    EXPECT_TRUE(msgs.lista.isEmpty());

    // a missing file fails without a message; the port's failures are shown at 20 points
    EXPECT_TRUE(ImprimeArquivoPorta(caminho("nao_existe"), QStringLiteral("COM5"), msgs));
    EXPECT_TRUE(msgs.lista.isEmpty());
    // COM7 is mapped to a path that does not exist, so the port cannot be opened.
    EXPECT_TRUE(ImprimeArquivoPorta(arquivo.fileName(), QStringLiteral("COM7"), msgs));
    ASSERT_EQ(msgs.lista.size(), 1);
    EXPECT_EQ(msgs.lista[0].texto, QStringLiteral("Problemas ao abrir a porta COM7 da impressora !"));
    EXPECT_EQ(msgs.lista[0].tamanhoFonte, 20);
    EXPECT_TRUE(msgs.lista[0].som);

    // a file that cannot be read sends nothing
    msgs.lista.clear();
    // The file opens but the read fails. This gives the "ler" message naming the path in quotes,
    // which differs from the "acessar" message for a directory below.
    EXPECT_TRUE(ImprimeArquivoPorta(QStringLiteral("/proc/self/mem"), QStringLiteral("COM5"), msgs));
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Problemas ao ler o arquivo de impressão \"/proc/self/mem\"!")});
    EXPECT_TRUE(ImprimeArquivoPorta(pasta.path(), QStringLiteral("COM5"), msgs));
    // The list was not cleared after the previous call, so this message is the second entry.
    EXPECT_EQ(msgs.textos().value(1), QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + pasta.path() + QStringLiteral("\"!"));
    // Reading for 200 ms finds nothing, so none of the failing calls wrote any bytes to the port.
    EXPECT_TRUE(serial.leDurante(200).isEmpty());
}
