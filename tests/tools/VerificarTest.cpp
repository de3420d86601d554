// korva-station verificar on the demo station DESOSSA01 with simulated devices: its serial scale
// and its reader on pseudo-terminals named COM1 and COM2 by a port map, its network scale on a
// free loopback port, its label printer a loopback network printer chosen as the weighing screen
// stores it. The whole station passes; each fault alone gives its own line and a non-zero exit.
#include "support/LinhasDeTeste.h"

#include "support/ImpressoraRede.h"
#include "support/ScratchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using linhas::Simulador;

// The wait here defaults to 15 s; verifica passes 30 s for the whole check run.
bool espera(const std::function<bool()>& cond, int ms = 15000) { return linhas::espera(cond, ms); }

// Truncate makes each write replace the whole file, so restoring the map leaves none of a case's
// entries behind. A failed open ends only this helper, not the calling test.
void grava(const QString& arquivo, const QString& texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// The network scale: a simulator listening on a free loopback port.
class BalancaRede {
public:
    // Starts the scale simulator on port 0 so it takes a free loopback port. It reads standard
    // output up to the first line break and takes the number after the last ':' as the port.
    // porta_ stays 0 when the start or the line does not come, and SetUp rejects that.
    BalancaRede()
    {
        p_.start(QStringLiteral(KORVA_SCALE_SIM), {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--peso"),
                                                  QStringLiteral("31.250"), QStringLiteral("--taxa"), QStringLiteral("20")});
        QByteArray saida;
        if (p_.waitForStarted(5000) && espera([&] {
                saida += p_.readAllStandardOutput();
                return saida.contains('\n');
            }))
            porta_ = QString::fromUtf8(saida).trimmed().section(u':', -1).toInt();
    }
    // Terminates the simulator, kills it after 3 s, and waits once more before the object goes.
    ~BalancaRede()
    {
        p_.terminate();
        if (!p_.waitForFinished(3000))
            p_.kill();
        p_.waitForFinished(1000);
    }
    int porta() const { return porta_; }

private:
    QProcess p_;
    int porta_ = 0;
};

// falhas() keeps the lines that start with "FALHA "; todas() joins every line and stderr for the
// failure messages.
struct Verificacao {
    int codigo = -1;
    QStringList linhas;   // the check lines (stdout)
    QString erros;        // stderr (the reader's instruction)
    QStringList falhas() const { return linhas.filter(QRegularExpression(QStringLiteral("^FALHA "))); }
    QString todas() const { return linhas.join(u'\n') + QStringLiteral("\n--- stderr:\n") + erros; }
};

// One scratch database, the device simulators and the printer are made once for the suite and
// shared by every test. A case that changes one of them puts it back before the next case runs.
class VerificarEstacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo_ = new testsupport::ScratchDatabase(QStringLiteral("korva_demo"));
        dir_ = new QTemporaryDir;
        com1_ = dir_->filePath(QStringLiteral("COM1"));
        com2_ = dir_->filePath(QStringLiteral("COM2"));
        balanca_ = new Simulador(QStringLiteral(KORVA_SCALE_SIM), {QStringLiteral("--pty"), com1_, QStringLiteral("--taxa"),
                                                                  QStringLiteral("20"), QStringLiteral("--peso"), QStringLiteral("12.345")});
        leitor_ = new Simulador(QStringLiteral(KORVA_READER_SIM), {QStringLiteral("--pty"), com2_});
        // The network scale must be running before the UPDATE below, which writes its port into
        // the demo's settings for item 12; the expected lines show item 12 as the network scale.
        rede_ = new BalancaRede;
        impressora_ = new testsupport::ImpressoraRede;
        // the demo's network scale moves to the simulator's port
        demo_->adminExec(QStringLiteral("UPDATE korva_pcp.parametro_balanca_item SET ip_porta = %1 "
                                        "WHERE id_parametro_balanca_item = 12")
                             .arg(rede_->porta()));
    }
    // Deletes in reverse order of creation, so the simulators holding links in dir_ stop before
    // the folder goes, and the database is dropped last.
    static void TearDownTestSuite()
    {
        delete impressora_;
        delete rede_;
        delete leitor_;
        delete balanca_;
        delete dir_;
        delete demo_;
    }

    void SetUp() override
    {
        // Each test stops at once if a simulator is not ready or the network scale gave no port.
        ASSERT_TRUE(balanca_->pronto() && leitor_->pronto());
        ASSERT_GT(rede_->porta(), 0);
        // The port map and the printer choice are written again before each test, so every test
        // starts from the two COM entries.
        mapa_ = dir_->filePath(QStringLiteral("portas.ini"));
        grava(mapa_, QStringLiteral("[Portas]\nCOM1=%1\nCOM2=%2\n").arg(com1_, com2_));
        // the weighing screen's printer choice in the station's folder
        grava(dir_->filePath(QStringLiteral("PORTIMPRESSORA.INI")),
              QStringLiteral("[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=%1\n").arg(impressora_->endereco()));
    }

    // Runs the check; when the reader asks for a label, the simulated reader reads `codigo`.
    Verificacao verifica(const QStringList& extra = {}, const QString& conexao = {}, const QByteArray& codigo = "R0000000000123A1")
    {
        QProcess p;
        // The port map reaches the tool only through KORVA_PORTAS in the child's environment, so
        // the test's own environment is left unchanged.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVA_PORTAS"), mapa_);
        p.setProcessEnvironment(env);
        // The station is passed in lower case, and the expected lines name it DESOSSA01.
        p.start(QStringLiteral(KORVA_STATION),
                QStringList{QStringLiteral("verificar"), QStringLiteral("--estacao"), QStringLiteral("desossa01"),
                            QStringLiteral("--conexao"), conexao.isEmpty() ? demo_->conninfo() : conexao,
                            QStringLiteral("--pasta"), dir_->path(), QStringLiteral("--segundos-leitor"),
                            QStringLiteral("3"), QStringLiteral("--segundos-balanca"), QStringLiteral("2")}
                    + extra);
        Verificacao v;
        if (!p.waitForStarted(5000))
            return v;
        QByteArray erros;
        // With an empty code the flag starts set, so nothing is sent to the reader and the reader
        // check gets no code.
        bool lido = codigo.isEmpty();
        espera([&] {
            erros += p.readAllStandardError();
            // The code is sent once, only after the tool prints its "Leia uma etiqueta" prompt, so
            // the reader sends it while the tool is listening.
            if (!lido && erros.contains("Leia uma etiqueta")) {
                leitor_->comando(codigo);
                lido = true;
            }
            return p.state() == QProcess::NotRunning;
        }, 30000);
        // Past 30 s the tool is killed and codigo becomes -1, which no test expects.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(2000);
        }
        // Picks up what the tool wrote to stderr after the last poll.
        erros += p.readAllStandardError();
        v.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        v.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        v.erros = QString::fromUtf8(erros);
        return v;
    }

    // When layout 10 was last stamped as used (a login may read it).
    static QString usoDoLayout10()
    {
        // Reads through a login's connection string, and coalesce turns a date that was never set
        // into 'nunca', so the two reads compare as text.
        db::Database banco(QStringLiteral("Leitura"));
        banco.setConnectionString(demo_->conninfo());
        db::Query q(banco);
        q.setSQL(QStringLiteral("SELECT coalesce(data_ultima_utilizacao::text, 'nunca') FROM korva_ven.layout_exp WHERE id_layout_exp = 10"));
        q.Open();
        return q.Fields(0).AsString();
    }

    static testsupport::ScratchDatabase* demo_;
    static QTemporaryDir* dir_;
    static QString com1_, com2_;
    static Simulador* balanca_;
    static Simulador* leitor_;
    static BalancaRede* rede_;
    static testsupport::ImpressoraRede* impressora_;
    QString mapa_;
};

testsupport::ScratchDatabase* VerificarEstacao::demo_ = nullptr;
QTemporaryDir* VerificarEstacao::dir_ = nullptr;
QString VerificarEstacao::com1_;
QString VerificarEstacao::com2_;
Simulador* VerificarEstacao::balanca_ = nullptr;
Simulador* VerificarEstacao::leitor_ = nullptr;
BalancaRede* VerificarEstacao::rede_ = nullptr;
testsupport::ImpressoraRede* VerificarEstacao::impressora_ = nullptr;

} // namespace

TEST_F(VerificarEstacao, TheDemoStationOnSimulatorsPassesEveryCheckAndPrintsATestLabelWithoutStampingIt)
{
    // Read before the check, so the comparison at the end shows whether printing the test label
    // stamped the layout.
    const QString usoAntes = usoDoLayout10();
    const Verificacao v = verifica({QStringLiteral("--imprimir"), QStringLiteral("10")});
    EXPECT_EQ(v.codigo, 0) << qPrintable(v.todas());
    EXPECT_TRUE(v.falhas().isEmpty()) << qPrintable(v.todas());
    // one line per check, in order, with what it found
    const QStringList esperado = {
        QStringLiteral("OK    Banco de dados: conectado a %1").arg(demo_->name()),
        QStringLiteral("OK    Permissões: o login OPERADOR tem o que a pesagem usa"),
        QStringLiteral("OK    Mapa de portas: %1: 2 entrada(s), todas existem").arg(mapa_),
        QStringLiteral("OK    Estação DESOSSA01: empresa 1, 2 balança(s) (item 11, 12), leitor serial em COM2"),
        QStringLiteral("OK    Balança 11 (Balança Bancada) em COM1 (%1): ").arg(com1_),
        QStringLiteral("OK    Balança 12 (Balança Trilho (rede)) em 127.0.0.1:%1: ").arg(rede_->porta()),
        QStringLiteral("OK    Leitor em COM2 (%1): código lido: R0000000000123A1").arg(com2_),
        QStringLiteral("OK    Impressora %1: impressora de rede abre (PORTIMPRESSORA.INI)").arg(impressora_->endereco()),
        QStringLiteral("OK    Etiqueta de teste: layout 10, caixa "),
        QStringLiteral("Estação DESOSSA01 pronta: 9 verificações OK"),
    };
    // Nine check lines plus the summary line. Each line is matched by prefix because the scale,
    // reader and label lines go on with what was measured.
    ASSERT_EQ(v.linhas.size(), esperado.size()) << qPrintable(v.todas());
    for (qsizetype i = 0; i < esperado.size(); ++i)
        EXPECT_TRUE(v.linhas[i].startsWith(esperado[i])) << qPrintable(v.linhas[i]) << "\n  expected: " << qPrintable(esperado[i]);
    // Indexes 4 and 5 are the two scales; each must show the weight its own simulator sends.
    EXPECT_TRUE(v.linhas[4].contains(QStringLiteral("12.345 kg"))) << qPrintable(v.linhas[4]);
    EXPECT_TRUE(v.linhas[5].contains(QStringLiteral("31.250 kg"))) << qPrintable(v.linhas[5]);
    // the test label reached the printer as ZPL at the station's 203 dpi
    ASSERT_TRUE(impressora_->esperaBytes(1));
    // "^XA" opens a ZPL label.
    const QByteArray zpl = impressora_->recebido();
    EXPECT_TRUE(zpl.contains("^XA") && zpl.contains("^PW800")) << zpl.left(200).toStdString();
    // nothing written: the layout's use is not stamped
    EXPECT_EQ(usoDoLayout10(), usoAntes);
}

TEST_F(VerificarEstacao, EachFaultAloneGivesItsOwnLineAndAFailingExit)
{
    struct Caso {
        const char* falha;
        QString item;        // the failing line's check
        QString diz;         // what it says
        std::function<void()> prepara;
        std::function<void()> desfaz;
        QStringList extra = {};
        QString conexao = {};
        QByteArray codigo = "R0000000000123A1";
        QString tambem = {};  // a second line the fault takes with it
    };
    // Listening on port 0 and then closing leaves a loopback port that was free and now accepts no
    // connection; the closed-printer case uses it.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const QString fechada = QStringLiteral("127.0.0.1:%1").arg(livre.serverPort());
    livre.close();
    // The decimals case lowers item 11's numero_decimais to 2 while the simulator still sends
    // "012.345" with three, and puts 3 back afterwards.
    const Caso casos[] = {
        {"scale silent", QStringLiteral("Balança 11"), QStringLiteral("nenhum pacote em 2 s"),
         [] { balanca_->comando("pausa"); }, [] { balanca_->comando("continua"); }},
        {"wrong decimals in the settings", QStringLiteral("Balança 11"),
         QStringLiteral("a balança mostra 3 casa(s) decimal(is) (\"012.345\") e a estação lê 2"),
         [] { demo_->adminExec(QStringLiteral("UPDATE korva_pcp.parametro_balanca_item SET numero_decimais = 2 WHERE id_parametro_balanca_item = 11")); },
         [] { demo_->adminExec(QStringLiteral("UPDATE korva_pcp.parametro_balanca_item SET numero_decimais = 3 WHERE id_parametro_balanca_item = 11")); }},
        {"reader silent", QStringLiteral("Leitor"), QStringLiteral("nenhum código em 3 s"), [] {}, [] {}, {}, {}, QByteArray()},
        {"printer port closed", QStringLiteral("Impressora ") + fechada, QStringLiteral("não conecta"), [] {}, [] {},
         {QStringLiteral("--impressora"), fechada}},
        {"port map entry to a missing device", QStringLiteral("Mapa de portas"),
         QStringLiteral("COM5=%1 não existe").arg(dir_->filePath(QStringLiteral("ttyUSB9"))),
         [this] {
             grava(mapa_, QStringLiteral("[Portas]\nCOM1=%1\nCOM2=%2\nCOM5=%3\n").arg(com1_, com2_, dir_->filePath(QStringLiteral("ttyUSB9"))));
         },
         [this] { grava(mapa_, QStringLiteral("[Portas]\nCOM1=%1\nCOM2=%2\n").arg(com1_, com2_)); }},
        {"wrong password", QStringLiteral("Banco de dados"), QStringLiteral("a senha do login não confere"), [] {}, [] {}, {},
         demo_->conninfo() + QStringLiteral(" password=errada"), QByteArray(),
         QStringLiteral("FALHA Estação DESOSSA01: não verificada sem o banco de dados")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        c.prepara();
        const Verificacao v = verifica(c.extra, c.conexao, c.codigo);
        // desfaz runs right after the check and before any assertion, so a failing ASSERT_EQ,
        // which leaves the loop, does not leave the scale paused, the decimals changed or the map
        // extended for the later cases and tests.
        c.desfaz();
        // Any single fault must make the whole check exit with 1.
        EXPECT_EQ(v.codigo, 1) << qPrintable(v.todas());
        const QStringList falhas = v.falhas();
        // Each case gives one FALHA line. Only the wrong password gives two, because the station
        // is not checked without the database.
        ASSERT_EQ(falhas.size(), c.tambem.isEmpty() ? 1 : 2) << qPrintable(v.todas());
        EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("FALHA ") + c.item)) << qPrintable(falhas[0]);
        EXPECT_TRUE(falhas[0].contains(c.diz)) << qPrintable(falhas[0]);
        // The " — " separates the finding from what to do about it.
        EXPECT_TRUE(falhas[0].contains(QStringLiteral(" — "))) << "says what to do: " << qPrintable(falhas[0]);
        if (!c.tambem.isEmpty()) {
            EXPECT_TRUE(falhas[1].startsWith(c.tambem)) << qPrintable(falhas[1]);
        }
    }
}
