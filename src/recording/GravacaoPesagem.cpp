#include "GravacaoPesagem.h"

#include "AvisosPesagem.h"
#include "Consultas.h"
#include "PlanoGravacao.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace recording {

namespace {

// The orders' rows stand for their weighing numbering: whoever writes weighings of an order holds
// them until the end of the transaction. (NO KEY UPDATE: the weighings' foreign key checks of the
// same order are not held up.)
const db::Sql Q_TravaNumeracao{"recording.TravaNumeracao", {
    "SELECT O.ID_ORDEM_PRODUCAO",
    "  FROM KORVA_PCP.ORDEM_PRODUCAO O",
    " WHERE O.ID_ORDEM_PRODUCAO = ANY (string_to_array(:IDS::text, ',')::numeric[])",
    " ORDER BY O.ID_ORDEM_PRODUCAO",
    "   FOR NO KEY UPDATE"}};

// The identifiers of the pieces after the first.
const db::Sql Q_SorteiaPesagens{"recording.SorteiaPesagens", {
    "SELECT nextval('korva_pec.sq_pesagem_desossa') ID_PESAGEM_DESOSSA",
    "  FROM generate_series(1, :QUANTAS::integer)"}};

// For each automatic quartering: the next box number, the quartering and its new box.
const db::Sql Q_SorteiaQuarteios{"recording.SorteiaQuarteios", {
    "SELECT nextval('korva_pcp.sq_numero_caixa') SEQUENCIA_CAIXA,",
    "       nextval('korva_pcp.sq_quarteio') ID_QUARTEIO,",
    "       nextval('korva_pcp.sq_lote_entrada') ID_LOTE_ENTRADA",
    "  FROM generate_series(1, :QUANTOS::integer)"}};

// A carcass piece already shipped in a box of the company.
const db::Sql Q_Expedida{"recording.Expedida", {
    "select 1                                                  ",
    "  from korva_pcp.quarteio q,                              ",
    "       korva_pcp.lote_entrada le,                         ",
    "       korva_mat.almoxarifado a                           ",
    " where q.id_lote_entrada = le.id_lote_entrada             ",
    "   and le.codigo_almoxarifado = a.codigo_almoxarifado     ",
    "   and q.id_registro_abate = :id_registro_abate           ",
    "   and q.banda = :banda                                   ",
    "   and q.tipo_peca = :tipo_peca                           ",
    "   and a.codigo_empresa = :codigo_empresa                 ",
    "   and le.expedido = 1                                    ",
    "   and le.cancelado = 0                                   ",
    "   and q.data_estorno IS NULL                             ",
    "   and q.usuario_estorno IS NULL                          ",
    "   and le.id_lote_entrada = CASE WHEN :id_lote_entrada::numeric = 0 THEN le.id_lote_entrada",
    "                                 ELSE :id_lote_entrada END "}};

const db::Sql Q_PesagemCapote{"recording.Q_PesagemCapote", {
    "SELECT pkg_pesagem_desossa.inserir_registro_capote(:p_id_pesagem_desossa)"}};

// The box refusals of the server (a box consumed by another station, or shipped).
const QString kCaixaRecusada = QStringLiteral("KV001");

const QString kProblemas = QStringLiteral("Problemas ao confirmar processo. Processo cancelado!");

bool expedida(const EntradaGravacao& e, db::Database& db)
{
    const bool leitor = e.formaEntrada == 2 || e.formaEntrada == 3;
    db::Query q(db);
    q.setSQL(Q_Expedida);
    q.ParamByName(QStringLiteral("banda")).setFloat(e.banda);
    q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(e.id_registro_abate);
    q.ParamByName(QStringLiteral("tipo_peca")).setInteger(e.tipo_peca);
    q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(leitor && e.caixa ? e.caixa->id_lote_entrada : 0);
    q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(e.codigo_empresa);
    q.Open();
    return !q.IsEmpty();
}

PecaGravada gravada(const PecaPlanejada& p)
{
    PecaGravada g;
    g.id_pesagem_desossa = p.id_pesagem_desossa.value_or(0);
    g.numero = p.numero.value_or(0);
    g.peso = p.peso.value_or(0);
    g.id_ordem_producao = p.id_ordem_producao.value_or(0);
    g.sequencial_produto = p.sequencial_produto.value_or(0);
    if (p.id_lote_entrada)
        g.id_lote_entrada = *p.id_lote_entrada;
    g.id_quarteio = p.insere_quarteio.value_or(0) == 1 ? p.id_quarteio.value_or(0) : 0;
    if (g.id_quarteio != 0)
        g.numero_caixa_quarteio = p.numero_caixa;
    g.forma_entrada = p.forma_entrada.isEmpty() ? QStringLiteral("B") : p.forma_entrada;
    g.etiqueta_rastreabilidade = p.etiqueta_rastreabilidade;
    g.id_especie_gado = p.id_especie_gado;
    g.id_tipificacao_gado = p.id_tipificacao_gado;
    g.id_qualidade_carcaca = p.id_qualidade_carcaca;
    g.id_parametro_lote = p.id_parametro_lote;
    g.id_local_producao = p.id_local_producao;
    g.id_registro_abate = p.id_registro_abate;
    g.banda = p.banda;
    g.data_movimento = p.data_movimento.value_or(QDateTime());
    g.usuario = p.usuario;
    g.nome_terminal = p.nome_terminal;
    g.id_recipiente_industrial = p.id_recipiente_industrial;
    g.peso_recipiente = p.peso_recipiente;
    g.qtde_vara = p.qtde_vara;
    g.tara_total_vara = p.tara_total_vara;
    g.tara_balancim = p.tara_balancim;
    return g;
}

} // namespace

Sorteios SorteiaValores(const EntradaGravacao& e, const PlanoGravacao& plano, db::Database& db)
{
    Sorteios s;
    if (plano.pecas.size() > 1) {
        db::Query q(db);
        q.setSQL(Q_SorteiaPesagens);
        q.ParamByName(QStringLiteral("QUANTAS")).setInteger(qint64(plano.pecas.size()) - 1);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            s.idsPesagem.push_back(q.Fields(0).AsFloat());
        std::sort(s.idsPesagem.begin(), s.idsPesagem.end());
    }
    if (plano.quarteios > 0) {
        db::Query q(db);
        q.setSQL(Q_SorteiaQuarteios);
        q.ParamByName(QStringLiteral("QUANTOS")).setInteger(plano.quarteios);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            s.quarteios.push_back({q.FieldByName(QStringLiteral("ID_QUARTEIO")).AsFloat(),
                                   q.FieldByName(QStringLiteral("ID_LOTE_ENTRADA")).AsFloat(),
                                   q.FieldByName(QStringLiteral("SEQUENCIA_CAIXA")).AsFloat()});
    }
    (void)e;
    return s;
}

std::variant<std::vector<PecaGravada>, Recusa> EscrevePlano(PlanoGravacao& plano, const EntradaGravacao& e,
                                                            db::Database& db, double& proximoNumero)
{
    // The numbering of the order (and of the orders of the rack's labels) is ours from here to the
    // end of the transaction: MAX(NUMERO) + 1 read now, and one more after each piece of the order.
    TravaNumeracao(plano.ordensATravar, db);
    double numero = AtualizaNumeroCarcaca(plano.ordemNumerada, db);
    std::vector<PecaGravada> gravadas;
    for (size_t i = 0; i < plano.pecas.size(); ++i) {
        PecaPlanejada& p = plano.pecas[i];
        if (i > 0 && plano.verificaExpedidaPorPeca && expedida(e, db))
            return RecusaEtiquetaExpedida();
        p.numero = numero;
        {
            db::Query q(db);
            q.setSQL(Q_PrincipalGrava);
            BindBlocoGravacao(p, q);
            q.Open();
        }
        {
            db::Query q(db);
            q.setSQL(Q_PesagemCapote);
            q.ParamByName(QStringLiteral("p_id_pesagem_desossa")).setFloat(p.id_pesagem_desossa.value_or(0));
            q.Open();
        }
        gravadas.push_back(gravada(p));
        if (p.id_ordem_producao == plano.ordemNumerada)
            numero += 1;
    }
    proximoNumero = numero;
    return gravadas;
}

double AtualizaNumeroCarcaca(double idOrdemProducao, db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_NumeroPesagem);
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
    q.Open();
    if (q.IsEmpty())
        return 1;
    return q.FieldByName(QStringLiteral("NUMERO")).AsFloat() + 1;
}

void TravaNumeracao(const std::vector<double>& idsOrdemProducao, db::Database& db)
{
    QStringList ids;
    for (double id : idsOrdemProducao)
        ids << db::numberText(id);
    ids.removeDuplicates();
    db::Query q(db);
    q.setSQL(Q_TravaNumeracao);
    q.ParamByName(QStringLiteral("IDS")).setString(ids.join(u','));
    q.Open();
}

QString TextoErroConfirmacao(const QString& erro) { return erro + QStringLiteral("\r") + kProblemas; }

ResultadoGravacao GravaPesagem(const EntradaGravacao& e, db::Database& db, AvisosPesagem* avisos)
{
    ResultadoGravacao r;
    r.id_lote_entrada = e.id_lote_entrada;
    r.id_pesagem_desossa = e.id_pesagem_desossa;

    // What the numbers alone refuse: nothing reaches the server, no lock is taken. The order's
    // next number is unchanged (0: the caller keeps its own).
    if (std::optional<Recusa> x = VerificaAntesDeGravar(e)) {
        r.situacao = ResultadoGravacao::Situacao::Parada;
        r.parada = *x;
        return r;
    }

    std::optional<Recusa> parada;
    QString erro;
    bool falhou = false;
    bool recusaCaixa = false;
    {
        // The unit of work: inside an owner's transaction a savepoint that bounds everything of
        // this confirmation, its reads included (a failure undoes this confirmation only, and the
        // owner commits); otherwise the transaction, opened after the facts are read so that it
        // lasts only for the writing. Leaving the scope without commit undoes it.
        std::optional<db::UnitOfWork> trabalho;
        try {
            if (db.InTransaction())
                trabalho.emplace(db);
            // The facts.
            FatosGravacao fatos = LeFatosGravacao(e, db);
            // The pieces planned (a family refusal names the order's next number in its log).
            auto planejado = PlanejaGravacao(e, fatos);
            if (const Recusa* x = std::get_if<Recusa>(&planejado); x && x->forma == FormaMensagem::MensagensPesagem) {
                fatos.proximoNumero = AtualizaNumeroCarcaca(e.id_ordem_producao, db);
                planejado = PlanejaGravacao(e, fatos);
            }
            if (std::holds_alternative<PlanoGravacao>(planejado)) {
                const PlanoGravacao& rascunho = std::get<PlanoGravacao>(planejado);
                if (rascunho.quarteios > 0 || rascunho.pecas.size() > 1)
                    planejado = PlanejaGravacao(e, fatos, SorteiaValores(e, rascunho, db));
            }
            if (const Recusa* x = std::get_if<Recusa>(&planejado)) {
                parada = *x;
            } else {
                // Written.
                PlanoGravacao& plano = std::get<PlanoGravacao>(planejado);
                if (!trabalho)
                    trabalho.emplace(db);
                r.abriuTransacao = trabalho->ownsTransaction();
                double proximo = 0;
                auto escrito = EscrevePlano(plano, e, db, proximo);
                if (const Recusa* x = std::get_if<Recusa>(&escrito)) {
                    parada = *x;
                } else {
                    r.pecas = std::move(std::get<std::vector<PecaGravada>>(escrito));
                    r.numero_carcaca = proximo;
                    r.id_lote_entrada = plano.id_lote_entrada;
                    if (!r.pecas.empty())
                        r.id_pesagem_desossa = r.pecas.back().id_pesagem_desossa;
                    // announced after the commit that keeps the rows (the owner's, when there is one)
                    if (avisos) {
                        PesagensGravadas aviso;
                        aviso.id_ordem_producao = e.id_ordem_producao;
                        aviso.pecas = r.pecas;
                        aviso.proximoNumero = proximo;
                        avisos->publica(db, aviso);
                    }
                    trabalho->commit();
                }
            }
        } catch (const db::DbError& x) {
            falhou = true;
            if (x.sqlState() == kCaixaRecusada) {
                recusaCaixa = true;
                erro = x.primary();
            } else {
                erro = x.primary().isEmpty() ? x.message() : x.primary();
            }
        } catch (const std::exception& x) {
            falhou = true;
            erro = QString::fromUtf8(x.what());
        }
        // leaving the scope undoes whatever was not committed
    }

    if (recusaCaixa) {
        Recusa x;
        x.mensagem = erro;
        x.tamanhoFonte = 20;
        x.forma = FormaMensagem::Painel;
        x.som = true;
        x.regraLeitor = true;
        x.marcaGancheira = true;
        x.limpaLeitura = true;
        parada = x;
        falhou = false;
    }
    if (!parada && !falhou) {
        r.situacao = ResultadoGravacao::Situacao::Gravado;
        return r;
    }

    r.pecas.clear();
    r.id_lote_entrada = e.id_lote_entrada;
    r.id_pesagem_desossa = e.id_pesagem_desossa;
    if (parada) {
        r.situacao = ResultadoGravacao::Situacao::Parada;
        r.parada = *parada;
        if (parada->abortaSilencioso)
            r.mensagemErro = TextoErroConfirmacao(kMensagemAbort);
    } else {
        r.situacao = ResultadoGravacao::Situacao::Erro;
        r.erro = erro;
        r.mensagemErro = TextoErroConfirmacao(erro);
    }
    // the number the screen shows again after the undone pieces
    try {
        r.numero_carcaca = AtualizaNumeroCarcaca(e.id_ordem_producao, db);
    } catch (...) {
        r.numero_carcaca = 0;
    }
    return r;
}

} // namespace recording
