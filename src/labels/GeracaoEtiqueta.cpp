/*
 * Generates box labels on a connection separate from the module's. CapturaContexto copies the main
 * connection's role, company, connection settings, station and formats. ConexoesEtiqueta hands out
 * a pooled or newly opened connection whose session is set from that context, and TravaEtiquetas
 * orders concurrent runs by numbered turns. GeracaoEtiqueta::Executa loops over the requested
 * copies, creating box numbers, marking second copies, and printing the primary and then the
 * secondary layout through ImprimeEtiqueta. ImprimeEtiqueta picks the new-kind path
 * (TParametrosEtiquetaList::ImprimeLayout) or the old-kind path (a print file or a direct write).
 * Failures reach the operator through mensagem and are recorded by DesfazEtiqueta.
 */
#include "GeracaoEtiqueta.h"

#include "ErroEtiqueta.h"
#include "Impressao.h"

#include "app/Clock.h"
#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "session/SessionRoutines.h"

#include <libpq-fe.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace labels {

namespace {

// PAPEL differs from LOGIN after a SET ROLE; CapturaContexto keeps the role only in that case.
const db::Sql Q_Contexto{"labels.GeracaoEtiqueta.Q_Contexto", {
    "SELECT current_user AS papel, session_user AS login, pkg_korva.get_empresa() AS empresa"}};

// The worker's session as the module's: formats, role, company.
const db::Sql Q_Sessao{"labels.GeracaoEtiqueta.Q_Sessao", {
    "SELECT korva.set_nls_parameters(), set_config('role', :papel::text, false),",
    "       pkg_korva.set_empresa(:empresa)"}};

const db::Sql Q_CodigoFabrica{"labels.GeracaoEtiqueta.Q_CodigoFabrica", {
    "select /*PRG #8214*/ codigo_fabrica",
    "  from korva_pcp.linha_producao",
    " where id_linha_producao = :id_linha_producao"}};

// The company's box-number pattern and the factory code (pkg_lote_entrada.numero_caixa), for the
// company of the line.
const db::Sql Q_NumeroCaixa{"labels.GeracaoEtiqueta.Q_NumeroCaixa", {
    "select /*PRG #8214*/ pkg_lote_entrada.numero_caixa(",
    "         (select l.codigo_empresa from korva_pcp.linha_producao l",
    "           where l.id_linha_producao = :id_linha_producao),",
    "         :codigo_fabrica::numeric) AS numero_caixa"}};

// Matches by box number alone, so every lot entry with this number is marked.
const db::Sql Q_MarcaSegundaVia{"labels.GeracaoEtiqueta.Q_MarcaSegundaVia", {
    " update /*PRG #8214*/ korva_pcp.lote_entrada ",
    "    set segunda_via = 1 ",
    "  where numero_caixa = :numero_caixa "}};

const db::Sql Q_DesmarcaSegundaVia{"labels.GeracaoEtiqueta.Q_DesmarcaSegundaVia", {
    " update /*PRG #8214*/ korva_pcp.lote_entrada ",
    "    set segunda_via = 0 ",
    "  where numero_caixa = :numero_caixa "}};

// Executa runs this in the same transaction as the mark, and commits both before printing starts.
const db::Sql Q_InsereSegundaVia{"labels.GeracaoEtiqueta.Q_InsereSegundaVia", {
    "insert into /*PRG #8214*/ korva_pcp.segunda_via",
    "  (id_lote_entrada, id_motivo_segunda_via, estacao)",
    "values (:ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO)"}};

// COALESCE makes a NULL flag count as an old-kind layout. This query finds both kinds and also
// returns ATIVO and DESCRICAO for the old path.
const db::Sql Q_Layout{"labels.GeracaoEtiqueta.Q_Layout", {
    "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA,",
    "       L.SQL, L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) AS NOVO_LAYOUT",
    "  FROM KORVA_VEN.LAYOUT_EXP L",
    " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT"}};

// The old-kind layout's fields, in record order and then field order, passed to AbreComandoLayout.
const db::Sql Q_Campos{"labels.GeracaoEtiqueta.Q_Campos", {
    "SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO,",
    "       l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO",
    "  FROM KORVA_VEN.LAYOUT_EXP_CAMPO l",
    "  JOIN korva_ven.layout_exp_registro r ON l.id_layout_exp_registro = r.id_layout_exp_registro",
    " WHERE r.id_layout_exp = :id_layout_exp",
    " ORDER BY r.ordem, l.ordem"}};

// The slaughter record of the carcass tag: a second copy marks it copied (by the session's user)
// when it was printed before, and printed otherwise; any other label marks it printed.
const db::Sql Q_RegistroAbateSegundaVia{"labels.GeracaoEtiqueta.Q_RegistroAbateSegundaVia", {
    "WITH copia AS (",
    "  UPDATE /*PRG #8214*/ korva_pec.registro_abate",
    "     SET segunda_via = 1, usuario_segunda_via = trim(session_user)",
    "   WHERE substr(cracha, 1, 4) = substr(:CRACHA::text, 1, 4)",
    "     AND data_abate = :DATA_ABATE",
    "     AND codigo_empresa = :CODIGO_EMPRESA",
    "     AND COALESCE(imprimiu, 0) = 1",
    "  RETURNING 1)",
    "UPDATE /*PRG #8214*/ korva_pec.registro_abate",
    "   SET imprimiu = 1",
    " WHERE substr(cracha, 1, 4) = substr(:CRACHA, 1, 4)",
    "   AND data_abate = :DATA_ABATE",
    "   AND codigo_empresa = :CODIGO_EMPRESA",
    "   AND NOT EXISTS (SELECT 1 FROM copia)"}};

// Badges are matched on their first four characters, so every record of that day and company whose
// badge starts the same way is stamped.
const db::Sql Q_RegistroAbateImpresso{"labels.GeracaoEtiqueta.Q_RegistroAbateImpresso", {
    "UPDATE /*PRG #8214*/ korva_pec.registro_abate",
    "   SET imprimiu = 1",
    " WHERE substr(cracha, 1, 4) = substr(:CRACHA::text, 1, 4)",
    "   AND data_abate = :DATA_ABATE",
    "   AND codigo_empresa = :CODIGO_EMPRESA"}};

// The error text for old-path failures that carry no message of their own: an inactive layout, or
// no print file.
const QString kAbortado = QStringLiteral("Operation aborted");

// A failure of an old-kind layout's steps that ends in the layout error message.
struct FalhaLayout {
    QString texto;
};

// An invalid date-time binds as NULL.
QVariant data(const QDateTime& dt) { return dt.isValid() ? QVariant(dt) : QVariant(); }
// Dates become midnight date-times so that DATE and DATETIME values bind alike; other types pass
// through unchanged.
QVariant dataVariante(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return data(v.toDateTime());
    return v;
}
QVariant texto(const QString& s) { return s; }

// Any other parameter type, String or Boolean alike, reaches the new path as ftString.
TFieldType tipoCampo(db::ParamType t)
{
    switch (t) {
    case db::ParamType::Integer:
        return ftInteger;
    case db::ParamType::Float:
        return ftFloat;
    case db::ParamType::DateTime:
        return ftDateTime;
    default:
        return ftString;
    }
}

// The parameter names a command declares, in order.
QStringList parametrosDeclarados(db::Database& banco, const QString& sql)
{
    // The command is only prepared so its parameters can be read; it is never opened.
    db::Query q(banco);
    q.setSQL(sql);
    QStringList nomes;
    for (int i = 0; i < q.ParamCount(); ++i)
        nomes << q.Params(i).name();
    return nomes;
}

// The turns of the label lock.
struct Vez {
    std::mutex mutex;
    std::condition_variable mudou;
    quint64 proxima = 1;   // the next turn handed out
    quint64 atual = 1;     // the turn whose run may print
    QSet<quint64> encerradas; // turns over before their time came
};
// There is one Vez per process, built on first use. Turns start at 1, so the first run to take a
// turn may print at once.
Vez& vez()
{
    static Vez v;
    return v;
}

} // namespace

// ---- context and connection ----

ContextoEtiqueta CapturaContexto(db::Database& principal)
{
    ContextoEtiqueta c;
    db::Query q(principal);
    q.setSQL(Q_Contexto);
    q.Open();
    const QString papel = q.FieldByName(QStringLiteral("PAPEL")).AsString();
    // When the role equals the login, papel stays empty, and defineSessao then sets the role to
    // 'none'.
    if (papel != q.FieldByName(QStringLiteral("LOGIN")).AsString())
        c.papel = papel;
    c.empresa = q.FieldByName(QStringLiteral("EMPRESA")).AsVariant();
    q.Close();

    // With a libpq handle, the live connection's settings are rebuilt as a conninfo string. Each
    // value is single-quoted, with backslashes and quotes escaped, so values containing spaces
    // survive.
    if (PGconn* conn = principal.handle()) {
        // the settings the module's connection was made with (password included, in memory only)
        QStringList partes;
        PQconninfoOption* opcoes = PQconninfo(conn);
        for (PQconninfoOption* o = opcoes; o && o->keyword; ++o) {
            if (!o->val || !*o->val)
                continue;
            QString v = QString::fromUtf8(o->val);
            v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            partes << QStringLiteral("%1='%2'").arg(QString::fromUtf8(o->keyword), v);
        }
        PQconninfoFree(opcoes);
        c.conexao = partes.join(u' ');
    } else {
        // Without a handle, the string the database was configured with is used as is.
        c.conexao = principal.connectionString();
    }
    // The station and formats are captured here, on the calling thread, so the worker never reads
    // process-wide settings.
    c.estacao = session::NomeEstacao();
    c.formato = FormatoValores::DoProcesso();
    return c;
}

namespace {

void defineSessao(db::Database& banco, const ContextoEtiqueta& contexto)
{
    db::Query q(banco);
    q.setSQL(Q_Sessao);
    // Setting the role to 'none' clears a role left on a reused connection, so a context without a
    // role does not inherit the previous run's.
    q.ParamByName(QStringLiteral("papel")).setString(contexto.papel.isEmpty() ? QStringLiteral("none") : contexto.papel);
    q.ParamByName(QStringLiteral("empresa")).setValue(contexto.empresa);
    q.Open();
}

// Lets another thread use the database next (the data layer ties a database to its thread).
template <class Banco>
void liberaThread(Banco& banco)
{
    // releaseThread is called only when the database type has it; otherwise this compiles to
    // nothing.
    if constexpr (requires { banco.releaseThread(); })
        banco.releaseThread();
}

// Idle connections paired with the settings they were opened with, the most recently returned
// first.
struct Livres {
    std::mutex mutex;
    std::vector<std::pair<QString, std::unique_ptr<db::Database>>> conexoes; // settings, connection
};
Livres& livres()
{
    static Livres* l = new Livres; // kept to the end of the process
    return *l;
}

} // namespace

void AbreConexao(db::Database& propria, const ContextoEtiqueta& contexto)
{
    // libpq lets a later keyword override an earlier one, so this application_name replaces any
    // captured one.
    propria.setConnectionString(contexto.conexao + QStringLiteral(" application_name='korva etiquetas'"));
    propria.open();
    defineSessao(propria, contexto);
}

std::unique_ptr<db::Database> ConexoesEtiqueta::Pega(const ContextoEtiqueta& contexto)
{
    std::unique_ptr<db::Database> banco;
    {
        Livres& l = livres();
        std::lock_guard<std::mutex> trava(l.mutex);
        // Only a connection opened with identical settings is reused, and the first match is the
        // one returned most recently.
        for (auto it = l.conexoes.begin(); it != l.conexoes.end(); ++it) {
            if (it->first == contexto.conexao) {
                banco = std::move(it->second);
                l.conexoes.erase(it);
                break;
            }
        }
    }
    if (banco) {
        try {
            // The session is set again on reuse, because the role and company may differ from the
            // last run that used these settings.
            defineSessao(*banco, contexto);
            return banco;
        } catch (const db::DbError& e) {
            // A reused connection that cannot take the session is dropped, and a new one is opened
            // below.
            qInfo().noquote() << "Conexão das etiquetas aberta de novo:" << e.primary();
            banco.reset();
        }
    }
    // A UUID gives each connection a unique name.
    banco = std::make_unique<db::Database>(QStringLiteral("Etiqueta_") + QUuid::createUuid().toString(QUuid::Id128));
    AbreConexao(*banco, contexto);
    return banco;
}

void ConexoesEtiqueta::Devolve(std::unique_ptr<db::Database> banco, const ContextoEtiqueta& contexto)
{
    // A missing, closed or mid-transaction connection is not pooled; the unique_ptr closes it on
    // return.
    if (!banco || !banco->connected() || banco->InTransaction())
        return;
    liberaThread(*banco);
    // velha is declared before the lock guard, so an evicted connection is closed only after the
    // mutex has been released.
    std::unique_ptr<db::Database> velha;
    Livres& l = livres();
    std::lock_guard<std::mutex> trava(l.mutex);
    l.conexoes.emplace(l.conexoes.begin(), contexto.conexao, std::move(banco));
    // At most two idle connections are kept; the one at the back has waited longest.
    if (l.conexoes.size() > 2) {
        velha = std::move(l.conexoes.back().second); // the one unused longest is closed
        l.conexoes.pop_back();
    }
}

// ---- label lock ----

quint64 TravaEtiquetas::PegaVez()
{
    Vez& v = vez();
    std::lock_guard<std::mutex> l(v.mutex);
    // Turns are handed out in call order, starting from 1.
    return v.proxima++;
}

void TravaEtiquetas::Espera(quint64 minha)
{
    Vez& v = vez();
    std::unique_lock<std::mutex> l(v.mutex);
    // Blocks until every earlier turn has been released. Every turn taken must be passed to
    // Libera, even by a run that never prints, or all later turns wait forever.
    v.mudou.wait(l, [&] { return v.atual == minha; });
}

void TravaEtiquetas::Libera(quint64 minha)
{
    Vez& v = vez();
    {
        std::lock_guard<std::mutex> l(v.mutex);
        v.encerradas.insert(minha);
        // Turns may end out of order: a finished turn waits in encerradas until the turns before
        // it end. For example, with atual at 1 and turns 2 and 3 already over, releasing 1 moves
        // atual to 4.
        while (v.encerradas.remove(v.atual))
            ++v.atual;
    }
    // Waiters are notified after the mutex is unlocked; each rechecks its own turn.
    v.mudou.notify_all();
}

// ---- print files ----

QString PastaArquivosEtiqueta() { return QDir::temp().filePath(QStringLiteral("KORVA")); }

QString CriaArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa)
{
    QDir().mkpath(pasta);
    QString caixa = numeroCaixa;
    // Anything but ASCII letters, ASCII digits, '-' and '_' becomes '_', so "12/34 A" gives
    // "etiqueta_12_34_A".
    for (QChar& ch : caixa)
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != u'-' && ch != u'_')
            ch = u'_';
    const QString base = QStringLiteral("etiqueta_") + caixa;
    auto cria = [&](const QString& nome) -> QString {
        const QString caminho = QDir(pasta).filePath(nome);
        QFile f(caminho);
        // NewOnly fails when the file already exists, so two runs never share a print file.
        return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? caminho : QString();
    };
    QString caminho = cria(base);
    // Up to eleven retries add the workstation's time to the name. Retries within the same second
    // produce the same name, and when every attempt collides the result is an empty path.
    for (int i = 0; caminho.isEmpty() && i < 11; ++i)
        caminho = cria(base + korva::app::WorkstationNow().toString(QStringLiteral("ddMMyy_HH_mm_ss")));
    return caminho;
}

// ---- the run ----

GeracaoEtiqueta::GeracaoEtiqueta(db::Database& banco, TEtiqueta& etiqueta, TelaGeracao& tela,
                                 const ContextoEtiqueta& contexto)
    : banco_(banco), etq_(etiqueta), tela_(tela), contexto_(contexto)
{
}

void GeracaoEtiqueta::Executa(const std::function<bool()>& parar)
{
    etq_.iteracaoEtiquetas = 0;
    // At least one label is always generated.
    if (etq_.qtdEtiquetas < 1)
        etq_.qtdEtiquetas = 1;
    const int total = etq_.qtdEtiquetas;
    tela_.IniciaProgresso(total);
    try {
        for (int i = 0; i < total; ++i) {
            // parar is checked before each copy, so a stop never interrupts a copy already under
            // way.
            if (parar && parar())
                break;
            ++etq_.iteracaoEtiquetas;
            // A box number of "ISENTO", in any case, is kept for every copy. Otherwise the first
            // copy keeps a given number and every later copy gets a new one.
            if (etq_.numeroCaixa.toUpper() != u"ISENTO" && (etq_.numeroCaixa.isEmpty() || etq_.iteracaoEtiquetas > 1))
                etq_.numeroCaixa = GeraNumeroCaixa();
            caixas_ << etq_.numeroCaixa;
            validouEtq_ = true;
            etq_.retornoValidacaoTesteira = true;
            // the optional steps (head label, stock entry, slaughter lots, shelf) are not part of
            // this module: their flags have no effect

            if (validouEtq_ && etq_.imprimeTesteira) {
                if (etq_.seta2ViaImpressa) {
                    // The box mark and the copy's row commit together, before any printing; if
                    // printing fails, only the mark is undone.
                    db::Transaction t(banco_);
                    segundaVia(1);
                    db::Query q(banco_);
                    q.setSQL(Q_InsereSegundaVia);
                    q.ParamByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(etq_.idLoteEntrada);
                    q.ParamByName(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA")).setValue(etq_.idMotivoSegundaVia);
                    q.ParamByName(QStringLiteral("ESTACAO")).setString(etq_.nomeTerminal);
                    q.ExecSQL();
                    t.commit();
                }
                bool impresso = false;
                try {
                    // The secondary layout prints only after the primary one has succeeded.
                    impresso = ImprimeEtiqueta(false);
                    if (impresso)
                        impresso = ImprimeEtiqueta(true);
                } catch (...) {
                    // a missing layout or an error that ends the run: the box must not stay
                    // marked with a copy that never printed
                    if (etq_.seta2ViaImpressa)
                        desmarcaSegundaVia();
                    throw;
                }
                if (!impresso && etq_.seta2ViaImpressa)
                    segundaVia(0); // the row of the copy stays
            }
            etq_.retornoValidacaoTesteira = validouEtq_;
            tela_.EtiquetaConcluida(etq_.iteracaoEtiquetas, total);
            // ConfirmaEtiqueta runs only when the label printed or no printing was asked for;
            // otherwise the validation result takes the print result.
            if (validouEtq_ && (etiquetaImpressa_ || !etq_.imprimeTesteira))
                tela_.ConfirmaEtiqueta();
            else
                etq_.retornoValidacaoTesteira = etiquetaImpressa_;
        }
    } catch (const LayoutAusente&) {
        // ImprimeEtiqueta has already shown the message for a missing layout, so only the result
        // is cleared here.
        etq_.retornoValidacaoTesteira = false;
    } catch (const ErroEtiqueta& e) {
        etq_.retornoValidacaoTesteira = false;
        // An error that escapes the printing steps ends the whole loop, leaving the remaining
        // copies unprinted.
        mensagem(e.mensagem(), 20, true);
    } catch (const db::DbError& e) {
        etq_.retornoValidacaoTesteira = false;
        mensagem(e.primary(), 20, true);
    }
}

void GeracaoEtiqueta::desmarcaSegundaVia()
{
    // Database errors are logged and swallowed, so the exception Executa rethrows is not replaced
    // by this one.
    try {
        segundaVia(0);
    } catch (const db::DbError& e) {
        qWarning().noquote() << "Segunda via da caixa" << etq_.numeroCaixa << "não desmarcada:" << e.primary();
    }
}

void GeracaoEtiqueta::segundaVia(int valor)
{
    db::Query q(banco_);
    q.setSQL(valor == 1 ? Q_MarcaSegundaVia : Q_DesmarcaSegundaVia);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(etq_.numeroCaixa);
    q.ExecSQL();
}

QString GeracaoEtiqueta::GeraNumeroCaixa()
{
    // A failed lookup or an empty result keeps the previous factory code.
    try {
        db::Query q(banco_);
        q.setSQL(Q_CodigoFabrica);
        q.ParamByName(QStringLiteral("id_linha_producao")).setFloat(etq_.idLinhaProducao);
        q.Open();
        if (!q.IsEmpty())
            etq_.codigoFabricaCodBar = q.Fields(0).AsString();
    } catch (const db::DbError&) {
        // the factory code stays as it was
    }
    try {
        db::Query q(banco_);
        q.setSQL(Q_NumeroCaixa);
        q.ParamByName(QStringLiteral("id_linha_producao")).setFloat(etq_.idLinhaProducao);
        q.ParamByName(QStringLiteral("codigo_fabrica")).setString(etq_.codigoFabricaCodBar.trimmed());
        q.Open();
        // The function's single row holds the new number in its first field.
        return q.Fields(0).AsString();
    } catch (const db::DbError& e) {
        qWarning().noquote() << "Número de caixa não gerado:" << e.primary();
        // On failure an empty number is returned, and this copy uses it as its box number.
        return {};
    }
}

void GeracaoEtiqueta::DesfazEtiqueta(const QString& motivo)
{
    // Only the optional steps leave anything to undo (a shelf position, a generated stock entry,
    // a reprocessed entry), and this module asks for none of them.
    motivos_ << motivo;
    qInfo().noquote() << "Etiqueta" << etq_.numeroCaixa << "desfeita:" << motivo;
}

QList<ParametroLayout> GeracaoEtiqueta::parametros(const QStringList& nomes, bool novoLayout)
{
    using T = db::ParamType;
    struct Definicao {
        const char* nome;
        T tipo;
        bool soNovo;
        std::function<QVariant()> valor;
    };
    // The line's company is used when a line id is set and the lookup finds one; otherwise the
    // label's own company.
    auto empresa = [this]() -> QVariant {
        if (etq_.idLinhaProducao != 0) {
            const QVariant e = session::BuscaCampo(QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                                   QStringLiteral("ID_LINHA_PRODUCAO"), etq_.idLinhaProducao, {}, banco_);
            if (!e.isNull())
                return e;
        }
        return etq_.codigoEmpresa;
    };
    const TEtiqueta& e = etq_;
    // A value lambda runs only for names the command declares, so lookups such as MAQUINA reach
    // the database only when needed. DATA_VALIDADE keeps its time for new layouts and is cut to
    // midnight for old ones.
    const QList<Definicao> tabela = {
        {"ID_LOTE_ENTRADA", T::Float, false, [&] { return e.idLoteEntrada; }},
        {"NUMERO_CAIXA", T::String, false, [&] { return texto(e.numeroCaixa); }},
        {"ID_IDIOMA", T::Float, false, [&] { return e.idIdioma; }},
        {"MAQUINA", T::String, false,
         [&] {
             return session::BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                                        QStringLiteral("UPPER(ESTACAO)"), contexto_.estacao.toUpper(), {}, banco_);
         }},
        {"DATA_IMPRESSA", T::DateTime, false, [&] { return data(e.dataImpressa); }},
        {"DATA_PRODUCAO", T::DateTime, false, [&] { return data(e.dataProducao); }},
        {"DATA", T::DateTime, true, [&] { return data(e.dataProducao); }},
        {"PESO", T::Float, false, [&] { return QVariant(e.pesoLiquido); }},
        {"NUMERO_LOTE", T::Float, false, [&] { return QVariant(e.numeroLote); }},
        {"DATA_VALIDADE", T::DateTime, false,
         [&, novoLayout] { return novoLayout || !e.dataValidade.isValid() ? data(e.dataValidade)
                                                                          : QVariant(e.dataValidade.date().startOfDay()); }},
        {"QUANTIDADE", T::Float, false, [&] { return QVariant(double(e.qtdPC)); }},
        {"CODIGO_PRODUTO", T::String, false, [&] { return texto(e.codigoProduto); }},
        {"TARA_CAIXA", T::Float, false, [&] { return QVariant(e.taraCaixa); }},
        {"TARA_EMBALAGEM", T::Float, false, [&] { return QVariant(e.taraEmbalagem); }},
        {"PESO_BRUTO", T::Float, false, [&] { return QVariant(e.pesoBruto); }},
        {"PESO_LIQUIDO", T::Float, false, [&] { return QVariant(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", T::Float, false, [&] { return QVariant(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", T::Float, false, empresa},
        {"EMPRESA", T::Float, false, empresa},
        {"CLIENTE", T::Float, false, [&] { return e.codigoCliente; }},
        {"CODIGO_FABRICA", T::String, false, [&] { return texto(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", T::String, false, [&] { return texto(e.codigoProdutoSimilar.toString()); }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", T::Float, false, [&] { return e.sequencialProdutoSimilar; }},
        {"ID_CARCACA_PESAGEM", T::Float, false, [&] { return e.idCarcacaPesagem; }},
        {"CRACHA", T::String, false, [&] { return texto(e.cracha); }},
        {"DATA_ABATE", T::DateTime, false, [&] { return dataVariante(e.dataAbate); }},
        {"EMPRESA_CONECTADA", T::Float, false, [&] { return contexto_.empresa; }},
        {"ID_PALLET", T::Float, false, [&] { return e.idPallet; }},
        {"ID_GANCHEIRA", T::Float, false, [&] { return e.idGancheira; }},
        {"BANDA", T::Integer, false, [&] { return QVariant(qint64(e.banda)); }},
        {"RASTREABILIDADE", T::String, true, [&] { return texto(e.rastreabilidade); }},
        {"ID_TABELA_PCP", T::Float, true, [&] { return e.idTabelaPcp; }},
        {"ID_ITEM_TABELA_PCP", T::Float, true, [&] { return e.idItemTabelaPcp; }},
    };
    // The table's names are upper-case, and declared names are upper-cased too, so a command's
    // :data_validade matches DATA_VALIDADE.
    QSet<QString> declarados;
    for (const QString& n : nomes)
        declarados.insert(n.toUpper());
    QList<ParametroLayout> lista;
    for (const Definicao& d : tabela) {
        const QString nome = QString::fromLatin1(d.nome);
        // soNovo entries (DATA, RASTREABILIDADE and the two PCP table ids) are offered only to
        // new-kind layouts. The result follows the table's order, not the command's.
        if ((d.soNovo && !novoLayout) || !declarados.contains(nome))
            continue;
        lista << ParametroLayout{nome, d.tipo, d.valor()};
    }
    return lista;
}

bool GeracaoEtiqueta::ImprimeEtiqueta(bool secundaria)
{
    double id = etq_.idLayoutImpressao;
    if (secundaria) {
        // A secondary id whose whole part is 0 means there is no secondary layout, and it counts
        // as printed.
        if (std::trunc(etq_.idLayoutImpressaoSecundaria) == 0) {
            etiquetaImpressa_ = true;
            return true;
        }
        id = etq_.idLayoutImpressaoSecundaria;
    }
    const QString idTexto = TextoNumero(id);

    db::Query layout(banco_);
    layout.setSQL(Q_Layout);
    layout.ParamByName(QStringLiteral("ID_LAYOUT")).setFloat(id);
    layout.Open();
    if (layout.IsEmpty()) {
        // The message is shown here and LayoutAusente carries nothing, so Executa only clears the
        // result.
        mensagem(QStringLiteral("Verifique a existência do Layout Informado(") + idTexto + QStringLiteral(")!"), 20, true);
        etiquetaImpressa_ = false;
        throw LayoutAusente{};
    }
    const bool novo = layout.FieldByName(QStringLiteral("NOVO_LAYOUT")).AsInteger() == 1;
    const QString sql = layout.FieldByName(QStringLiteral("SQL")).AsString();
    const QString descricao = layout.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    const bool ativo = layout.FieldByName(QStringLiteral("ATIVO")).AsInteger() != 0;
    layout.Close();

    const bool impresso = novo ? imprimeNovo(id, sql) : imprimeAntigo(id, descricao, ativo, sql);
    etiquetaImpressa_ = impresso;
    return impresso;
}

bool GeracaoEtiqueta::imprimeNovo(double id, const QString& sql)
{
    bool impresso = false;
    try {
        // the parameters of the command that runs (the layout's, or the substitute's)
        QStringList nomes = parametrosDeclarados(banco_, sql);
        if (!etq_.sqlFixaImpressao.trimmed().isEmpty())
            nomes << parametrosDeclarados(banco_, etq_.sqlFixaImpressao);
        TParametrosEtiquetaList lista;
        for (const ParametroLayout& p : parametros(nomes, true))
            lista.Add(p.nome, p.valor, tipoCampo(p.tipo));
        OpcoesLayout opcoes;
        opcoes.estacao = contexto_.estacao;
        opcoes.formato = contexto_.formato;
        // The empty resolution makes ImprimeLayout look up the station's own.
        impresso = lista.ImprimeLayout(banco_, etq_.portaImpressora, etq_.sqlFixaImpressao, {}, id, opcoes);
    } catch (const ErroEtiqueta& e) {
        // A composing, query or port error is shown, and the label counts as not printed.
        mensagem(e.mensagem(), 20, true);
    } catch (const db::DbError& e) {
        mensagem(e.primary(), 20, true);
    }
    // The use is stamped even when printing failed, on top of the per-row stamps from
    // ImprimeLayout. A database error here is not caught and ends the run in Executa.
    if (id != 0)
        session::MarcaUsoLayout(banco_, id);
    marcaRegistroAbate();
    return impresso;
}

bool GeracaoEtiqueta::imprimeAntigo(double id, const QString& descricao, bool ativo, const QString& sqlLayout)
{
    const QString idTexto = TextoNumero(id);
    QString arquivo;
    // the print file goes, whatever happens
    struct Remove {
        QString& arquivo;
        // The guard holds a reference, so a file created later in the try is removed too, on
        // return, after it has been printed.
        ~Remove()
        {
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
        }
    } remove{arquivo};

    bool completo = false;  // the label's lines are in the print file
    bool impressoDireto = false;
    impressaoDll_ = false;
    try {
        if (!ativo) {
            mensagem(QStringLiteral("O Layout Informado(") + idTexto + QStringLiteral(") encontra-se inativo! Por favor, verifique!"),
                     20, true);
            // The operator sees the inactive message first, and then falhaLayout shows the layout
            // error.
            throw FalhaLayout{kAbortado};
        }

        const QString sqlDados = etq_.sqlFixaImpressao.trimmed().isEmpty() ? sqlLayout : etq_.sqlFixaImpressao;
        const QList<ParametroLayout> params = parametros(parametrosDeclarados(banco_, sqlDados), false);
        const std::unique_ptr<db::Query> comando =
            AbreComandoLayout(banco_, Q_Campos, id, sqlDados, params, true, &impressaoDll_);
        db::Query& etiqueta = *comando;
        // A layout query with no rows is recorded with each parameter's name and value, so the
        // operator can see what was searched for.
        if (etiqueta.IsEmpty()) {
            QString texto = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + idTexto
                            + QStringLiteral(") ! Parametros: ");
            for (int i = 0; i < etiqueta.ParamCount(); ++i) {
                const db::Param& p = etiqueta.Params(i);
                texto += p.name() + QStringLiteral(" = ") + TextoDoValor(p.value(), contexto_.formato) + u'\n';
            }
            texto += QStringLiteral("Total parametros: ") + QString::number(etiqueta.ParamCount());
            mensagem(texto, 20, true);
            DesfazEtiqueta(QStringLiteral("02-") + texto);
        } else {
            QStringList colunas;
            QList<QStringList> linhas;
            LeLinhas(etiqueta, contexto_.formato, colunas, linhas);
            if (impressaoDll_) {
                // direct mode: every value of every row, without separators, straight to the port
                QString texto;
                for (const QStringList& valores : linhas)
                    for (int i = 0; i < valores.size(); ++i)
                        texto += colunas[i].contains(QStringLiteral("UNICODE"), Qt::CaseInsensitive)
                                     ? session::HexParaTexto(valores[i])
                                     : valores[i];
                try {
                    // A port error is caught here, so falhaLayout is not called; impressoDireto
                    // stays false.
                    EnviaImpressora(texto, etq_.portaImpressora);
                    impressoDireto = true;
                } catch (const ErroEtiqueta& e) {
                    // not printed and nothing to undo; the operator is told, as for any label
                    // that does not reach the printer
                    mensagem(e.mensagem(), 20, true);
                }
            } else {
                // the print file is made only now, so that a label sent directly never needs one
                arquivo = CriaArquivoEtiqueta(PastaArquivosEtiqueta(), etq_.numeroCaixa);
                // An empty path means no print file could be created.
                if (arquivo.isEmpty())
                    throw FalhaLayout{kAbortado};
                QFile f(arquivo);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw FalhaLayout{f.errorString()};
                for (const QString& linha : LinhasDoLayout(colunas, linhas))
                    f.write(ParaCp1252(linha.trimmed()) + QByteArrayLiteral("\r\n"));
                f.close();
                // Write errors can show up only when the file is closed, so the error is checked
                // after close.
                if (f.error() != QFileDevice::NoError)
                    throw FalhaLayout{f.errorString()};
                completo = true;
            }
        }
    } catch (const FalhaLayout& e) {
        // Every failure ends in falhaLayout, and the stamping steps below still run.
        falhaLayout(id, descricao, e.texto);
    } catch (const db::DbError& e) {
        falhaLayout(id, descricao, e.primary());
    } catch (const ErroEtiqueta& e) {
        falhaLayout(id, descricao, e.mensagem());
    }

    if (id != 0)
        session::MarcaUsoLayout(banco_, id);
    marcaRegistroAbate();

    if (impressaoDll_) {
        impressaoDll_ = false;
        // Direct mode returns here without DesfazEtiqueta; its failures were reported above.
        return impressoDireto;
    }
    bool impresso = false;
    // Success means a 0 from the spool and false from the port.
    if (completo) {
        if (etq_.usaSpoolImpressora)
            impresso = ImprimeArquivoSpool(arquivo, {}, tela_) == 0;
        else
            impresso = !ImprimeArquivoPorta(arquivo, etq_.portaImpressora, tela_);
    }
    // Every failed outcome is recorded, including ones falhaLayout has already recorded, so
    // motivos_ can hold two entries for one label.
    if (!impresso)
        DesfazEtiqueta(QStringLiteral("04-Falha na impressão"));
    return impresso;
}

void GeracaoEtiqueta::falhaLayout(double id, const QString& descricao, const QString& erro)
{
    const QString texto = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\n") + TextoNumero(id)
                          + QStringLiteral(" - ") + descricao + QStringLiteral("!\n\n") + erro;
    mensagem(texto, 9, true);
    // The same text goes to the screen and, prefixed "03-", to the undo record.
    DesfazEtiqueta(QStringLiteral("03-") + texto);
}

void GeracaoEtiqueta::marcaRegistroAbate()
{
    // Nothing happens unless the traceability flag is set and there is a badge.
    if (!etq_.setaImpressaoClassificacaoFinalRastreabilidade || etq_.cracha.trimmed().isEmpty())
        return;
    db::Query q(banco_);
    // For a second copy, records already printed are marked copied and the rest are marked
    // printed; otherwise they are simply marked printed.
    q.setSQL(etq_.seta2ViaImpressa ? Q_RegistroAbateSegundaVia : Q_RegistroAbateImpresso);
    q.ParamByName(QStringLiteral("CRACHA")).setString(etq_.cracha);
    const QVariant abate = dataVariante(etq_.dataAbate);
    // A NULL date makes the comparison data_abate = NULL false in SQL, so no record is updated.
    if (abate.isNull())
        q.ParamByName(QStringLiteral("DATA_ABATE")).setNull(db::ParamType::DateTime);
    else
        q.ParamByName(QStringLiteral("DATA_ABATE")).setDateTime(abate.toDateTime());
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setValue(etq_.codigoEmpresa);
    q.ExecSQL();
}

} // namespace labels
