/*
 * Keeps the weighing grid and its totals current by reading only the weighings committed since the
 * last full reading. inclui copies each query's statement and bound values into a fresh query on
 * the same database. It then binds the new ids as the array text {id,id} to ID_PESAGENS, adds the
 * sums it returns to the first totals row, and inserts the rows it returns into the grid as one
 * block. lidas must run after every full reading: it empties the set of ids already added and
 * parses the snapshot column, which naLeitura then answers from.
 */
#include "PesagensDaOrdem.h"

#include "db/DbError.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace weighing {

namespace {

// The parameter both statements take; CopiaComIds binds it last, so it replaces whatever the
// source query held there.
const QString kIds = QStringLiteral("ID_PESAGENS");

// The statement of an open query with its values, but for the ids of the weighings.
void CopiaComIds(db::Query& de, db::Query& para, const QString& ids)
{
    para.SQL() = de.SQL();
    for (int i = 0; i < de.ParamCount(); ++i) {
        const db::Param& p = de.Params(i);
        // Values are matched by parameter name, not by position, so the copy binds each one
        // wherever its statement uses it.
        db::Param& n = para.ParamByName(p.name());
        // A null keeps its declared type in the copy, so it binds exactly as the source did.
        if (p.isNull()) {
            n.setNull(p.type());
            continue;
        }
        // Each type goes through its own setter, so the copy binds the same type the source held;
        // any other type goes through setValue.
        switch (p.type()) {
        case db::ParamType::String: n.setString(p.value().toString()); break;
        case db::ParamType::Integer: n.setInteger(p.value().toLongLong()); break;
        case db::ParamType::Float: n.setFloat(p.value().toDouble()); break;
        case db::ParamType::DateTime: n.setDateTime(p.value().toDateTime()); break;
        case db::ParamType::Blob: n.setBlob(p.value().toByteArray()); break;
        case db::ParamType::Boolean: n.setBoolean(p.value().toBool()); break;
        default: n.setValue(p.value()); break;
        }
    }
    para.ParamByName(kIds).setString(ids);
}

// Rounds to six decimals so repeated additions do not drift, e.g. 12.450000000000001 becomes
// 12.45.
double Arredonda(double v) { return std::round(v * 1e6) / 1e6; }

} // namespace

// Only references are kept: both queries must outlive this object.
PesagensDaOrdem::PesagensDaOrdem(db::Query& grade, db::Query& totais) : grade_(grade), totais_(totais) {}

const std::vector<QString>& PesagensDaOrdem::CamposSomados()
{
    // Built once on first call: 3 suffixes times 4 figures give 12 names, then RESTANTES, 13 in
    // all. The order is QTDE_REGISTRADA_OP, PESO_REGISTRADO_OP, QTDE_RESTANTE_OP,
    // PESO_RESTANTE_OP, then the same four for _PRODUTO and for _DIA.
    static const std::vector<QString> campos = [] {
        std::vector<QString> c;
        for (const char* s : {"_OP", "_PRODUTO", "_DIA"})
            for (const char* f : {"QTDE_REGISTRADA", "PESO_REGISTRADO", "QTDE_RESTANTE", "PESO_RESTANTE"})
                c.push_back(QLatin1String(f) + QLatin1String(s));
        c.push_back(QStringLiteral("RESTANTES"));
        return c;
    }();
    return campos;
}

void PesagensDaOrdem::lidas()
{
    // Everything is reset before parsing, so any early return leaves no snapshot and naLeitura
    // answers false for every transaction.
    incluidas_.clear();
    temInstantaneo_ = false;
    andamento_.clear();
    if (!totais_.Active() || totais_.IsEmpty())
        return;
    const db::Field* f = totais_.FindField(QStringLiteral("INSTANTANEO"));
    if (!f)
        return;
    // xmin:xmax:xip,xip,...
    const QStringList partes = f->AsString().split(u':');
    // Keeps empty parts, so "100:105:" still has three parts, the last empty, and means no
    // transaction was in progress.
    if (partes.size() != 3)
        return;
    bool ok1 = false, ok2 = false;
    xmin_ = partes[0].toULongLong(&ok1);
    xmax_ = partes[1].toULongLong(&ok2);
    // If either bound does not parse, temInstantaneo_ stays false.
    if (!ok1 || !ok2)
        return;
    // Empty parts are skipped, e.g. "100:105:101,103" gives andamento_ {101, 103}.
    for (const QString& x : partes[2].split(u',', Qt::SkipEmptyParts))
        andamento_.push_back(x.toULongLong());
    temInstantaneo_ = true;
}

bool PesagensDaOrdem::naLeitura(quint64 txid) const
{
    if (!temInstantaneo_)
        return false;
    // Worked with 100:105:101,103: txid 99 and 102 give true, 103 (in progress) and 105 (not below
    // xmax_) give false.
    if (txid < xmin_)
        return true;
    return txid < xmax_ && std::find(andamento_.begin(), andamento_.end(), txid) == andamento_.end();
}

PesagensDaOrdem::Inclusao PesagensDaOrdem::inclui(const std::vector<double>& ids)
{
    Inclusao r;
    // With either query closed or no totals row, the result is all zeros and false, and nothing is
    // recorded as added.
    if (!grade_.Active() || !totais_.Active() || totais_.IsEmpty())
        return r;
    QStringList lista;
    for (double id : ids) {
        // Ids arrive as doubles and are rounded to the nearest integer. Zero and negatives are
        // dropped, and insert().second rejects repeats in this call or since lidas. For example
        // {7.0, 7.0, 0, 8} gives "{7,8}".
        const qint64 n = qint64(std::llround(id));
        if (n > 0 && incluidas_.insert(n).second)
            lista << QString::number(n);
    }
    // When nothing new is left, neither query is touched.
    if (lista.isEmpty())
        return r;
    const QString texto = u'{' + lista.join(u',') + u'}';

    // what the new weighings add to each total
    db::Query soma(totais_.database());
    CopiaComIds(totais_, soma, texto);
    soma.Open();
    // No row from the restricted totals leaves the totals as they are and r.totais false.
    if (!soma.IsEmpty()) {
        const auto valor = [&soma](const QString& campo) { return soma.FieldByName(campo).AsFloat(); };
        // The totals are the first row, edited in place and posted once after all suffixes.
        totais_.First();
        totais_.Edit();
        // Registered figures grow and remaining ones shrink by the same amounts. For example qtde
        // 2 and peso 12.35 for _OP give QTDE_REGISTRADA_OP +2, PESO_REGISTRADO_OP +12.35,
        // QTDE_RESTANTE_OP -2 and PESO_RESTANTE_OP -12.35.
        for (const char* s : {"_OP", "_PRODUTO", "_DIA"}) {
            const QString sufixo = QLatin1String(s);
            const double qtde = valor(QStringLiteral("QTDE_REGISTRADA") + sufixo);
            const double peso = valor(QStringLiteral("PESO_REGISTRADO") + sufixo);
            const auto soma1 = [this](const QString& campo, double d) {
                db::Field& f = totais_.FieldByName(campo);
                f.SetValue(Arredonda(f.AsFloat() + d));
            };
            soma1(QStringLiteral("QTDE_REGISTRADA") + sufixo, qtde);
            soma1(QStringLiteral("PESO_REGISTRADO") + sufixo, peso);
            soma1(QStringLiteral("QTDE_RESTANTE") + sufixo, -qtde);
            soma1(QStringLiteral("PESO_RESTANTE") + sufixo, -peso);
            // RESTANTES drops once, by the product's weight, not once per suffix.
            if (sufixo == u"_PRODUTO")
                soma1(QStringLiteral("RESTANTES"), -peso);
        }
        totais_.Post();
        r.totais = true;
    }

    // the new rows of the grid, each at its place among the newest
    db::Query novas(grade_.database());
    CopiaComIds(grade_, novas, texto);
    novas.Open();
    // With no new rows, the grid is untouched and primeira and linhas stay 0, even when the totals
    // changed.
    if (novas.IsEmpty())
        return r;
    // The first new row's NUMERO is taken as the largest, since the grid's statement lists the
    // newest first.
    const double maiorNovo = novas.FieldByName(QStringLiteral("NUMERO")).AsFloat();
    // Scanning moves the cursor, so its position is saved and restored afterwards.
    const int atual = grade_.RecNo();
    int em = 0;
    // The block goes in before the first row whose NUMERO is not above maiorNovo. For example grid
    // 9, 7, 5 and new rows 8, 6 give em = 1. If every row is larger, em is RecordCount and the
    // block goes at the end.
    for (; em < grade_.RecordCount(); ++em) {
        grade_.setRecNo(em + 1);
        if (grade_.FieldByName(QStringLiteral("NUMERO")).AsFloat() <= maiorNovo)
            break;
    }
    // An empty grid has no record to return to.
    if (grade_.RecordCount() > 0)
        grade_.setRecNo(atual);
    r.primeira = em;
    // The rows are inserted as one block at em, and r.linhas is the count InsereRegistros returns.
    r.linhas = grade_.InsereRegistros(em, novas);
    return r;
}

} // namespace weighing
