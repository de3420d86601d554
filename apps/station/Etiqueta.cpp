// korva-station etiqueta: a label layout printed for a box to PNG pictures instead of a printer,
// so that a technician sees a layout before it reaches the line.
#include "Etiqueta.h"

#include "db/Database.h"
#include "db/Query.h"
#include "labels/EtiquetaZPL.h"
#include "labels/ErroEtiqueta.h"
#include "session/SessionRoutines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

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
    const QString env = qEnvironmentVariable("KORVA_ZPL_RENDER");
    return env.isEmpty() ? QStringLiteral(KORVA_ZPL_RENDER) : env;
}

} // namespace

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
    const QString estacao = valor(args, QStringLiteral("estacao"), QStringLiteral("DESOSSA01")).toUpper();
    QStringList etiquetas;
    QString resolucao = valor(args, QStringLiteral("resolucao"));
    try {
        db::Database banco(db::kDataBase);
        banco.setConnectionString(valor(args, QStringLiteral("conexao"), qEnvironmentVariable("KORVA_CONNINFO")));
        banco.executeScript(QStringLiteral("select pkg_korva.set_empresa(%1)")
                                .arg(valor(args, QStringLiteral("empresa"), QStringLiteral("1")).toInt()));
        // the newest box of that number, with what the label thread gives a layout
        db::Query q(banco);
        q.setSQL(QStringLiteral(
            "SELECT l.id_lote_entrada, l.numero_caixa, l.peso, l.quantidade, l.data_producao, l.data_validade,"
            "       l.sequencial_produto, p.codigo_produto, l.tara_caixa, l.tara_embalagem, l.id_pallet, l.id_gancheira,"
            "       l.id_tabela_pcp, l.id_item_tabela_pcp, l.id_idioma, l.data_abate, pkg_korva.get_empresa() empresa"
            "  FROM korva_pcp.lote_entrada l JOIN korva_ven.produto p ON p.sequencial_produto = l.sequencial_produto"
            " WHERE l.numero_caixa = :caixa ORDER BY l.id_lote_entrada DESC LIMIT 1"));
        q.ParamByName(QStringLiteral("caixa")).setString(caixa);
        q.Open();
        if (q.IsEmpty()) {
            err << "korva-station etiqueta: caixa " << caixa << " não encontrada\n";
            return 1;
        }
        auto v = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsVariant(); };
        using namespace labels;
        TParametrosEtiquetaList lista;
        lista.Add(QStringLiteral("ID_LOTE_ENTRADA"), v("ID_LOTE_ENTRADA"), ftFloat);
        lista.Add(QStringLiteral("NUMERO_CAIXA"), v("NUMERO_CAIXA"), ftString);
        lista.Add(QStringLiteral("ID_IDIOMA"), v("ID_IDIOMA"), ftFloat);
        lista.Add(QStringLiteral("DATA_IMPRESSA"), QDateTime::currentDateTime(), ftDateTime);
        lista.Add(QStringLiteral("DATA_PRODUCAO"), v("DATA_PRODUCAO"), ftDateTime);
        lista.Add(QStringLiteral("DATA"), v("DATA_PRODUCAO"), ftDateTime);
        lista.Add(QStringLiteral("PESO"), v("PESO"), ftFloat);
        lista.Add(QStringLiteral("PESO_LIQUIDO"), v("PESO"), ftFloat);
        lista.Add(QStringLiteral("DATA_VALIDADE"), v("DATA_VALIDADE"), ftDateTime);
        lista.Add(QStringLiteral("QUANTIDADE"), v("QUANTIDADE"), ftFloat);
        lista.Add(QStringLiteral("CODIGO_PRODUTO"), v("CODIGO_PRODUTO").toString(), ftString);
        lista.Add(QStringLiteral("TARA_CAIXA"), v("TARA_CAIXA"), ftFloat);
        lista.Add(QStringLiteral("TARA_EMBALAGEM"), v("TARA_EMBALAGEM"), ftFloat);
        lista.Add(QStringLiteral("SEQUENCIAL_PRODUTO"), v("SEQUENCIAL_PRODUTO"), ftFloat);
        lista.Add(QStringLiteral("CODIGO_EMPRESA"), v("EMPRESA"), ftFloat);
        lista.Add(QStringLiteral("EMPRESA"), v("EMPRESA"), ftFloat);
        lista.Add(QStringLiteral("EMPRESA_CONECTADA"), v("EMPRESA"), ftFloat);
        lista.Add(QStringLiteral("DATA_ABATE"), v("DATA_ABATE"), ftDateTime);
        lista.Add(QStringLiteral("ID_PALLET"), v("ID_PALLET"), ftFloat);
        lista.Add(QStringLiteral("ID_GANCHEIRA"), v("ID_GANCHEIRA"), ftFloat);
        lista.Add(QStringLiteral("ID_TABELA_PCP"), v("ID_TABELA_PCP"), ftFloat);
        lista.Add(QStringLiteral("ID_ITEM_TABELA_PCP"), v("ID_ITEM_TABELA_PCP"), ftFloat);
        q.Close();

        if (resolucao.isEmpty()) {
            db::Query r(banco);
            r.setSQL(QStringLiteral("select resolucao_impressora_zebra from korva_pcp.parametro_balanca "
                                    " where codigo_empresa = pkg_korva.get_empresa() and estacao = :estacao"));
            r.ParamByName(QStringLiteral("estacao")).setString(estacao);
            r.Open();
            resolucao = r.IsEmpty() ? QString() : r.Fields(0).AsString().trimmed();
            if (resolucao.isEmpty())
                resolucao = QStringLiteral("1");
        }
        OpcoesLayout op;
        op.estacao = estacao;
        op.marcaUso = false; // a proof is no print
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
    const QByteArray zpl = etiquetas.join(QString()).toUtf8();
    const QString arquivoZpl = valor(args, QStringLiteral("zpl"));
    if (!arquivoZpl.isEmpty()) {
        QFile f(arquivoZpl);
        if (!f.open(QIODevice::WriteOnly) || f.write(zpl) != zpl.size()) {
            err << "korva-station etiqueta: não foi possível gravar " << arquivoZpl << "\n";
            return 1;
        }
    }
    const int dpmm = resolucao == u"3" ? 24 : resolucao == u"2" ? 12 : 8;
    QProcess render;
    render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    render.start(QStringLiteral("node"), {renderizador(), QStringLiteral("--dpmm"), QString::number(dpmm), QStringLiteral("--saida"), png});
    render.write(zpl);
    render.closeWriteChannel();
    if (!render.waitForFinished(120000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0) {
        render.kill();
        err << "korva-station etiqueta: o renderizador de ZPL falhou (" << renderizador() << ")\n";
        return 1;
    }
    out << render.readAllStandardOutput();
    return 0;
}
