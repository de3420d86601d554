// The technician's proof of a label: korva-station etiqueta prints a layout for a box to a PNG
// instead of a printer, and the picture scans as that box.
#include "support/BaseDemo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class ProvaEtiqueta : public BaseDemo {
protected:
    // Runs the station binary with "etiqueta" and the given arguments, connecting as OPERADOR
    // through KORVA_CONNINFO. Output and errors are merged into saida. It returns the exit code,
    // or -1 after killing a run longer than 120 s, in which case saida is left unchanged.
    int estacao(const QStringList& args, QString* saida)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVA_CONNINFO"), scratch->conninfo(QStringLiteral("OPERADOR")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(KORVA_STATION), QStringList{QStringLiteral("etiqueta")} + args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(1000);
            return -1;
        }
        *saida = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }
};

} // namespace

TEST_F(ProvaEtiqueta, LayoutForABoxToAPictureThatScans)
{
    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("prova.png"));
    const QString zpl = pasta.filePath(QStringLiteral("prova.zpl"));
    // coalesce turns a null stamp into '-', so the before and after values compare as plain text.
    const QString usoAntes = one("select coalesce(data_ultima_utilizacao::text, '-') from korva_ven.layout_exp where id_layout_exp = 10");
    QString saida;
    ASSERT_EQ(estacao({QStringLiteral("--layout"), QStringLiteral("10"), QStringLiteral("--caixa"), QStringLiteral("00052001001"),
                       QStringLiteral("--estacao"), QStringLiteral("DESOSSA02"), QStringLiteral("--png"), png,
                       QStringLiteral("--zpl"), zpl},
                      &saida),
              0)
        << saida.toStdString();
    QFile bytes(zpl);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bytes.readAll().contains("^PW1200")); // DESOSSA02 prints at 300 dpi
    QProcess zbar;
    // With -q and --raw, zbarimg prints only the decoded data, which trimmed must be the box
    // number.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("00052001001"));
    // a proof is not a print: the layout's use is not stamped
    EXPECT_EQ(one("select coalesce(data_ultima_utilizacao::text, '-') from korva_ven.layout_exp where id_layout_exp = 10"), usoAntes);

    // An unknown box makes the command exit with 1 and a one-line message. saida is overwritten
    // with this run's output.
    EXPECT_EQ(estacao({QStringLiteral("--layout"), QStringLiteral("10"), QStringLiteral("--caixa"), QStringLiteral("999"),
                       QStringLiteral("--png"), png},
                      &saida),
              1);
    EXPECT_EQ(saida.trimmed(), QStringLiteral("korva-station etiqueta: caixa 999 não encontrada"));
}
