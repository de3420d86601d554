// korva-station etiqueta: a label layout printed for a box to PNG pictures instead of a printer,
// so that a technician sees a layout before it reaches the line.
#include "Etiqueta.h"

#include "db/Database.h"
#include "estacao/EtiquetaTeste.h"
#include "labels/EtiquetaZPL.h"
#include "labels/ErroEtiqueta.h"
#include "session/SessionRoutines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// Looks for "--nome valor" (the next argument) or "--nome=valor" and returns the first match;
// padrao comes back when the option is absent or when "--nome" is the last argument and has no
// value. For example, {"--png", "a.png"} gives "a.png" for "png", and {"--png=b.png"} gives
// "b.png".
QString valor(const QStringList& args, const QString& nome, const QString& padrao = {})
{
    const QString chave = QStringLiteral("--") + nome;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == chave && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith(chave + u'='))
            return args[i].mid(chave.size() + 1);
    }
    return padrao;
}

// The renderer of tools/zpl-render (KORVA_ZPL_RENDER, else the source tree's).
QString renderizador()
{
    // An empty KORVA_ZPL_RENDER counts as unset, so the path fixed at build time is used.
    const QString env = qEnvironmentVariable("KORVA_ZPL_RENDER");
    return env.isEmpty() ? QStringLiteral(KORVA_ZPL_RENDER) : env;
}

} // namespace

// Reads the box's label parameters, prints the layout into memory instead of a printer, optionally
// saves the ZPL, then pipes it to a node renderer that writes the PNG. It exits with 2 for missing
// arguments, 1 for any failure and 0 on success.
int comandoEtiqueta(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString caixa = valor(args, QStringLiteral("caixa"));
    const QString png = valor(args, QStringLiteral("png"));
    const double layout = valor(args, QStringLiteral("layout")).toDouble();
    if (caixa.isEmpty() || png.isEmpty() || layout <= 0) {
        err << "korva-station etiqueta: --layout N --caixa NUMERO --png ARQUIVO são necessários\n";
        return 2;
    }
    // The station defaults to DESOSSA01; its resolution is used only when --resolucao is not
    // given.
    const QString nomeEstacao = valor(args, QStringLiteral("estacao"), QStringLiteral("DESOSSA01")).toUpper();
    QStringList etiquetas;
    QString resolucao = valor(args, QStringLiteral("resolucao"));
    try {
        db::Database banco(db::kDataBase);
        banco.setConnectionString(valor(args, QStringLiteral("conexao"), qEnvironmentVariable("KORVA_CONNINFO")));
        // The session's company is set before the box is looked up, so the lookup runs under that
        // company (default 1).
        banco.executeScript(QStringLiteral("select pkg_korva.set_empresa(%1)")
                                .arg(valor(args, QStringLiteral("empresa"), QStringLiteral("1")).toInt()));
        labels::TParametrosEtiquetaList lista;
        if (!estacao::ParametrosDaCaixa(banco, caixa, lista)) {
            err << "korva-station etiqueta: caixa " << caixa << " não encontrada\n";
            return 1;
        }
        // An explicit --resolucao wins over the station's stored resolution.
        if (resolucao.isEmpty())
            resolucao = estacao::ResolucaoEstacao(banco, nomeEstacao);
        using namespace labels;
        OpcoesLayout op;
        op.estacao = nomeEstacao;
        op.marcaUso = false; // a proof is no print
        // Each finished label is collected here instead of being sent to a device; the list
        // outlives the try block.
        op.envia = [&etiquetas](const QString& e) { etiquetas << e; };
        lista.ImprimeLayout(banco, QString(), valor(args, QStringLiteral("sql")), resolucao, layout, op);
    } catch (const std::exception& e) {
        err << "korva-station etiqueta: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    if (etiquetas.isEmpty()) {
        err << "korva-station etiqueta: o layout não deu nenhuma etiqueta para a caixa " << caixa << "\n";
        return 1;
    }
    // The labels are joined in the order they were produced into one ZPL stream.
    const QByteArray zpl = etiquetas.join(QString()).toUtf8();
    const QString arquivoZpl = valor(args, QStringLiteral("zpl"));
    // The optional --zpl copy is written before rendering, so it exists even when the renderer
    // fails; a short write also counts as failure.
    if (!arquivoZpl.isEmpty()) {
        QFile f(arquivoZpl);
        if (!f.open(QIODevice::WriteOnly) || f.write(zpl) != zpl.size()) {
            err << "korva-station etiqueta: não foi possível gravar " << arquivoZpl << "\n";
            return 1;
        }
    }
    // Maps the resolution code to dots per millimetre: "3" gives 24, "2" gives 12, and anything
    // else (including "1" or empty) gives 8.
    const int dpmm = resolucao == u"3" ? 24 : resolucao == u"2" ? 12 : 8;
    QProcess render;
    // The renderer's own error messages go straight to this tool's error output.
    render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The ZPL goes in on standard input; closing the write channel marks its end. "node" must be
    // found on the PATH.
    render.start(QStringLiteral("node"), {renderizador(), QStringLiteral("--dpmm"), QString::number(dpmm), QStringLiteral("--saida"), png});
    render.write(zpl);
    render.closeWriteChannel();
    // Waits at most 120 s; a timeout, a crash or a nonzero exit code all kill the process and fail
    // the command.
    if (!render.waitForFinished(120000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0) {
        render.kill();
        err << "korva-station etiqueta: o renderizador de ZPL falhou (" << renderizador() << ")\n";
        return 1;
    }
    // Whatever the renderer printed on standard output is passed on.
    out << render.readAllStandardOutput();
    return 0;
}
