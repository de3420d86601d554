// The host program on a virtual display: it opens the database, loads the module and shows the
// module's first window (a picture of the screen proves it).
#include "support/ScratchDatabase.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Host, ShowsTheModulesFirstWindowOnAVirtualDisplay)
{
    // Skipped when xvfb-run is missing, since the host then has no display.
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup-deps.sh)";
    testsupport::ScratchDatabase database(QStringLiteral("korva_schema"));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("tela.png"));

    struct Run {
        const char* language;
        const char* caption;
    };
    // One run per language; each must report its first window with that language's caption.
    for (const Run& run : {Run{"pt", "Entrada Produção"}, Run{"en", "Production Entry"}}) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xcb runs against the virtual X display that xvfb-run starts.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The station name the host reads from ClientName.
        env.insert(QStringLiteral("ClientName"), QStringLiteral("DESOSSA01"));
        host.setProcessEnvironment(env);
        // Removes the picture from the previous run, so an old file cannot satisfy the checks.
        QFile::remove(picture);
        host.start(QStringLiteral("xvfb-run"),
                   {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                    QStringLiteral(KORVA_HOST_FILE), QStringLiteral("--conninfo"), database.conninfo(),
                    QStringLiteral("--idioma"), QString::fromLatin1(run.language), QStringLiteral("--captura"), picture});
        // Allows two minutes, which covers the virtual display's start, opening the database and
        // loading the module.
        ASSERT_TRUE(host.waitForFinished(120000));
        const QString log = QString::fromUtf8(host.readAllStandardError());
        EXPECT_EQ(host.exitCode(), 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("TF_PesagemDesossa: \"%1\"").arg(QString::fromUtf8(run.caption))))
            << log.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1280, 1024));
    }
}

TEST(Host, ReportsADatabaseItCannotOpen)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // offscreen needs no display, and the host fails while opening the database anyway.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KORVA_HOST_FILE),
               {QStringLiteral("--conninfo"), QStringLiteral("dbname=nao_existe user=OPERADOR")});
    ASSERT_TRUE(host.waitForFinished(60000));
    // A database that cannot be opened gives exit code 1 and the message on stderr.
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(QStringLiteral("Não foi possível abrir o banco de dados")));
}

TEST(Host, TellsHowItIsRunWithoutADisplay)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes every display variable, so --help has to work with no platform at all.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(v));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KORVA_HOST_FILE), {QStringLiteral("--help")});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString saida = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    // Each option must appear in the help text.
    for (const char* opcao : {"--idioma", "--captura", "--conninfo", "--nao-modal", "--empresa"})
        EXPECT_TRUE(saida.contains(QLatin1String(opcao))) << opcao << "\n" << saida.toStdString();
}
