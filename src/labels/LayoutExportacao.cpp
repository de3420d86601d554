/*
 * Turns an export layout's stored fields into a second SELECT that wraps the layout's base SELECT,
 * runs it, and folds each result row into printable lines, then sends those lines to a port. The
 * data command is opened first only to learn its column types, which decide each field's SQL
 * expression (ExpressoesDosCampos, MontaSQLLayout). The expressions are then run over the base
 * SELECT (ComandoLayout, AbreComandoLayout) with the same parameters bound again. The rows are
 * read as text (LeLinhas) and joined record by record into lines (LinhasDoLayout).
 */
#include "LayoutExportacao.h"

#include "EtiquetaZPL.h"
#include "Impressao.h"
#include "SaidaPorta.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "session/SessionRoutines.h"

namespace labels {

namespace {

// Fields in print order, record order first, each with its record's FIXO; it does not select
// ELIMINA_ESPACO_VAZIO, so ExpressoesDosCampos finds no such field for it.
const db::Sql Q_Campos{"labels.LayoutExportacao.Q_Campos", {
    "SELECT r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO,",
    "       l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, r.FIXO",
    "  FROM KORVA_VEN.LAYOUT_EXP_CAMPO l, korva_ven.layout_exp_registro r",
    " WHERE l.id_layout_exp_registro = r.id_layout_exp_registro",
    "   AND r.id_layout_exp = :id_layout_exp",
    " ORDER BY r.ordem, l.ordem"}};

// Third TO_CHAR argument (decimal comma, group dot); it also closes the TO_CHAR call, so the
// numeric branches add no ")" of their own.
const QString kNls = QStringLiteral(", 'NLS_NUMERIC_CHARACTERS='',.''')");

} // namespace

QString LiteralSql(const QString& texto)
{
    if (texto.isEmpty())
        return QStringLiteral("NULL");
    // Example: d'água becomes 'd''água'.
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Quoting makes the server match the name exactly, which is why callers pass the column's server
// spelling; a"b becomes "a""b".
QString IdentificadorSql(const QString& nome) { return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

void VinculaParametros(db::Query& q, const QList<ParametroLayout>& parametros)
{
    for (const ParametroLayout& p : parametros) {
        db::Param* param = q.FindParam(p.nome);
        // A parameter the query does not declare is skipped.
        if (!param)
            continue;
        // Both a null and an invalid variant bind SQL NULL, still with the parameter's type.
        if (p.valor.isNull() || !p.valor.isValid()) {
            param->setNull(p.tipo);
            continue;
        }
        switch (p.tipo) {
        case db::ParamType::Integer:
            param->setInteger(p.valor.toLongLong());
            break;
        case db::ParamType::Float:
            param->setFloat(p.valor.toDouble());
            break;
        case db::ParamType::DateTime:
            param->setDateTime(p.valor.toDateTime());
            break;
        // Any other type, String included, is bound as text.
        default:
            param->setString(p.valor.toString());
            break;
        }
    }
}

void MontaSQLLayout(QString& tempSQL, const CampoLayout& campo, const QString& colunaServidor, TipoColuna tipoColuna)
{
    // Every field of one record gets the same alias (record 3 gives "X3"), so LinhasDoLayout can
    // join them; a "U" field's "X3UNICODE" is a different key and starts a line of its own.
    const QString alias = QStringLiteral(" AS X") + QString::number(campo.ordemRegistro)
                          + (campo.unicode ? QStringLiteral("UNICODE") : QString());
    const bool coluna = campo.tipo == u"V" || campo.unicode;
    const QString c = IdentificadorSql(colunaServidor.isEmpty() ? campo.conteudo : colunaServidor);
    const QString f = LiteralSql(campo.formato);
    bool temTamanho = false;
    const int w = campo.tamanho.toInt(&temTamanho);
    // a fixed-width record pads its values; a field without a width is written as it is
    const bool apara = campo.eliminaEspacoVazio == 1;
    // Padding needs FIXO 1 and a TAMANHO that is non-null and converts to an integer; trimming
    // always turns padding off.
    const bool fixo = !apara && campo.fixo == 1 && temTamanho && !campo.tamanho.isNull();
    const QString largura = QString::number(w);

    // Example, record 2, column PESO, format '990D00', no width: TO_CHAR("PESO", '990D00',
    // 'NLS_NUMERIC_CHARACTERS='',.''') AS X2.
    QString e;
    if (!coluna)
        e = fixo ? QStringLiteral("RPAD(") + LiteralSql(campo.conteudo) + QStringLiteral(", ") + largura + u')'
                 : LiteralSql(campo.conteudo);
    else if (tipoColuna == TipoColuna::Numero)
        e = fixo ? QStringLiteral("RPAD(TRIM(TO_CHAR(") + c + QStringLiteral(", ") + f + kNls + QStringLiteral("), ") + largura + u')'
                 : QStringLiteral("TO_CHAR(") + c + QStringLiteral(", ") + f + kNls;
    else if (tipoColuna == TipoColuna::DataHora)
        e = fixo ? QStringLiteral("RPAD(TO_CHAR(") + c + QStringLiteral(" , ") + f + QStringLiteral("), ") + largura + u')'
                 : QStringLiteral("TO_CHAR(") + c + QStringLiteral(", ") + f + u')';
    else
        e = fixo ? QStringLiteral("RPAD(") + c + QStringLiteral(", ") + largura + u')' : c;
    // TRIM wraps the whole expression, which is unpadded because apara ruled out fixo.
    if (apara)
        e = QStringLiteral("TRIM(") + e + u')';

    // The first expression opens the SELECT; each later one goes on a new line after a comma.
    tempSQL += (tempSQL.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral("\n, ")) + e + alias;
}

QString ComandoLayout(const QString& tempSQL, const QString& sqlBase)
{
    // the base SELECT ends on its own line, so that a comment at its end cannot swallow the rest
    if (tempSQL.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM (") + sqlBase + QStringLiteral("\n) LAYOUT");
    // tempSQL already starts with "SELECT ", so this gives SELECT exprs FROM (base) LAYOUT.
    return tempSQL + QStringLiteral("   FROM (") + sqlBase + QStringLiteral("\n) LAYOUT");
}

QStringList LinhasDoLayout(const QStringList& colunas, const QList<QStringList>& linhas)
{
    // No rows give no lines; a row gives one line per run of equal keys.
    QStringList saida;
    for (const QStringList& valores : linhas) {
        QString linha;
        // anterior starts as the first column's name so that the first column does not close an
        // empty line.
        QString anterior = colunas.value(0);
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QString& nome = colunas[i];
            const qsizetype sublinhado = nome.indexOf(u'_');
            const QString chave = sublinhado < 0 ? nome : nome.left(sublinhado);
            const QString valor = valores.value(i);
            // Example: columns X1, X1, X2 with values "A ", "B", " C" give the lines "A B" and
            // "C".
            if (chave != anterior) {
                saida << linha.trimmed();
                linha = valor;
            } else {
                linha += valor;
            }
            anterior = chave;
        }
        saida << linha.trimmed();
    }
    return saida;
}

QByteArray TextoDasLinhas(const QStringList& linhas)
{
    QByteArray b;
    // The last line also ends in CR LF; no lines give no bytes.
    for (const QString& l : linhas)
        b += l.toUtf8() + QByteArrayLiteral("\r\n");
    return b;
}

namespace {

bool ehTexto(unsigned oid)
{
    // text, varchar, bpchar, name, char, unknown
    return oid == 25 || oid == 1043 || oid == 1042 || oid == 19 || oid == 18 || oid == 705;
}

} // namespace

ExpressoesLayout ExpressoesDosCampos(db::Query& campos, db::Query& base, bool tiposDaEtiqueta)
{
    ExpressoesLayout r;
    // Looked up once; the pointer is read again on each row.
    db::Field* elimina = campos.FindField(QStringLiteral("ELIMINA_ESPACO_VAZIO"));
    for (campos.First(); !campos.Eof(); campos.Next()) {
        CampoLayout c;
        c.ordemRegistro = int(campos.FieldByName(QStringLiteral("ORDEM_REGISTRO")).AsInteger());
        c.tipo = campos.FieldByName(QStringLiteral("TIPO")).AsString();
        c.formato = campos.FieldByName(QStringLiteral("FORMATO")).AsString();
        c.tamanho = campos.FieldByName(QStringLiteral("TAMANHO")).AsVariant();
        c.conteudo = campos.FieldByName(QStringLiteral("CONTEUDO")).AsString();
        c.fixo = int(campos.FieldByName(QStringLiteral("FIXO")).AsInteger());
        // Only the label thread's layouts read trimming and "U"; in export layouts "U" stays
        // false, so such a field is built as a constant.
        if (tiposDaEtiqueta) {
            c.eliminaEspacoVazio = elimina ? int(elimina->AsInteger()) : 0;
            c.unicode = c.tipo == u"U";
            r.unicode = r.unicode || c.unicode;
        }
        // A constant needs no column of the data command and is built without its types.
        if (c.tipo != u"V" && !c.unicode) {
            MontaSQLLayout(r.tempSQL, c);
            continue;
        }
        db::Field& f = base.FieldByName(c.conteudo); // a column the data command lacks is an error
        // The server's spelling of the column is passed so that the quoted identifier matches it.
        if (f.isNumeric())
            MontaSQLLayout(r.tempSQL, c, f.ServerName(), TipoColuna::Numero);
        else if (f.isDateTime())
            MontaSQLLayout(r.tempSQL, c, f.ServerName(), TipoColuna::DataHora);
        else if (!tiposDaEtiqueta || ehTexto(f.typeOid()))
            MontaSQLLayout(r.tempSQL, c, f.ServerName(), TipoColuna::Texto);
        // the label thread's layouts give a column of any other type no expression
    }
    // tempSQL stays empty when no field gave an expression, and ComandoLayout then selects NULL
    // LINHA.
    return r;
}

void LeLinhas(db::Query& etiqueta, const FormatoValores& formato, QStringList& colunas, QList<QStringList>& linhas)
{
    // Results are appended to colunas and linhas; nothing already there is cleared.
    for (int i = 0; i < etiqueta.FieldCount(); ++i)
        colunas << etiqueta.Fields(i).FieldName();
    for (etiqueta.First(); !etiqueta.Eof(); etiqueta.Next()) {
        QStringList valores;
        for (int i = 0; i < etiqueta.FieldCount(); ++i)
            valores << TextoDoValor(etiqueta.Fields(i).AsVariant(), formato);
        linhas << valores;
    }
}

std::unique_ptr<db::Query> AbreComandoLayout(db::Database& db, const db::Sql& consultaCampos, double idLayout,
                                             const QString& sqlDados, const QList<ParametroLayout>& parametros,
                                             bool tiposDaEtiqueta, bool* unicode)
{
    db::Query dados(db);
    dados.setSQL(sqlDados);
    VinculaParametros(dados, parametros);
    // The base SELECT is opened and closed again before the label command runs; only its column
    // types are used.
    dados.Open(); // tells the types of the columns

    db::Query campos(db);
    campos.setSQL(consultaCampos);
    campos.ParamByName(QStringLiteral("id_layout_exp")).setFloat(idLayout);
    campos.Open();
    const ExpressoesLayout expressoes = ExpressoesDosCampos(campos, dados, tiposDaEtiqueta);
    dados.Close();
    if (unicode)
        *unicode = expressoes.unicode;

    // Ownership of the open query passes to the caller, which reads its rows.
    auto etiqueta = std::make_unique<db::Query>(db);
    // The base SELECT is embedded again as a subquery, so the same parameters have to be bound a
    // second time.
    etiqueta->setSQL(ComandoLayout(expressoes.tempSQL, sqlDados));
    VinculaParametros(*etiqueta, parametros);
    etiqueta->Open();
    return etiqueta;
}

QStringList LinhasLayoutExportacao(db::Database& db, double idLayout, const QList<ParametroLayout>& parametros)
{
    // The layout's base SELECT is read from its LAYOUT_EXP row by id.
    const QString sqlBase = session::BuscaCampo(QStringLiteral("KORVA_VEN.LAYOUT_EXP"), QStringLiteral("SQL"),
                                                QStringLiteral("ID_LAYOUT_EXP"), idLayout, {}, db)
                                .toString();
    // false: the export layout rules, so "U" is a constant and any other column is text.
    const std::unique_ptr<db::Query> etiqueta = AbreComandoLayout(db, Q_Campos, idLayout, sqlBase, parametros, false);
    QStringList colunas;
    QList<QStringList> linhas;
    LeLinhas(*etiqueta, FormatoValores(), colunas, linhas);
    return LinhasDoLayout(colunas, linhas);
}

void EnviaLinhas(const QStringList& linhas, const QString& porta)
{
    // GENERIC matches in any case; the job goes to the first spooler destination containing
    // "Generic", with CR LF after every line.
    if (porta.toUpper() == u"GENERIC") {
        QString texto;
        for (const QString& l : linhas)
            texto += l + QStringLiteral("\r\n");
        return ImprimeSpoolRaw(QStringLiteral("Generic"), texto, porta);
    }
    // Only the exact upper-case text reaches the text device; any other spelling falls through to
    // EscreveDispositivo.
    if (porta == u"TSPRN") {
        QString texto;
        for (const QString& l : linhas)
            texto += l + QStringLiteral("\r\n");
        return ImprimeDispositivoTexto(porta, texto);
    }
    // Every other port receives the UTF-8 bytes from TextoDasLinhas.
    EscreveDispositivo(porta, TextoDasLinhas(linhas));
}

} // namespace labels
