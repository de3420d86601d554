// The demo station as the run command sets it up: its scale and reader on simulator
// pseudo-terminals named COM1 and COM2 through the port map, read by the station tool with the
// station's own parameters from the demo database.
#include "support/LinhasDeTeste.h"

#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {

using linhas::Simulador;

// The tool and the simulators start slower than the port tests' peers.
bool espera(const std::function<bool()>& cond) { return linhas::espera(cond, 10000); }

} // namespace

TEST(EstacaoDemo, TheToolReadsTheDemoStationsScaleAndReaderFromItsParameters)
{
    testsupport::ScratchDatabase demo(QStringLiteral("korva_demo"));
    QTemporaryDir dir;
    const QString com1 = dir.filePath(QStringLiteral("COM1"));
    const QString com2 = dir.filePath(QStringLiteral("COM2"));
    QFile mapa(dir.filePath(QStringLiteral("portas.ini")));
    ASSERT_TRUE(mapa.open(QIODevice::WriteOnly));
    mapa.write(QStringLiteral("[Portas]\nCOM1=%1\nCOM2=%2\n").arg(com1, com2).toUtf8());
    mapa.close();
    qputenv("KORVA_PORTAS", mapa.fileName().toLocal8Bit());

    // The simulators' defaults are the demo station's devices.
    Simulador balanca(QStringLiteral(KORVA_SCALE_SIM), {QStringLiteral("--pty"), com1, QStringLiteral("--peso"),
                                                        QStringLiteral("12.345"), QStringLiteral("--taxa"),
                                                        QStringLiteral("50")});
    Simulador leitor(QStringLiteral(KORVA_READER_SIM), {QStringLiteral("--pty"), com2});
    ASSERT_TRUE(balanca.pronto() && leitor.pronto());

    const QStringList estacao = {QStringLiteral("--estacao"), QStringLiteral("DESOSSA01"), QStringLiteral("--conexao"),
                                 demo.conninfo()};
    QProcess p;
    p.start(QStringLiteral(KORVA_STATION), QStringList{QStringLiteral("balanca"), QStringLiteral("--pacotes"),
                                                       QStringLiteral("2")} + estacao);
    ASSERT_TRUE(p.waitForStarted(5000));
    ASSERT_TRUE(espera([&] { return p.state() == QProcess::NotRunning; }));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("\"S 012.345kg\\r\"\t12.345\testável\n").repeated(2));

    QProcess r;
    r.start(QStringLiteral(KORVA_STATION), QStringList{QStringLiteral("leitor"), QStringLiteral("--pacotes"),
                                                       QStringLiteral("1")} + estacao);
    ASSERT_TRUE(r.waitForStarted(5000));
    QByteArray erros;
    ASSERT_TRUE(espera([&] {
        erros += r.readAllStandardError();
        return erros.contains("lendo");
    })) << erros.toStdString();
    leitor.comando("R0000000000123A1");
    ASSERT_TRUE(espera([&] { return r.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(r.readAllStandardOutput()), QStringLiteral("\"R0000000000123A1\"\tR0000000000123A1\n"));

    // A station the database does not know.
    QProcess n;
    n.start(QStringLiteral(KORVA_STATION), {QStringLiteral("balanca"), QStringLiteral("--estacao"),
                                            QStringLiteral("NENHUMA"), QStringLiteral("--conexao"), demo.conninfo()});
    ASSERT_TRUE(n.waitForStarted(5000));
    ASSERT_TRUE(espera([&] { return n.state() == QProcess::NotRunning; }));
    EXPECT_EQ(n.exitCode(), 1);
    EXPECT_TRUE(n.readAllStandardError().contains("NENHUMA"));
    qunsetenv("KORVA_PORTAS");
}
