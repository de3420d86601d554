/*
 * Prints new-kind label layouts. ImprimeLayout settles the printer resolution, loads the layout's
 * SQL and the ZPL template column for that resolution, and binds the list's typed records to the
 * SQL's named parameters. It then fills the template once for each result row and hands the text
 * to the sink or the port. TextoDoValor and TextoNumero turn column values into text under a
 * FormatoValores copy, and PreencheEtiqueta replaces the plain and UNICODE markers. The parameter
 * list owns its records through unique_ptr, and GetParam is the only way ImprimeLayout finds them.
 */
#include "EtiquetaZPL.h"

#include "ErroEtiqueta.h"
#include "Impressao.h"

#include "app/FormatSettings.h"
#include "db/Sql.h"
#include "session/SessionRoutines.h"

#include <cmath>

namespace labels {

namespace {

// ImprimeLayout reads only the first field of the first row this returns.
const db::Sql Q_Resolucao{"labels.EtiquetaZPL.Q_Resolucao", {
    " select B.RESOLUCAO_IMPRESSORA_ZEBRA ",
    "   from korva_pcp.parametro_balanca b ",
    "  where b.codigo_empresa = :codigo_empresa ",
    "    and b.estacao = :estacao "}};

// Only rows with NOVO_LAYOUT = 1 match, so an old-kind layout with the same id comes back empty
// and is reported as not found.
const db::Sql Q_Layout{"labels.EtiquetaZPL.Q_Layout", {
    "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi ",
    "  FROM KORVA_VEN.LAYOUT_EXP L ",
    " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP ",
    "   AND L.NOVO_LAYOUT = 1 "}};

// Called only after ColunaModelo has accepted the code, so in practice it sees "1", "2" or "3";
// anything else reads as 203 dpi.
QString dpi(const QString& resolucao)
{
    if (resolucao == u"2")
        return QStringLiteral("300 dpi");
    if (resolucao == u"3")
        return QStringLiteral("600 dpi");
    return QStringLiteral("203 dpi");
}

// Gives the parameter its type and value; false when the value does not fit the type.
bool atribui(db::Param& p, const TParametrosEtiqueta& r)
{
    const QVariant& v = r.valor;
    // An invalid QVariant also counts as NULL, so a record added without a value binds a typed
    // NULL instead of failing.
    const bool nulo = v.isNull() || !v.isValid();
    bool ok = true;
    switch (r.tipoDados) {
    case ftString:
        if (nulo)
            p.setNull(db::ParamType::String);
        else
            p.setString(v.toString());
        return true;
    case ftSmallint:
    case ftInteger:
    case ftWord: {
        if (nulo) {
            p.setNull(db::ParamType::Integer);
            return true;
        }
        // A value that does not convert directly, such as the text "12.0", is read as a double and
        // accepted only if it is finite and whole: "12.0" binds 12, while "12.5", NaN and infinity
        // fail.
        qint64 n = v.toLongLong(&ok);
        if (!ok) {
            const double d = v.toDouble(&ok);
            ok = ok && std::isfinite(d) && d == std::trunc(d);
            n = ok ? qint64(d) : 0;
        }
        if (ok)
            p.setInteger(n);
        return ok;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        if (nulo) {
            p.setNull(db::ParamType::Float);
            return true;
        }
        const double d = v.toDouble(&ok);
        ok = ok && std::isfinite(d);
        if (ok)
            p.setFloat(d);
        return ok;
    }
    case ftDate:
    case ftDateTime: {
        if (nulo) {
            p.setNull(db::ParamType::DateTime);
            return true;
        }
        // A QDate becomes midnight of that day; other types go through toDateTime, and one that
        // cannot convert gives an invalid date-time and false.
        QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!dt.isValid())
            return false;
        p.setDateTime(dt);
        return true;
    }
    case ftBoolean:
        if (nulo)
            p.setNull(db::ParamType::Boolean);
        else
            p.setBoolean(v.toBool());
        return true;
    // ftUnknown and ftTime have no binding here, so such a parameter fails and ImprimeLayout
    // reports it with its type ordinal.
    default:
        return false;
    }
}

} // namespace

// Reads the process-wide settings at this moment; the returned copy does not follow later changes
// to them.
FormatoValores FormatoValores::DoProcesso()
{
    FormatoValores f;
    f.separadorDecimal = korva::app::FormatSettings::DecimalSeparator();
    f.dataCurta = korva::app::FormatSettings::ShortDateFormat();
    return f;
}

QString TextoNumero(double v, QChar separadorDecimal)
{
    // NaN and infinities keep Qt's own text, because the digit placement below needs a finite
    // mantissa.
    if (!std::isfinite(v))
        return QString::number(v);
    // Whole values under 1e15 in magnitude print as integers: 42.0 gives "42" and -3.0 gives "-3";
    // 1e15 itself takes the path below and still comes out as "1" followed by 15 zeros.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // 15 significant digits, written out in full: never in exponent form
    QString e = QString::number(v, 'e', 14); // "-d.dddddddddddddde+XX"
    const bool negativo = e.startsWith(u'-');
    if (negativo)
        e.remove(0, 1);
    const qsizetype pe = e.indexOf(u'e');
    const int expoente = e.mid(pe + 1).toInt();
    QString digitos = e.left(pe);
    digitos.remove(u'.');
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);
    // inteiros is the number of digits before the separator. For 0.0125 the exponent is -2 and
    // inteiros is -1, giving "0" + separator + "0" + "125". For 1.5e20 it is 21, so "15" is padded
    // with 19 zeros.
    const int inteiros = expoente + 1;
    QString r;
    if (inteiros <= 0)
        r = QStringLiteral("0") + separadorDecimal + QString(-inteiros, u'0') + digitos;
    else if (inteiros >= digitos.size())
        r = digitos + QString(inteiros - digitos.size(), u'0');
    else
        r = digitos.left(inteiros) + separadorDecimal + digitos.mid(inteiros);
    return negativo ? QStringLiteral("-") + r : r;
}

QString TextoDoValor(const QVariant& valor, const FormatoValores& formato)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumero(valor.toDouble(), formato.separadorDecimal);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integer types keep plain digits with no separator.
        return valor.toString();
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        QString t = dt.date().toString(formato.dataCurta);
        // A date-time at exactly midnight shows only the date, so a DATE column read back as a
        // date-time prints like a QDate.
        if (dt.time() != QTime(0, 0))
            t += QStringLiteral(" ") + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return t;
    }
    case QMetaType::QDate:
        return valor.toDate().toString(formato.dataCurta);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Byte arrays are read as UTF-8.
        return QString::fromUtf8(valor.toByteArray());
    default:
        return valor.toString();
    }
}

QString PreencheEtiqueta(const QString& modelo, const QStringList& colunas, const QStringList& valores)
{
    QString t = modelo;
    QString marcador;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString& coluna = colunas[i];
        // Columns without a value get an empty string, so a short row blanks its remaining
        // markers.
        const QString& valor = i < valores.size() ? valores[i] : QString();
        marcador.clear();
        marcador.append(QLatin1String("<<")).append(coluna).append(QLatin1String(">>"));
        // The contains check is case-sensitive while the replace is not. A marker written in a
        // different case from the column name is therefore left alone unless the exact form also
        // appears somewhere in the text.
        if (t.contains(marcador))
            t.replace(marcador, valor, Qt::CaseInsensitive);
        marcador.clear();
        marcador.append(QLatin1String("<<UNICODE ")).append(coluna).append(QLatin1String(">>"));
        if (t.contains(marcador))
            t.replace(marcador, session::HexParaTexto(valor), Qt::CaseInsensitive);
    }
    return t;
}

QString ColunaModelo(const QString& resolucao)
{
    if (resolucao == u"1")
        return QStringLiteral("LAYOUT_ETIQUETA");
    if (resolucao == u"2")
        return QStringLiteral("LAYOUT_ETIQUETA_300DPI");
    if (resolucao == u"3")
        return QStringLiteral("LAYOUT_ETIQUETA_600DPI");
    return {};
}

// Returns the index the record now holds, so the first Add returns 0.
int TParametrosEtiquetaList::Add(PParametrosEtiqueta valor)
{
    itens_.emplace_back(valor);
    return int(itens_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const QVariant& valor, TFieldType tipo)
{
    return Add(new TParametrosEtiqueta{nome, valor, tipo});
}

// at() throws std::out_of_range for an index outside 0..Count()-1; a negative index becomes a huge
// size_t and throws too.
PParametrosEtiqueta TParametrosEtiquetaList::Get(int indice) const { return itens_.at(size_t(indice)).get(); }

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& nomeParametro) const
{
    // Names are compared upper-cased, so of two records differing only in case, the one added
    // first wins.
    const QString procura = nomeParametro.toUpper();
    for (const auto& p : itens_)
        if (p->nome.toUpper() == procura)
            return p.get();
    return nullptr;
}

bool TParametrosEtiquetaList::ImprimeLayout(db::Database& db, const QString& portaImpressora, const QString& sqlFixa,
                                            const QString& resolucao, double idLayout, const OpcoesLayout& opcoes) const
{
    // The id as text for messages: 15.0 shows as "15".
    const QString id = TextoNumero(idLayout);

    // the station's printer resolution picks the template
    QString codigo = resolucao.trimmed();
    // A non-blank resolution argument skips the lookup altogether, even when it is not a known
    // code; ColunaModelo rejects such a code below.
    if (codigo.isEmpty()) {
        db::Query q(db);
        q.setSQL(Q_Resolucao);
        q.ParamByName(QStringLiteral("codigo_empresa")).setInteger(session::EmpresaAtual(db));
        q.ParamByName(QStringLiteral("estacao"))
            .setString(opcoes.estacao.isEmpty() ? session::NomeEstacao() : opcoes.estacao);
        q.Open();
        if (!q.IsEmpty())
            codigo = q.Fields(0).AsString().trimmed();
        if (codigo.isEmpty())
            codigo = QStringLiteral("1"); // no row, or no resolution in it: 203 dpi
    }

    db::Query layout(db);
    layout.setSQL(Q_Layout);
    layout.ParamByName(QStringLiteral("ID_LAYOUT_EXP")).setFloat(idLayout);
    layout.Open();
    if (layout.IsEmpty())
        throw ErroEtiqueta(QStringLiteral("Layout Etiqueta (") + id + QStringLiteral(") não localizado. Por favor verifique."));
    const QString sqlLayout = layout.FieldByName(QStringLiteral("SQL")).AsString();
    if (sqlLayout.trimmed().isEmpty())
        throw ErroEtiqueta(QStringLiteral("O campo Comando SQL do Layout Etiqueta (") + id
                           + QStringLiteral(") está vazio. Por favor verifique."));
    const QString coluna = ColunaModelo(codigo);
    if (coluna.isEmpty())
        throw ErroEtiqueta(QStringLiteral("A resolução de impressora \"") + codigo
                           + QStringLiteral("\" não é conhecida (1 = 203 dpi, 2 = 300 dpi, 3 = 600 dpi): o Layout Etiqueta (")
                           + id + QStringLiteral(") não foi impresso. Por favor verifique."));
    const QString modelo = layout.FieldByName(coluna).AsString();
    if (modelo.trimmed().isEmpty())
        throw ErroEtiqueta(QStringLiteral("O campo Código ZPL ") + dpi(codigo) + QStringLiteral(" do Layout Etiqueta (") + id
                           + QStringLiteral(") está vazio. Por favor verifique."));
    // The layout row is closed before the data query runs on the same connection.
    layout.Close();

    db::Query dados(db);
    // A non-blank sqlFixa replaces only the layout's SQL; the template and the id in messages
    // still come from the layout.
    dados.setSQL(sqlFixa.trimmed().isEmpty() ? sqlLayout : sqlFixa);
    const int n = dados.ParamCount();
    // Every declared name is checked before any is bound, so a name missing from the list fails
    // before anything runs.
    for (int i = 0; i < n; ++i) {
        const QString nome = dados.Params(i).name();
        if (!GetParam(nome))
            throw ErroEtiqueta(QStringLiteral("Parâmetro (") + nome + QStringLiteral(") informado no SQL do Layout de Etiqueta (")
                               + id + QStringLiteral(") não previsto na Rotina de Impressão"));
    }
    for (int i = 0; i < n; ++i) {
        db::Param& p = dados.Params(i);
        // The first loop guarantees a record exists, so the dereference cannot meet nullptr.
        const TParametrosEtiqueta& r = *GetParam(p.name());
        if (!atribui(p, r))
            throw ErroEtiqueta(QStringLiteral("Atenção Problemas no parâmetro ") + p.name() + QStringLiteral(" com valor ")
                               + TextoDoValor(r.valor, opcoes.formato) + QStringLiteral(" e tipo de dados ")
                               + QString::number(int(r.tipoDados)));
    }
    dados.Open();

    QStringList colunas;
    for (int c = 0; c < dados.FieldCount(); ++c)
        colunas << dados.Fields(c).FieldName();
    QStringList valores;
    // Each row makes one label. A query that returns no rows sends nothing and still returns true.
    for (dados.First(); !dados.Eof(); dados.Next()) {
        valores.clear();
        for (int c = 0; c < dados.FieldCount(); ++c)
            valores << TextoDoValor(dados.Fields(c).AsVariant(), opcoes.formato);
        const QString etiqueta = PreencheEtiqueta(modelo, colunas, valores);
        if (opcoes.envia)
            opcoes.envia(etiqueta);
        else
            EnviaImpressora(etiqueta, portaImpressora);
        // With marcaUso set, the use is stamped once per printed row, not once per call.
        if (opcoes.marcaUso)
            session::MarcaUsoLayout(db, idLayout);
    }
    return true;
}

} // namespace labels
