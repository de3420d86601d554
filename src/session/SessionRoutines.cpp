/*
 * Answers session-level questions with small queries on the given database (user, company, server
 * time, sequences, configuration, company name and logo), fills and clears the KORVA.CLAUSULA_IN
 * work table, works out the station's name, and offers text helpers for hex strings, substitution
 * in text and in query SQL, and a check for unsaved dataset changes. Values bound as parameters
 * are written as text by textoDoValor, so the server reads numbers and dates the same way whatever
 * the locale.
 */
#include "SessionRoutines.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace session {

using db::Database;
using db::DbError;
using db::Query;

QString UsuarioBanco(Database& db)
{
    // The login user, as the suite stores it; a role set later does not change it.
    Query q(db);
    q.setSQL(QStringLiteral("select session_user \"USER\" from dual"));
    q.Open();
    return q.FieldByName(QStringLiteral("USER")).AsString();
}

int EmpresaAtual(Database& db)
{
    Query q(db);
    // The company comes from a server package function, so it reflects whatever the server session
    // holds.
    q.setSQL(QStringLiteral("select pkg_korva.get_empresa() EMPRESA from dual"));
    q.Open();
    return int(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger());
}

QDateTime DataHoraServidor(Database& db)
{
    Query q(db);
    q.setSQL(QStringLiteral("SELECT sysdate() \"Data\" FROM DUAL"));
    q.Open();
    return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

double ProximoSequencial(const QString& sequencia, Database& db)
{
    const QString nome = sequencia.trimmed();
    // A sequence's name is one or two plain identifiers; anything else names no sequence.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    try {
        // Any name outside the pattern is refused before a query runs; for example
        // "korva.seq_lote" passes, while "seq lote" and "a.b.c" do not.
        if (!valido.match(nome).hasMatch())
            throw DbError(QString());
        // to_regclass answers NULL for an unknown name instead of failing, so an open
        // transaction stays usable.
        Query q(db);
        q.setSQL(QStringLiteral("SELECT nextval(to_regclass(:NOME)) SEQUENCIAL"));
        q.ParamByName(QStringLiteral("NOME")).setString(nome);
        q.Open();
        // A NULL result means the name resolved to no sequence, which is reported like any other
        // failure below.
        if (q.FieldByName(QStringLiteral("SEQUENCIAL")).IsNull())
            throw DbError(QString());
        return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const std::exception& e) {
        // a lost connection is told as what it is, never as a sequence that does not exist
        const auto* erro = dynamic_cast<const DbError*>(&e);
        if (erro && erro->connectionLost())
            throw;
        // Every other failure, including the two empty errors thrown above, becomes the same
        // "Sequence ... não existe!" message with the trimmed name.
        throw DbError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

namespace {

// A value's text form as the server reads it: numbers with "." and without grouping.
QString textoDoValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return db::numberText(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly 00:00 is written as a date only; any other time adds hours,
        // minutes and seconds.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

} // namespace

QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& chave,
                    const QVariant& valor, const QString& extra, Database& db)
{
    Query q(db);
    // Table, field, key and extra condition are put into the SQL text as given; only the value is
    // bound, and always as text.
    q.addSQL(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela
             + QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :1"));
    if (!extra.isEmpty())
        q.addSQL(QStringLiteral("AND (") + extra + QStringLiteral(")"));
    q.ParamByName(QStringLiteral("1")).setString(textoDoValor(valor));
    q.Open();
    // No row gives an invalid QVariant; otherwise the first column of the first row is returned.
    if (q.IsEmpty())
        return {};
    return q.Fields(0).AsVariant();
}

QVariant BuscaConfig(const QString& coluna, Database& db)
{
    Query q(db);
    q.setSQL(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM KORVA.CONFIG_KORVA"));
    q.Open();
    if (q.IsEmpty())
        return {};
    // The server names an expression's column its own way: the column asked for is the first.
    if (db::Field* f = q.FindField(coluna))
        return f->AsVariant();
    return q.Fields(0).AsVariant();
}

void LimpaClausulaIn(int chave, Database& db)
{
    Query q(db);
    q.setSQL(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.ParamByName(QStringLiteral("Chave")).setInteger(chave);
    q.ExecSQL();
}

void InsereClausulaIn(int chave, const QVariant& valor, Database& db)
{
    QString coluna;
    // The column is chosen by the value's type: numbers go to NUMERO, dates to DATA, strings and
    // byte arrays to CARACTER. Each string also closes the column list. A null value or any other
    // type, such as bool or a 64-bit integer, is refused.
    switch (valor.isNull() ? QMetaType::UnknownType : valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        coluna = QStringLiteral("NUMERO ) ");
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        coluna = QStringLiteral("DATA )");
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        coluna = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw DbError(QStringLiteral("Tipo de dado inválido!"));
    }
    Query q(db);
    q.addSQL(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "));
    q.addSQL(coluna);
    q.addSQL(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.ParamByName(QStringLiteral("CHAVE")).setInteger(chave);
    // The value is bound as text in every case, leaving the conversion to the chosen column to the
    // server.
    q.ParamByName(QStringLiteral("DADOS")).setString(textoDoValor(valor));
    q.ExecSQL();
}

QString EscolheNomeEstacao(const QString& clientName, const QString& computerName)
{
    const QString t = clientName.trimmed();
    // The computer name is used when the client name is empty, is "Console" or "MS Sans Serif",
    // has fewer than four characters after trimming, or contains '?' or U+00FF; "ab" therefore
    // falls back to the computer name.
    const bool usaComputador = t.isEmpty() || t == u"Console" || t == u"MS Sans Serif" || t.size() < 4
                               || clientName.contains(u'?') || clientName.contains(QChar(0x00FF));
    // Only the computer name is cut to 15 characters; a client name is kept whole.
    QString nome = usaComputador ? computerName.left(15) : clientName;
    // upper case of the ASCII letters only
    for (QChar& c : nome) {
        // Only a to z change, so "ação" becomes "AçãO".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return nome;
}

QString NomeEstacao()
{
    QString computador = QSysInfo::machineHostName();
    const qsizetype dot = computador.indexOf(u'.');
    // The host name is cut at its first dot, so "pc01.local" gives "pc01"; a name starting with a
    // dot is kept whole.
    if (dot > 0)
        computador.truncate(dot);
    return EscolheNomeEstacao(qEnvironmentVariable("ClientName"), computador);
}

void MarcaUsoLayout(const QString& database, double idLayoutExp)
{
    MarcaUsoLayout(Database::byName(database), idLayoutExp);
}

void MarcaUsoLayout(Database& db, double idLayoutExp)
{
    Query q(db);
    q.setSQL(QStringLiteral("SELECT pkg_layout_exp.setar_data_utilizacao(:id_layout_exp)"));
    q.ParamByName(QStringLiteral("ID_LAYOUT_EXP")).setFloat(idLayoutExp);
    q.Open();
}

QString NomeEmpresa(double codigo, Database& db)
{
    // Zero or a negative code stands for all companies and gets no query.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    Query q(db);
    q.setSQL(QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.ParamByName(QStringLiteral("empresa")).setFloat(codigo);
    q.Open();
    // The company name is returned in upper case; an unknown code returns whatever AsString gives
    // for a missing row.
    return q.FieldByName(QStringLiteral("NOME")).AsString().toUpper();
}

QByteArray LogotipoEmpresaDados(Database& db)
{
    // Every error, like a missing row or a NULL logo, gives empty bytes instead of an exception.
    try {
        Query q(db);
        q.addSQL(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"));
        q.addSQL(QStringLiteral(" WHERE CODIGO_EMPRESA = pkg_korva.get_empresa()"));
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("LOGOTIPO")).IsNull())
            return {};
        return q.FieldByName(QStringLiteral("LOGOTIPO")).AsBytes();
    } catch (...) {
        return {};
    }
}

QString LeParametrosSessao(Database& db)
{
    QStringList linhas;
    {
        Query q(db);
        q.setSQL(QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            // The "*BDE*" prefix is removed and each row becomes a name=value line, so a row named
            // "*BDE*HOST" with value "x" becomes "HOST=x"; rows come in n_value order.
            linhas << SubstituiTexto(q.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("*BDE*"), {})
                          + u'=' + q.FieldByName(QStringLiteral("C_VALUE")).AsString();
        }
    }
    // The rows read are then deleted, so a second call returns an empty string.
    Query d(db);
    d.setSQL(QStringLiteral("delete from korva.korva_session where name like '*BDE*%'"));
    d.ExecSQL();
    return linhas.join(u'\n');
}

QString HexParaTexto(const QString& hex)
{
    auto digito = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Characters are read two at a time; an odd last character is ignored.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = digito(hex[i]);
        const int lo = digito(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break; // the conversion stops at the first pair that is not hexadecimal
        bytes.append(char(hi * 16 + lo));
    }
    // Each two bytes form one UTF-16 character, low byte first, so "41004200" gives the bytes 41
    // 00 42 00 and the text "AB"; an odd last byte is dropped.
    const qsizetype n = bytes.size() / 2;
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = char16_t(uchar(bytes[2 * i])) | char16_t(uchar(bytes[2 * i + 1]) << 8);
        out.append(QChar(u));
    }
    return out;
}

QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca)
{
    // An empty search text returns the text unchanged, which also keeps the loop below from
    // matching at the same place forever.
    if (procura.isEmpty())
        return texto;
    QString out;
    qsizetype from = 0;
    for (;;) {
        // Matches are found left to right without overlapping, so replacing "aa" with "b" in "aaa"
        // gives "ba".
        const qsizetype at = texto.indexOf(procura, from, Qt::CaseSensitive);
        if (at < 0) {
            out += QStringView(texto).mid(from);
            return out;
        }
        out += QStringView(texto).mid(from, at - from);
        out += troca;
        from = at + procura.size();
    }
}

void SubstituiTextoSQL(Query& query, const QString& procura, const QString& troca)
{
    // The SQL is changed line by line in place, so a search text split across two lines is not
    // replaced.
    for (QString& linha : query.SQL())
        linha = SubstituiTexto(linha, procura, troca);
}

bool DataSetAlterado(Query* query)
{
    // A null, closed or empty query counts as unchanged, except an empty one in insert mode, whose
    // new row may hold values.
    if (!query || !query->Active() || (query->IsEmpty() && query->state() != Query::State::Insert))
        return false;
    const auto state = query->state();
    for (int i = 0; i < query->FieldCount(); ++i) {
        db::Field& f = query->Fields(i);
        // Blob fields count only through their Modified flag. In edit mode, other fields compare
        // old and new values as text. In insert mode, any non-null value counts. In any other
        // state, only a modified blob counts.
        if (f.isBlob()) {
            if (f.Modified())
                return true;
        } else if (state == Query::State::Edit) {
            if (f.OldValue().toString() != f.NewValue().toString())
                return true;
        } else if (state == Query::State::Insert) {
            if (!f.NewValue().isNull())
                return true;
        }
    }
    return false;
}

} // namespace session
