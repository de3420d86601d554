// The label generation thread against real printers on a copy of the demo plant: new-kind layouts
// whose printed labels scan as the database's box, old-kind layouts through a print file in cp1252
// to a pseudo-terminal and to a CUPS raw queue, labels sent directly, box numbers, failures shown
// while the worker waits, the label lock, and a run requested inside an open transaction.
#include "GeracaoDemo.h"

#include "labels/GeracaoEtiqueta.h"
#include "labels/Impressao.h"

#include "app/Clock.h"
#include "support/EscalonadorCups.h"
#include "support/ImpressoraRede.h"
#include "support/LeituraZpl.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>

using namespace labels;
using testsupport::EscalonadorCups;
using testsupport::ImpressoraPty;
using testsupport::ImpressoraRede;

namespace {

using Geracao = GeracaoDemo;

// Answers every message with OK, recording what the worker was doing meanwhile.
struct Respostas {
    // Each queued handler records observa() while its message is up, that is, while the worker
    // waits for the answer, and then returns OK. responde(n) must queue one handler per expected
    // message.
    ui::DialogScript script;
    QStringList durante; // what `observa` said at each message
    std::function<QString()> observa;
    void responde(int n)
    {
        for (int i = 0; i < n; ++i)
            script.answer([this](QDialog&) {
                if (observa)
                    durante << observa();
                return int(ui::mrOk);
            });
    }
};

// A fixed production date makes the production-date line of layout 20 known in advance.
const QDateTime kProducao(QDate(2026, 3, 9), QTime(0, 0));

// Layout 20 of the demo plant as the thread fills it: the production date, the session's
// company's SIF, no lot, slaughter date nor day.
const QStringList kLinhas20 = {
    QStringLiteral("^XA^CI28^PW800^LL400^FO600,20^XGR:SIF2485.GRF,1,1^FS"),
    QStringLiteral("^FO30,30^A0N,30,30^FDLOTE: ^FS"),
    QStringLiteral("^FO30,80^A0N,30,30^FDDATA DE ABATE: ^FS"),
    QStringLiteral("^FO30,130^A0N,30,30^FDDATA DE PRODUÇÃO: 09/03/2026^FS"),
    QStringLiteral("^FO30,180^A0N,30,30^FDDIA: ^FS"),
    QStringLiteral("^FO30,230^A0N,30,30^FDSIF: 2485^FS"),
    QStringLiteral("^XZ"),
};

} // namespace

// With the clock fixed, the first call takes 'etiqueta_' plus the given name. The second finds
// that name taken and appends the clock as ddMMyy_hh_mm_ss. The third finds that taken too and
// gives an empty string. Each '.' and '/' becomes '_', so '../x/y' yields 'etiqueta_' + '___x_y'
// inside the folder.
TEST(ArquivoEtiqueta, ANameTakenCarriesTheTimeAndNamesStayInTheFolder)
{
    QTemporaryDir d;
    korva::app::SetWorkstationClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); });
    const QString a = CriaArquivoEtiqueta(d.path(), QStringLiteral("00052001001"));
    const QString b = CriaArquivoEtiqueta(d.path(), QStringLiteral("00052001001"));
    const QString c = CriaArquivoEtiqueta(d.path(), QStringLiteral("00052001001")); // eleven tries in one second
    const QString fora = CriaArquivoEtiqueta(d.path(), QStringLiteral("../x/y"));
    // The clock is restored right after the calls, so no later test reads the fixed time.
    korva::app::SetWorkstationClock(nullptr);
    EXPECT_EQ(a, d.filePath(QStringLiteral("etiqueta_00052001001")));
    EXPECT_EQ(b, d.filePath(QStringLiteral("etiqueta_00052001001090326_14_05_07")));
    EXPECT_EQ(c, QString());
    EXPECT_EQ(fora, d.filePath(QStringLiteral("etiqueta____x_y")));
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b) && QFile::exists(fora));
}

// MontaSQLLayout appends one field's expression to the SELECT. Field order 3 names the alias X3,
// and a U field's alias gets the UNICODE suffix. With elimina set, every kind is wrapped in TRIM
// even when it has a size. The only case without it, a fixed U field of size 8, is padded with
// RPAD instead. Constants become quoted literals, while numbers and dates go through TO_CHAR with
// the field's format.
TEST(ArquivoEtiqueta, TrimmedAndUnicodeFieldExpressions)
{
    struct Caso {
        CampoLayout campo;
        QString coluna;
        TipoColuna tipo;
        QString expressao;
    };
    auto campo = [](int fixo, const char* tipo, QVariant tamanho, int elimina, const char* formato = "") {
        CampoLayout c{3, QString::fromUtf8(tipo), QString::fromUtf8(formato), tamanho, QStringLiteral("A"), fixo};
        c.eliminaEspacoVazio = elimina;
        // unicode is not among the initialised members, so it is derived from the type here.
        c.unicode = c.tipo == u"U";
        return c;
    };
    const QList<Caso> casos = {
        {campo(1, "C", 3, 1), {}, TipoColuna::Texto, QStringLiteral("TRIM('A') AS X3")},
        {campo(0, "C", {}, 1), {}, TipoColuna::Texto, QStringLiteral("TRIM('A') AS X3")},
        {campo(1, "V", 10, 1, "FM990D000"), QStringLiteral("peso"), TipoColuna::Numero,
         QStringLiteral("TRIM(TO_CHAR(\"peso\", 'FM990D000', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X3")},
        {campo(0, "V", {}, 1, "DD/MM/YYYY"), QStringLiteral("data"), TipoColuna::DataHora,
         QStringLiteral("TRIM(TO_CHAR(\"data\", 'DD/MM/YYYY')) AS X3")},
        {campo(1, "U", 8, 0), QStringLiteral("nome"), TipoColuna::Texto, QStringLiteral("RPAD(\"nome\", 8) AS X3UNICODE")},
        {campo(0, "U", {}, 1), QStringLiteral("nome"), TipoColuna::Texto, QStringLiteral("TRIM(\"nome\") AS X3UNICODE")},
    };
    for (const Caso& c : casos) {
        QString sql;
        MontaSQLLayout(sql, c.campo, c.coluna, c.tipo);
        EXPECT_EQ(sql, QStringLiteral("SELECT ") + c.expressao);
    }
}

TEST_F(Geracao, PrintedLabelScansAsTheBoxTheDatabaseHolds)
{
    ImpressoraRede impressora;
    // Clearing the last-use date lets the final check show that the run sets it.
    scratch->adminExec(QStringLiteral("update korva_ven.layout_exp set data_ultima_utilizacao = NULL where id_layout_exp = 10"));
    const ResultadoEtiquetas r = roda(etiqueta(500001, QStringLiteral("00052001001"), impressora.endereco(), 10));
    EXPECT_TRUE(r.retornoValidacaoTesteira);
    EXPECT_EQ(r.caixas, QStringList{"00052001001"});
    EXPECT_TRUE(r.motivosDesfeitos.isEmpty());
    ASSERT_TRUE(impressora.esperaConexoes(1));
    const QByteArray zpl = impressora.conexoes().value(0);
    EXPECT_TRUE(zpl.contains("^PW800")); // DESOSSA01 prints at 203 dpi
    QTemporaryDir imagens;
    // The received ZPL is read back as images in this folder, giving one list of codes per label.
    const testsupport::EtiquetasLidas lidas = testsupport::LeEtiquetas(zpl, 8, imagens.path());
    ASSERT_TRUE(lidas.ok) << lidas.erro.toStdString();
    ASSERT_EQ(lidas.codigos.size(), 1);
    EXPECT_EQ(lidas.codigos[0], QStringList{one("select numero_caixa from korva_pcp.lote_entrada where id_lote_entrada = 500001")});
    // one() shows NULL as '<null>', so this checks that a date was written.
    EXPECT_NE(one("select data_ultima_utilizacao from korva_ven.layout_exp where id_layout_exp = 10"), "<null>");
}

TEST_F(Geracao, BoxNumbers)
{
    // Captures the eight generated digits before the factory code, so the numbers on consecutive
    // labels can be compared as integers.
    const QRegularExpression novo(QStringLiteral("^X:(\\d{8})001$"));
    // Each call uses its own loopback printer and waits for as many labels as the run reports
    // boxes. Layout 95 prints 'X:<box>', so each label shows its box number.
    auto imprime = [&](const QString& caixa, int quantidade, double linha) {
        ImpressoraRede impressora;
        TEtiqueta e = etiqueta(500001, caixa, impressora.endereco(), 95);
        e.codigoProduto = QStringLiteral("X");
        e.qtdEtiquetas = quantidade;
        e.idLinhaProducao = linha;
        const ResultadoEtiquetas r = roda(e);
        const QStringList l = recebidas(impressora, r.caixas.size());
        EXPECT_EQ(l.size(), r.caixas.size());
        return l;
    };

    // the given number for the first label, new ones (the line's factory code 001) for the others
    const QStringList tres = imprime(QStringLiteral("00052001001"), 3, 1);
    ASSERT_EQ(tres.size(), 3);
    EXPECT_EQ(tres[0], "X:00052001001");
    const auto m1 = novo.match(tres[1]);
    const auto m2 = novo.match(tres[2]);
    ASSERT_TRUE(m1.hasMatch() && m2.hasMatch()) << tres.join(u' ').toStdString();
    // Numbers drawn in one run are consecutive: the third label's number is the second's plus 1.
    EXPECT_EQ(m2.captured(1).toLongLong(), m1.captured(1).toLongLong() + 1);

    // "isento" in any case: no number for any label; no labels asked: one; no number: a new one
    EXPECT_EQ(imprime(QStringLiteral("isento"), 2, 1), (QStringList{"X:isento", "X:isento"}));
    const QStringList uma = imprime(QString(), 0, 1);
    ASSERT_EQ(uma.size(), 1);
    EXPECT_TRUE(novo.match(uma[0]).hasMatch()) << uma[0].toStdString();

    // the company's pattern of six zeros, followed by the line's factory code 7
    scratch->adminExec(QStringLiteral("update korva_pcp.parametro_numero_etiqueta set formato_numero_caixa = '000000';"
                                      "update korva_pcp.linha_producao set codigo_fabrica = 7 where id_linha_producao = 3"));
    const QStringList seis = imprime(QString(), 1, 3);
    // Restored before any assertion can stop the test, so later tests see the default pattern and
    // factory code.
    scratch->adminExec(QStringLiteral("update korva_pcp.parametro_numero_etiqueta set formato_numero_caixa = NULL;"
                                      "update korva_pcp.linha_producao set codigo_fabrica = 3 where id_linha_producao = 3"));
    ASSERT_EQ(seis.size(), 1);
    // Six digits from the pattern come first, then factory code 7 padded to three digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^X:\\d{6}007$")).match(seis[0]).hasMatch()) << seis[0].toStdString();
}

TEST_F(Geracao, OldKindLayoutGoesThroughAPrintFileInCp1252)
{
    QByteArray linhas;
    for (const QString& l : kLinhas20)
        linhas += ParaCp1252(l) + "\r\n";
    // Ç and Ã must appear as single cp1252 bytes, not as UTF-8 pairs.
    ASSERT_TRUE(linhas.contains("PRODU\xC7\xC3O"));

    // to a serial printer: the file's lines joined, in cp1252
    QTemporaryDir dispositivos;
    // A pseudo-terminal in the temporary folder stands in for a serial printer. le(n) reads back n
    // bytes the run wrote to it.
    ImpressoraPty serial(dispositivos.path());
    ASSERT_TRUE(serial.pronta());
    TEtiqueta e = etiqueta(500001, QStringLiteral("00052001001"), serial.caminho(), 20);
    e.dataProducao = kProducao;
    ResultadoEtiquetas r = roda(e);
    EXPECT_TRUE(r.retornoValidacaoTesteira);
    EXPECT_TRUE(r.motivosDesfeitos.isEmpty()) << r.motivosDesfeitos.join(u'|').toStdString();
    // On a serial port the lines are joined into one, ending in a single CRLF.
    const QByteArray umaLinha = ParaCp1252(kLinhas20.join(QString())) + "\r\n";
    EXPECT_EQ(serial.le(umaLinha.size()), umaLinha);
    // The print file is gone once the run ends.
    EXPECT_EQ(arquivos(), QStringList());

    // through the spooler: a job of the file's bytes as they are
    EscalonadorCups cups;
    ImpressoraRede fila;
    // A raw queue forwards bytes unchanged to a loopback printer. It is made the current printer
    // only for the spooled run and cleared right after.
    ASSERT_TRUE(cups.pronto() && cups.adicionaFilaRaw(QStringLiteral("Zebra_Desossa"), fila.porta())) << cups.erro().toStdString();
    DefineImpressoraAtual(QStringLiteral("Zebra_Desossa"));
    e.usaSpoolImpressora = true;
    r = roda(e);
    DefineImpressoraAtual({});
    EXPECT_TRUE(r.retornoValidacaoTesteira);
    ASSERT_TRUE(fila.esperaConexoes(1, 15000)) << cups.log().toStdString();
    // The spooled job keeps the file's CRLF after every line, unlike the serial send.
    EXPECT_EQ(fila.conexoes().value(0), linhas);
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(Geracao, UFieldSendsTheLabelDirectlyWithoutAPrintFile)
{
    // no print file can be made: a file stands where the folder would be
    QFile bloqueio(pasta());
    // SetUp removed the folder, so this file takes its name and the folder cannot be made.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ImpressoraRede impressora;
    const ResultadoEtiquetas r = roda(etiqueta(500001, QStringLiteral("00052001001"), impressora.endereco(), 40));
    EXPECT_TRUE(r.retornoValidacaoTesteira);
    EXPECT_TRUE(r.motivosDesfeitos.isEmpty());
    ASSERT_TRUE(impressora.esperaConexoes(1));
    // the values of every column joined, the UNICODE column decoded, one line
    EXPECT_EQ(impressora.conexoes().value(0), QStringLiteral("^XA^FO20,20^FD00052001001^FS^FO20,60^FDACç^FS^XZ\r\n").toUtf8());

    // a printer that cannot be opened: not printed, nothing to undo, and the operator is told
    {
        const QString semPorta = QStringLiteral("/nonexistent/korva/impressora");
        Respostas m;
        m.responde(1);
        // A path under a folder that does not exist cannot be opened as a printer.
        const ResultadoEtiquetas r = roda(etiqueta(500001, QStringLiteral("00052001001"), semPorta, 40));
        EXPECT_FALSE(r.retornoValidacaoTesteira);
        EXPECT_TRUE(r.motivosDesfeitos.isEmpty());
        EXPECT_EQ(m.script.texts(), QStringList{QStringLiteral("Problemas ao abrir a porta ") + semPorta
                                                + QStringLiteral(" da impressora !")});
    }

    // a layout that needs its print file fails there
    Respostas m;
    m.responde(1);
    TEtiqueta e = etiqueta(500001, QStringLiteral("00052001001"), impressora.endereco(), 20);
    const ResultadoEtiquetas falha = roda(e);
    // The blocking file is removed right after this run, so later runs can make the folder again.
    QFile::remove(pasta());
    EXPECT_FALSE(falha.retornoValidacaoTesteira);
    EXPECT_EQ(m.script.texts(), QStringList{"Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\n20 - Etiqueta Destino "
                                            "Exportação!\n\nOperation aborted"});
    // Only the first run reached this printer; the failed layout-20 run sent nothing.
    EXPECT_EQ(impressora.conexoes().size(), 1);
}

// Each failing old-kind layout shows its messages, returns failure with its undo reasons in order,
// and leaves the folder as it found it. A plain-named leftover file stays in the folder
// throughout.
TEST_F(Geracao, OldKindFailuresAreShownUndoneAndSendNothing)
{
    const QString erro = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\n");
    const QString semPorta = QStringLiteral("/nonexistent/korva/impressora");
    struct Caso {
        double layout;
        QString porta;
        QStringList mensagens;
        QStringList motivos; // the beginning of each undo reason
    };
    ImpressoraRede impressora;
    const QList<Caso> casos = {
        {42, impressora.endereco(),
         {QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (42) ! Parametros: ID_LOTE_ENTRADA = 500001\n"
                         "Total parametros: 1")},
         {QStringLiteral("02-Etiqueta não impressa"), QStringLiteral("04-Falha na impressão")}},
        {43, impressora.endereco(),
         {QStringLiteral("O Layout Informado(43) encontra-se inativo! Por favor, verifique!"),
          erro + QStringLiteral("43 - Inativa!\n\nOperation aborted")},
         {QStringLiteral("03-Erro ao Imprimir"), QStringLiteral("04-Falha na impressão")}},
        {44, impressora.endereco(),
         {erro + QStringLiteral("44 - Coluna errada!\n\nCampo 'NAO_EXISTE' não encontrado")},
         {QStringLiteral("03-Erro ao Imprimir"), QStringLiteral("04-Falha na impressão")}},
        // the printer cannot be opened: the print file (a leftover of the box beside it) is there
        // while the operator reads, and gone afterwards
        {20, semPorta, {QStringLiteral("Problemas ao abrir a porta ") + semPorta + QStringLiteral(" da impressora !")},
         {QStringLiteral("04-Falha na impressão")}},
    };
    // The leftover holds the plain name, so the layout-20 run must take the clock-suffixed name.
    // The fixed clock makes that name predictable.
    QDir().mkpath(pasta());
    QFile sobra(QDir(pasta()).filePath(QStringLiteral("etiqueta_00052001001")));
    ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
    sobra.close();
    korva::app::SetWorkstationClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        Respostas m;
        // Lists the folder while each message is up.
        m.observa = [] { return arquivos().join(u','); };
        m.responde(c.mensagens.size());
        const ResultadoEtiquetas r = roda(etiqueta(500001, QStringLiteral("00052001001"), c.porta, c.layout));
        EXPECT_FALSE(r.retornoValidacaoTesteira);
        EXPECT_EQ(m.script.texts(), c.mensagens);
        EXPECT_EQ(m.script.unanswered(), 0);
        ASSERT_EQ(r.motivosDesfeitos.size(), c.motivos.size()) << r.motivosDesfeitos.join(u'|').toStdString();
        for (int i = 0; i < c.motivos.size(); ++i)
            EXPECT_TRUE(r.motivosDesfeitos[i].startsWith(c.motivos[i])) << r.motivosDesfeitos[i].toStdString();
        if (c.layout == 20) {
            EXPECT_EQ(m.durante, QStringList{"etiqueta_00052001001,etiqueta_00052001001090326_14_05_07"});
        }
        // After every case only the leftover remains: failed runs remove their own files and leave
        // the leftover in place.
        EXPECT_EQ(arquivos(), QStringList{"etiqueta_00052001001"});
    }
    korva::app::SetWorkstationClock(nullptr);
    // Nothing reached the printer in any case. The check waits 200 ms for a first byte.
    EXPECT_FALSE(impressora.esperaBytes(1, 200));
}

TEST_F(Geracao, EveryLayoutFailureIsShownWhileTheWorkerWaitsAndNothingIsSent)
{
    struct Caso {
        double layout;
        const char* estacao;
        QVariant idLoteEntrada;
        QString mensagem;
    };
    // DESOSSA06 and DESOSSA04 use the resolutions the fixture added. The first hits the empty 600
    // dpi code of layout 30; the second hits an unknown resolution. 'abc' cannot serve as the lot
    // id, and layout 94's server error is shown as the server gives it.
    const QList<Caso> casos = {
        {91, "DESOSSA01", 500001, QStringLiteral("O campo Comando SQL do Layout Etiqueta (91) está vazio. Por favor verifique.")},
        {30, "DESOSSA06", 500001, QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (30) está vazio. Por favor verifique.")},
        {10, "DESOSSA04", 500001,
         QStringLiteral("A resolução de impressora \"4\" não é conhecida (1 = 203 dpi, 2 = 300 dpi, 3 = 600 dpi): o Layout Etiqueta "
                        "(10) não foi impresso. Por favor verifique.")},
        {93, "DESOSSA01", 500001,
         QStringLiteral("Parâmetro (LOTE) informado no SQL do Layout de Etiqueta (93) não previsto na Rotina de Impressão")},
        {10, "DESOSSA01", QStringLiteral("abc"),
         QStringLiteral("Atenção Problemas no parâmetro ID_LOTE_ENTRADA com valor abc e tipo de dados 6")},
        {94, "DESOSSA01", 500001, QStringLiteral("division by zero")},
    };
    ImpressoraRede impressora;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The run reads the station from this variable; SetUp sets it back for the next test.
        qputenv("ClientName", c.estacao);
        Respostas m;
        // while the operator reads, the run has not ended and the printer has nothing
        m.observa = [&] {
            return QStringLiteral("%1 ativa, %2 bytes").arg(TGeraEtiquetaTesteira::Ativas()).arg(impressora.recebido().size());
        };
        m.responde(1);
        const ResultadoEtiquetas r = roda(etiqueta(c.idLoteEntrada, QStringLiteral("00052001001"), impressora.endereco(), c.layout));
        EXPECT_FALSE(r.retornoValidacaoTesteira);
        EXPECT_EQ(m.script.texts(), QStringList{c.mensagem});
        // Every failure uses the same standard message dialog.
        EXPECT_EQ(m.script.classNames(), QStringList{"TF_MensagemPadrao"});
        // The run is still active and the printer has no bytes, so each message is shown while the
        // worker waits and before anything is sent.
        EXPECT_EQ(m.durante, QStringList{"1 ativa, 0 bytes"});
    }
    EXPECT_FALSE(impressora.esperaBytes(1, 200));
}

TEST_F(Geracao, SecondaryLayoutPrintsOnlyAfterThePrimary)
{
    struct Caso {
        double primario;
        double secundario;
        int etiquetas;
        QStringList recebidas;
        QStringList mensagens;
    };
    const QString direta = QStringLiteral("^XA^FO20,20^FD00052001001^FS^FO20,60^FDACç^FS^XZ");
    // Secondary 0 means none. Every case records one box, even when the run stopped before
    // printing. Validation succeeds exactly when no message appears.
    const QList<Caso> casos = {
        {95, 40, 1, {QStringLiteral("X:00052001001"), direta}, {}},
        {95, 0, 1, {QStringLiteral("X:00052001001")}, {}},
        {91, 95, 1, {}, {QStringLiteral("O campo Comando SQL do Layout Etiqueta (91) está vazio. Por favor verifique.")}},
        // a missing layout ends the whole run: no secondary, no second label
        {999, 95, 2, {}, {QStringLiteral("Verifique a existência do Layout Informado(999)!")}},
        {95, 999, 2, {QStringLiteral("X:00052001001")}, {QStringLiteral("Verifique a existência do Layout Informado(999)!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.primario).arg(c.secundario).toStdString());
        ImpressoraRede impressora;
        Respostas m;
        m.responde(c.mensagens.size());
        TEtiqueta e = etiqueta(500001, QStringLiteral("00052001001"), impressora.endereco(), c.primario);
        e.idLayoutImpressaoSecundaria = c.secundario;
        e.codigoProduto = QStringLiteral("X");
        e.qtdEtiquetas = c.etiquetas;
        const ResultadoEtiquetas r = roda(e);
        EXPECT_EQ(r.caixas.size(), 1);
        EXPECT_EQ(recebidas(impressora, c.recebidas.size()), c.recebidas);
        EXPECT_EQ(m.script.texts(), c.mensagens);
        EXPECT_EQ(r.retornoValidacaoTesteira, c.mensagens.isEmpty());
    }
}

namespace {

// Watches the caller's confirmation panel: on which thread it is shown and hidden, and for how long.
struct Painel : QObject {
    QElapsedTimer relogio;
    QList<qint64> visivelMs;
    bool foraDaTela = false; // touched off the user-interface thread
    // thread() is the thread the watcher was created on, the test's user-interface thread.
    // Returning false lets the panel receive every event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            foraDaTela = foraDaTela || QThread::currentThread() != thread();
        if (e->type() == QEvent::Show)
            relogio.start();
        else if (e->type() == QEvent::Hide && relogio.isValid())
            visivelMs << relogio.elapsed();
        return false;
    }
};

} // namespace

// The run drives the screen's progress bar, status bar, confirmation panel and two queries. Every
// show and hide of the panel must happen on this thread.
TEST_F(Geracao, TheCallersControlsFollowEachLabelOnTheScreensThread)
{
    ImpressoraRede impressora;
    QProgressBar barra;
    QStatusBar status;
    QWidget painel;
    Painel observador;
    painel.installEventFilter(&observador);
    // the production balance stands on the second product; the pallet query fails when re-opened
    db::Query saldo(*database);
    saldo.setSQL(QStringLiteral("SELECT v.codigo_produto FROM (VALUES ('A'), ('B'), ('C')) v(codigo_produto)"));
    saldo.Open();
    saldo.Next();
    db::Query pallet(*database);
    // count(*) - count(*) is always 0, so opening this query fails with a division by zero. The
    // run reports that once per label.
    pallet.setSQL(QStringLiteral("SELECT 1 / (SELECT count(*) - count(*) FROM korva_pcp.lote_entrada) AS x"));

    TEtiqueta e = etiqueta(500001, QStringLiteral("isento"), impressora.endereco(), 95);
    e.codigoProduto = QStringLiteral("X");
    e.qtdEtiquetas = 2;
    e.BarraProgressao = &barra;
    e.BarraStatus = &status;
    e.pnlConfirmaPesagem = &painel;
    e.Q_SaldoProducao = &saldo;
    e.Q_BuscaPallet = &pallet;
    Respostas m;
    m.observa = [&] { return QStringLiteral("%1/%2 %3").arg(barra.value()).arg(barra.maximum()).arg(status.currentMessage()); };
    m.responde(2);
    const ResultadoEtiquetas r = roda(e);
    EXPECT_TRUE(r.retornoValidacaoTesteira);
    EXPECT_EQ(recebidas(impressora, 2), (QStringList{"X:isento", "X:isento"}));
    EXPECT_EQ(m.script.texts(), (QStringList{"Problemas com a impressão da Etiqueta Pallet!", "Problemas com a impressão da Etiqueta Pallet!"}));
    // Each pallet message comes after its label was counted, so the bar and status already read 1
    // of 2, then 2 of 2.
    EXPECT_EQ(m.durante, (QStringList{"1/2 Etiquetas Impressas: 1 de 2", "2/2 Etiquetas Impressas: 2 de 2"}));
    // The balance query is left on the row it stood on.
    EXPECT_EQ(saldo.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), "B");
    // the panel shown after each good label, 800 ms each time, and hidden at the end
    ASSERT_EQ(observador.visivelMs.size(), 2);
    // The lower bound leaves some slack below the 800 ms.
    EXPECT_GE(observador.visivelMs[0], 750);
    EXPECT_GE(observador.visivelMs[1], 750);
    EXPECT_FALSE(painel.isVisible());
    EXPECT_FALSE(observador.foraDaTela);
}

TEST_F(Geracao, PortRunsTakeTurnsWhileSpooledRunsGoAhead)
{
    // two port runs of three slow labels started together: one whole run, then the other
    ImpressoraRede impressora;
    // Each label of a run starts with its product code, so the order at the printer shows which
    // run printed when.
    auto corrida = [&](const char* nome, const QString& porta, double layout, bool spool) {
        TEtiqueta e = etiqueta(500001, QStringLiteral("00052001001"), porta, layout);
        e.codigoProduto = QString::fromLatin1(nome);
        e.qtdEtiquetas = 3;
        e.usaSpoolImpressora = spool;
        return e;
    };
    // Layout 96 sleeps 50 ms per label, so two runs that did not take turns would interleave their
    // labels.
    TGeraEtiquetaTesteira::CriarEtq(corrida("A", impressora.endereco(), 96, false), false);
    TGeraEtiquetaTesteira::CriarEtq(corrida("B", impressora.endereco(), 96, false), false);
    ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
    QStringList ordem;
    for (const QString& l : recebidas(impressora, 6))
        ordem << l.left(1);
    EXPECT_EQ(ordem, (QStringList{"A", "A", "A", "B", "B", "B"}));

    // while a port run waits on its operator holding the lock, a spooled run prints and a port
    // run started after it does not
    ImpressoraRede spool;
    ImpressoraRede depois;
    ui::DialogScript script;
    QString durante;
    // This handler runs while W's failure message is up. It waits for spooled run S to print three
    // labels, then gives C 300 ms in which it must print nothing.
    script.answer([&](QDialog&) {
        const bool spoolImprimiu = spool.esperaConexoes(3, 15000);
        QThread::msleep(300);
        durante = QStringLiteral("spool %1, porta %2").arg(spoolImprimiu).arg(depois.recebido().size());
        return int(ui::mrOk);
    });
    // Layout 91 fails on its empty SQL, so W stops at a message until the handler answers.
    TEtiqueta espera = corrida("W", impressora.endereco(), 91, false);
    espera.qtdEtiquetas = 1;
    TGeraEtiquetaTesteira::CriarEtq(espera, false);
    TGeraEtiquetaTesteira::CriarEtq(corrida("C", depois.endereco(), 95, false), false);
    TGeraEtiquetaTesteira::CriarEtq(corrida("S", spool.endereco(), 95, true), false);
    ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
    EXPECT_EQ(durante, "spool 1, porta 0");
    // Once W's message is answered, C prints all three labels.
    EXPECT_EQ(recebidas(depois, 3).size(), 3);
}

TEST_F(Geracao, ARunRequestedInsideATransactionPrintsWhatWasCommitted)
{
    ImpressoraRede impressora;
    // The lot row is inserted inside the test's open transaction, so the worker's own connection
    // cannot see it yet.
    database->StartTransaction();
    comoDono("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
         "  data_producao, data_validade, tipo_movimento, especie_movimento, codigo_almoxarifado, id_linha_producao)"
         " select 600001, '00099999001', sequencial_produto, peso, quantidade, data_producao, data_validade,"
         "  tipo_movimento, especie_movimento, codigo_almoxarifado, id_linha_producao"
         "  from korva_pcp.lote_entrada where id_lote_entrada = 500001");
    bool fim = false;
    TGeraEtiquetaTesteira::CriarEtq(etiqueta(600001, QStringLiteral("00099999001"), impressora.endereco(), 10), false,
                                    [&](const ResultadoEtiquetas&) { fim = true; });
    EXPECT_FALSE(TGeraEtiquetaTesteira::EsperaTodas(300)); // it waits for the commit
    EXPECT_TRUE(impressora.recebido().isEmpty());
    // After the commit the run sees the lot and prints its box.
    database->Commit();
    ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
    EXPECT_TRUE(fim);
    ASSERT_TRUE(impressora.esperaConexoes(1));
    EXPECT_TRUE(impressora.conexoes().value(0).contains("^FD00099999001^FS"));
}

TEST_F(Geracao, TheWorkerWorksAsTheScreensSessionOnAConnectionOfItsOwn)
{
    auto imprime = [&] {
        ImpressoraRede impressora;
        TEtiqueta e = etiqueta(500001, QStringLiteral("00052001001"), impressora.endereco(), 95);
        // sqlFixaImpressao replaces the layout's SQL. The label shows the worker's role and
        // company as corrida, and, as caixa, whether its backend differs from the test
        // connection's.
        e.sqlFixaImpressao = QStringLiteral("SELECT current_user || '/' || pkg_korva.get_empresa() AS corrida,"
                                            "       (pg_backend_pid() <> %1)::text AS caixa")
                                 .arg(one("select pg_backend_pid()"));
        roda(e);
        return recebidas(impressora, 1);
    };
    // the role and the company the screen's session works with, on another connection
    exec("set role korva_user; select pkg_korva.set_empresa(7)");
    EXPECT_EQ(imprime(), QStringList{"korva_user/7:true"});
    // Set back so the next run, and later tests, work as the operator with company 1.
    exec("reset role; select pkg_korva.set_empresa(1)");
    EXPECT_EQ(imprime(), QStringList{"OPERADOR/1:true"});
    // a connection kept from an earlier run that the server dropped is opened anew
    scratch->adminExec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity"
                                      " where application_name = 'korva etiquetas' and datname = current_database()"));
    // Terminating the backends under the worker's application name kills its kept connection. The
    // run still prints, on a connection opened anew.
    EXPECT_EQ(imprime(), QStringList{"OPERADOR/1:true"});
}
