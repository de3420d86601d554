/*
 * Records a weighed pallet as weighings of its boxes, inside one unit of work that commits only
 * after every box is recorded. ConfirmaPalletTendal splits the total over the boxes with
 * RateioPallet and passes each box with its share to GravacaoCaixas. ConfirmaPalletAgrupadoPorLote
 * finds a box of exactly the weighed weight, or has the server merge covering boxes into one, and
 * records that box through the same class. GravacaoCaixas carries the product and description from
 * box to box and collects the recorded pieces that gravado() returns. Refusals come back as
 * values, and Protegido turns exceptions escaping the work into an error result.
 */
#include "ConfirmacaoPallet.h"

#include "reading/EtiquetaCaixa.h"
#include "recording/AvisosPesagem.h"
#include "session/SessionRoutines.h"

#include "app/NumberFormat.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Values.h"

#include <cmath>
#include <map>
#include <numeric>

namespace pallets {

namespace {

// The mean weight of a product (the weight window's base).
const db::Sql Q_PesoBruto{"pallets.Q_PesoBruto", {
    " SELECT /*PRG #5107*/ PESO_BRUTO",
    "   FROM KORVA_VEN.PRODUTO",
    "  WHERE CODIGO_PRODUTO = :PRODUTO"}};

// The box a merge made: by its id (kind "OP") or by its reception item (other kinds).
const db::Sql Q_NovaLoteEntrada{"pallets.Q_NovaLoteEntrada", {
    "Select numero_caixa, id_lote_entrada from korva_pcp.lote_entrada where id_lote_entrada = :id_novo AND :tipo = 'OP'",
    "UNION ALL",
    "Select numero_caixa, id_lote_entrada from korva_pcp.lote_entrada where id_item_recepcao_produto = :id_novo AND :tipo = 'RP'"}};

// The merges of the server: the covering boxes (bound as a list) become the weighed box and the
// remainder, in the caller's transaction.
const db::Sql Q_MesclaCaixas{"pallets.Q_MesclaCaixas", {
    "SELECT pkg_agrupamento_lote.mescla_caixas(:CAIXAS, :ID_NOVO, :NOVO_PESO)"}};
// The reception counterpart of the merge, chosen whenever tipo is not "OP".
const db::Sql Q_MesclaItensRecepcao{"pallets.Q_MesclaItensRecepcao", {
    "SELECT pkg_agrupamento_lote.mescla_itens_recepcao(:CAIXAS, :ID_NOVO, :NOVO_PESO)"}};

// The server's refusal of a group that is not one any more (KV006).
const QString kGrupoRecusado = QStringLiteral("KV006");

// Every refusal built here plays a sound, applies the reader rule and clears the reading; callers
// change single fields afterwards, as the zero-weight refusal does with foco.
recording::Recusa RecusaPainel(const QString& texto, int tamanho)
{
    recording::Recusa r;
    r.mensagem = texto;
    r.tamanhoFonte = tamanho;
    r.forma = recording::FormaMensagem::Painel;
    r.som = true;
    r.regraLeitor = true;
    r.limpaLeitura = true;
    return r;
}

ResultadoPallet Recusado(recording::Recusa recusa)
{
    ResultadoPallet r;
    r.situacao = ResultadoPallet::Situacao::Recusado;
    r.recusa = std::move(recusa);
    return r;
}

// The raw error text goes through TextoErroConfirmacao before it reaches the result.
ResultadoPallet Falhou(const QString& erro)
{
    ResultadoPallet r;
    r.situacao = ResultadoPallet::Situacao::Erro;
    r.erro = recording::TextoErroConfirmacao(erro);
    return r;
}

// Copies the validated stock box into the recording's box record; only the planning item id is
// converted, through NumeroDe.
recording::CaixaLida CaixaDaValidacao(const reading::CaixaEstoque& c)
{
    recording::CaixaLida x;
    x.id_lote_entrada = c.id_lote_entrada;
    x.numero_caixa = c.numero_caixa;
    x.especie_movimento = c.especie_movimento;
    x.peso = c.peso;
    x.quantidade = c.quantidade;
    x.codigo_almoxarifado = c.codigo_almoxarifado;
    x.id_item_tabela_pcp = recording::NumeroDe(c.id_item_tabela_pcp);
    return x;
}

// One box of a pallet validated again and recorded as one weighing of `peso`, inside the pallet's
// transaction. The product field carries over from box to box, as on the screen.
class GravacaoCaixas {
public:
    // entrada_ is held by reference, so the EntradaPallet must outlive this object; both callers
    // keep it alive for the whole unit of work.
    GravacaoCaixas(db::Database& db, const EntradaPallet& entrada, recording::AvisosPesagem* avisos)
        : db_(db), entrada_(entrada), avisos_(avisos), produto_(entrada.leitura.produto)
    {
    }

    // Empty when recorded; otherwise the refusal or the error (the caller rolls back).
    std::optional<ResultadoPallet> grava(const QString& codigo, double peso, bool janela)
    {
        // A fresh copy of the screen's context for each box, with only the carried product
        // replaced, so the flags set here never reach entrada_.
        reading::ContextoLeitura ctx = entrada_.leitura;
        ctx.produto = produto_;
        ctx.lendo_gancheira = true; // the pallet's boxes are read with their pallet
        ctx.vLendoPallet = true;
        reading::CaixaValidada v = reading::ValidaEtiquetaCaixa(db_, ctx, codigo);
        // The validation's refusal is returned with erro forced on; since commit is never reached,
        // the boxes already recorded are undone as well.
        if (v.recusa) {
            // every refusal of a box fails the pallet, also those that leave a single read good
            ResultadoPallet r;
            r.situacao = ResultadoPallet::Situacao::Recusado;
            r.recusaCaixa = v.recusa;
            r.recusaCaixa->erro = true;
            return r;
        }
        // The product carries over only when the validation names one, and the description only
        // when it is not empty; otherwise the previous box's values stay.
        if (v.produto)
            produto_ = *v.produto;
        descricao_ = v.descricaoProduto.isEmpty() ? descricao_ : v.descricaoProduto;

        // A per-box copy of the screen's numbers: one piece of the given weight, a pallet read
        // rather than a hanger read, with the hanger labels and box record cleared so that nothing
        // of the previous box remains.
        recording::EntradaGravacao e = entrada_.gravacao;
        e.pecas = 1;
        e.Peso_Gravar = peso;
        e.lendo_gancheira = false;
        e.lendo_pallet = true;
        e.etiquetasGancheira.reset();
        e.CodBarra = codigo;
        e.etiqueta = codigo;
        e.codigoProduto = produto_;
        e.descricaoProduto = descricao_;
        e.id_lote_entrada = v.id_lote_entrada;
        e.id_endereco_almoxarifado = v.id_endereco_almoxarifado;
        e.id_carcaca_pesagem = v.id_carcaca_pesagem;
        e.id_registro_abate = v.id_registro_abate;
        e.banda = v.banda;
        e.tipo_peca = v.tipo_peca;
        e.LeuProdutoCompostoBalanca = false;
        e.caixa.reset();
        if (v.caixa)
            e.caixa = CaixaDaValidacao(*v.caixa);

        // the weighing's identifier (a refused weight consumes one)
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db_);
        // the product's weight window, for the scale's modes
        if (janela && (e.formaEntrada == 0 || e.formaEntrada == 3))
            if (std::optional<recording::Recusa> x = ForaDaJanela(e))
                return Recusado(*x);

        // A recording stop becomes a refusal; a recording error becomes an error result whose text
        // prefers the core's own message when it has one.
        const recording::ResultadoGravacao g = recording::GravaPesagem(e, db_, avisos_);
        using S = recording::ResultadoGravacao::Situacao;
        if (g.situacao == S::Parada)
            return Recusado(g.parada);
        if (g.situacao == S::Erro) {
            ResultadoPallet r;
            r.situacao = ResultadoPallet::Situacao::Erro;
            r.erro = g.mensagemErro.isEmpty() ? recording::TextoErroConfirmacao(g.erro) : g.mensagemErro;
            return r;
        }
        // Pieces are appended in box order; ultimaCaixa_ ends as the last recorded box.
        pecas_.insert(pecas_.end(), g.pecas.begin(), g.pecas.end());
        ultimaCaixa_ = v.id_lote_entrada;
        return std::nullopt;
    }

    ResultadoPallet gravado() const
    {
        ResultadoPallet r;
        r.situacao = ResultadoPallet::Situacao::Gravado;
        r.pecas = pecas_;
        r.ultimaCaixa = ultimaCaixa_;
        r.codigoProduto = produto_;
        r.descricaoProduto = descricao_;
        return r;
    }

private:
    // Example: mean 20 kg, minimum limit 90, maximum limit 10: minimo = 90 × 20 / 100 = 18 kg and
    // maximo = 20 + 10 × 20 / 100 = 22 kg, so a 17.5 kg share (17500 g < 18000 g) is refused as
    // below. The minimum is a percentage of the mean, while the maximum is the mean plus a
    // percentage.
    std::optional<recording::Recusa> ForaDaJanela(const recording::EntradaGravacao& e)
    {
        // the mean weight, read once per product of the pallet
        auto lido = pesoMedio_.find(e.codigoProduto);
        if (lido == pesoMedio_.end()) {
            db::Query q(db_);
            q.setSQL(Q_PesoBruto);
            db::bindTypedNumber(q.ParamByName(QStringLiteral("PRODUTO")), e.codigoProduto);
            q.Open();
            // A product with no row reads as mean 0, so both bounds are 0 and any positive weight
            // falls above the window.
            const double peso = q.IsEmpty() ? 0 : db::numberOf(q.FieldByName(QStringLiteral("PESO_BRUTO")).AsVariant());
            lido = pesoMedio_.emplace(e.codigoProduto, peso).first;
        }
        const double medio = lido->second;
        const qint64 w = Gramas(e.Peso_Gravar);
        const double minimo = entrada_.limitePesoMinimo * medio / 100;
        const double maximo = medio + entrada_.limitePesoMaximo * medio / 100;
        const bool abaixo = w < Gramas(minimo);
        const bool acima = w > Gramas(maximo);
        if (!abaixo && !acima)
            return std::nullopt;
        const QString mascara = QStringLiteral("##,##0.00");
        recording::Recusa x;
        x.mensagem = QStringLiteral("Peso Inválido !!! ") + korva::app::FormatFloat(mascara, e.Peso_Gravar)
                     + (abaixo ? QStringLiteral(" abaixo do peso mínimo ") + korva::app::FormatFloat(mascara, minimo)
                               : QStringLiteral(" acima do peso máximo ") + korva::app::FormatFloat(mascara, maximo));
        x.tamanhoFonte = 16;
        x.forma = recording::FormaMensagem::MensagensPesagem;
        x.som = true;
        x.regraLeitor = true;
        x.fechaPesagem = true;
        // The log line carries the weighing's id, the carcass number refreshed for the order and
        // the weight, cut to 250 characters.
        const double numero = recording::AtualizaNumeroCarcaca(e.id_ordem_producao, db_);
        x.textoLog = (QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ") + db::numberText(e.id_pesagem_desossa)
                      + QStringLiteral(" NÚMERO: ") + db::numberText(numero) + QStringLiteral(" PESO: ")
                      + db::numberText(e.Peso_Gravar) + QStringLiteral(" "))
                         .left(250);
        return x;
    }

    db::Database& db_;
    const EntradaPallet& entrada_;
    recording::AvisosPesagem* avisos_;
    QString produto_;
    QString descricao_;
    std::vector<recording::PecaGravada> pecas_;
    double ultimaCaixa_ = 0;
    // Mean weights cached per product for this object's life, which is one confirmation.
    std::map<QString, double> pesoMedio_;
};

// The pallet's unit of work; an error escaping it (its transaction already undone) becomes the
// error box's text.
template <class Trabalho>
ResultadoPallet Protegido(Trabalho&& trabalho)
{
    // DbError prefers its primary text and falls back to its full message; any other
    // std::exception uses what().
    try {
        return trabalho();
    } catch (const db::DbError& x) {
        return Falhou(x.primary().isEmpty() ? x.message() : x.primary());
    } catch (const std::exception& x) {
        return Falhou(QString::fromUtf8(x.what()));
    }
}

// Nothing would be recorded: no new weight since the last record and no manual weighing.
std::optional<recording::Recusa> SemNovaPesagem(const EntradaPallet& e)
{
    // Either a new weight since the last record or the manual weighing flag lets the confirmation
    // go on.
    if (e.novaPesagem || e.pesagemManual)
        return std::nullopt;
    return RecusaPainel(QStringLiteral("Operação não Permitida! Não há uma nova pesagem para gravar. Pese o pallet novamente!"), 20);
}

} // namespace

const QString kMsgProblemas = QStringLiteral("Problemas ao confirmar processo. Processo cancelado!");

// std::nearbyint follows the current rounding mode, which by default rounds to nearest with ties
// to even; for example 12.3456 kg becomes 12346 g.
qint64 Gramas(double kg) { return qint64(std::nearbyint(kg * 1000.0)); }

double Quilos(qint64 gramas) { return double(gramas) / 1000.0; }

// Example: boxes of 10, 10 and 10 kg with a total of 20 kg: soma 30000 g, w 20000 g; each of the
// first two gets 200000000 / 30000 = 6666 remainder 20000, and since 2 × 20000 > 30000 it rounds
// up to 6667; the last box gets 20000 − 13334 = 6666. The shares are 6.667, 6.667 and 6.666 kg.
std::vector<double> RateioPallet(const std::vector<double>& pesosCaixas, double total)
{
    std::vector<qint64> g;
    g.reserve(pesosCaixas.size());
    for (double p : pesosCaixas)
        g.push_back(Gramas(p));
    const qint64 soma = std::accumulate(g.begin(), g.end(), qint64(0));
    // An empty list or a non-positive sum gives an empty result, which ConfirmaPalletTendal turns
    // into a refusal.
    if (g.empty() || soma <= 0)
        return {};
    const qint64 w = Gramas(total);
    std::vector<double> cotas;
    cotas.reserve(g.size());
    qint64 somadas = 0;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        // g[i] * w / soma rounded to a whole gram, ties to even (exact in integers)
        const qint64 n = g[i] * w;
        qint64 q = n / soma;
        qint64 resto = n % soma;
        // C++ division truncates toward zero, so a negative product is moved to floor division
        // first, keeping the remainder in [0, soma) for the rounding test.
        if (resto < 0) {
            resto += soma;
            --q;
        }
        if (2 * resto > soma || (2 * resto == soma && (q & 1)))
            ++q;
        somadas += q;
        cotas.push_back(Quilos(q));
    }
    // The last share is whatever remains, so the shares add up to w exactly; it can be zero or
    // negative, which the caller checks.
    cotas.push_back(Quilos(w - somadas));
    return cotas;
}

ResultadoPallet ConfirmaPalletTendal(db::Database& db, const std::vector<CaixaPallet>& caixas, double peso,
                                     const EntradaPallet& entrada, recording::AvisosPesagem* avisos)
{
    // what the numbers refuse: nothing is written
    if (std::optional<recording::Recusa> x = SemNovaPesagem(entrada))
        return Recusado(*x);
    std::vector<double> pesos;
    for (const CaixaPallet& c : caixas)
        pesos.push_back(c.peso_lote_entrada);
    const std::vector<double> cotas = RateioPallet(pesos, peso);
    if (cotas.empty())
        return Recusado(RecusaPainel(QStringLiteral("Operação não Permitida! O peso total das caixas do pallet é zero!"), 20));
    // cotas has one share per box, in the same order, so caixas[i] names the box whose share
    // fails.
    for (size_t i = 0; i < cotas.size(); ++i)
        if (Gramas(cotas[i]) <= 0)
            return Recusado(RecusaPainel(QStringLiteral("Operação não Permitida! O peso da caixa ") + caixas[i].codbar_etiqueta
                                             + QStringLiteral(" no pallet é menor ou igual a zero (")
                                             + korva::app::FormatFloat(QStringLiteral("0.000"), cotas[i])
                                             + QStringLiteral(" kg)! Pallet não gravado."),
                                         20));

    // Everything up to here only reads the input; writing starts inside the unit of work.
    return Protegido([&]() -> ResultadoPallet {
        db::UnitOfWork trabalho(db);
        GravacaoCaixas gravacao(db, entrada, avisos);
        for (size_t i = 0; i < caixas.size(); ++i)
            if (std::optional<ResultadoPallet> falha = gravacao.grava(caixas[i].codbar_etiqueta.trimmed(), cotas[i], true))
                return *falha; // the unit of work undoes every box
        // every box recorded: the pallet taken apart
        if (caixas.back().id_pallet > 0)
            reading::DesmontaPallet(db, caixas.back().id_pallet);
        trabalho.commit();
        return gravacao.gravado();
    });
}

// Example: boxes of 5, 8 and 4 kg with 10 kg weighed: no box weighs exactly 10000 g, so the
// covering loop takes 5 kg (5000 g) and then 8 kg (13000 g ≥ 10000 g), and the server merges those
// two boxes into a 10 kg box and a remainder.
ResultadoPallet ConfirmaPalletAgrupadoPorLote(db::Database& db, const std::vector<CaixaPallet>& caixas, double peso,
                                              const QString& tipo, const EntradaPallet& entrada,
                                              recording::AvisosPesagem* avisos)
{
    const qint64 v = Gramas(peso);
    qint64 total = 0;
    for (const CaixaPallet& c : caixas)
        total += Gramas(c.peso_lote_entrada);
    // refused before anything is written
    if (v <= 0) {
        recording::Recusa x = RecusaPainel(QStringLiteral("O Peso deve ser maior que zero!"), 20);
        x.foco = recording::Foco::Nenhum;
        return Recusado(x);
    }
    // The weighed part cannot exceed the sum of the boxes' stock weights, compared in grams.
    if (v > total)
        return Recusado(RecusaPainel(
            QStringLiteral("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!"), 16));
    if (std::optional<recording::Recusa> x = SemNovaPesagem(entrada))
        return Recusado(*x);

    return Protegido([&]() -> ResultadoPallet {
        db::UnitOfWork trabalho(db);
        QString codigo;
        // the box of exactly the weight
        for (const CaixaPallet& c : caixas)
            if (Gramas(c.peso_lote_entrada) == v) {
                codigo = c.codbar_etiqueta.trimmed();
                break;
            }
        if (codigo.isEmpty()) {
            // the covering boxes from the head of the list; complete pallets met on the way are
            // taken apart ("OP")
            QStringList ids;
            qint64 coberto = 0;
            qint64 noPallet = 0;
            // noPallet sums the weights of the pallet's boxes met so far; when a box brings that
            // sum up to the pallet's total in the list, the pallet counts as complete and the sum
            // restarts. For example, with a 12 kg pallet of 5 and 7 kg boxes, the 7 kg box reaches
            // 12000 g.
            for (const CaixaPallet& c : caixas) {
                const qint64 g = Gramas(c.peso_lote_entrada);
                coberto += g;
                ids << db::numberText(c.id_etiqueta);
                if (c.id_pallet > 0) {
                    if (Gramas(c.peso_total_pallet) <= noPallet + g) {
                        noPallet = 0;
                        if (tipo == u"OP")
                            reading::DesmontaPallet(db, c.id_pallet);
                    } else {
                        noPallet += g;
                    }
                }
                if (v <= coberto)
                    break;
            }
            const bool op = tipo == u"OP";
            // The new id comes from the sequence of the group's kind: a lot id for "OP" and a
            // reception item id for "RP".
            const double idNovo = session::ProximoSequencial(
                op ? QStringLiteral("KORVA_PCP.SQ_LOTE_ENTRADA") : QStringLiteral("KORVA_VEN.SQ_ITEM_RECEPCAO_PRODUTO"), db);
            {
                db::Query m(db);
                m.setSQL(op ? Q_MesclaCaixas : Q_MesclaItensRecepcao);
                // The ids are bound as one array literal, such as "{101,102}".
                m.ParamByName(QStringLiteral("CAIXAS")).setString(QLatin1Char('{') + ids.join(u',') + QLatin1Char('}'));
                m.ParamByName(QStringLiteral("ID_NOVO")).setFloat(idNovo);
                m.ParamByName(QStringLiteral("NOVO_PESO")).setFloat(Quilos(v));
                try {
                    m.Open();
                } catch (const db::DbError& x) {
                    // Only the server's group refusal becomes a refusal; any other database error
                    // is rethrown to Protegido. Returning here also skips the commit.
                    if (x.sqlState() != kGrupoRecusado)
                        throw;
                    // another station consumed, merged or shipped a box meanwhile
                    return Recusado(RecusaPainel(x.primary() + QStringLiteral(" Leia o grupo novamente."), 20));
                }
            }
            // Reads back the box the merge made; :tipo enables exactly one half of the UNION.
            db::Query n(db);
            n.setSQL(Q_NovaLoteEntrada);
            n.ParamByName(QStringLiteral("id_novo")).setFloat(idNovo);
            n.ParamByName(QStringLiteral("tipo")).setString(op ? QStringLiteral("OP") : QStringLiteral("RP"));
            n.Open();
            if (n.IsEmpty())
                return Recusado(RecusaPainel(QStringLiteral("Falha na geração da nova pesagem!"), 20));
            codigo = n.FieldByName(QStringLiteral("NUMERO_CAIXA")).AsString().trimmed();
        }
        GravacaoCaixas gravacao(db, entrada, avisos);
        // The merged or exact box is recorded with no weight window check.
        if (std::optional<ResultadoPallet> falha = gravacao.grava(codigo, Quilos(v), false))
            return *falha;
        trabalho.commit();
        return gravacao.gravado();
    });
}

} // namespace pallets
