#include "GravacaoPesagem.h"

#include "PesoPecas.h"

#include "Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "session/SessionRoutines.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace recording {

namespace {

const db::Sql Q_ProdutoPesagem{"recording.ProdutoPesagem", {
    "Select /*PRG #5107*/ sequencial_produto, descricao, codigo_produto from korva_ven.produto ",
    " Where codigo_produto = :codigo_produto "}};

// The orders' rows stand for their weighing numbering: whoever writes weighings of an order holds
// them until the end of the transaction. (NO KEY UPDATE: the weighings' foreign key checks of the
// same order are not held up.)
const db::Sql Q_TravaNumeracao{"recording.TravaNumeracao", {
    "SELECT O.ID_ORDEM_PRODUCAO",
    "  FROM KORVA_PCP.ORDEM_PRODUCAO O",
    " WHERE O.ID_ORDEM_PRODUCAO = ANY (string_to_array(:IDS::text, ',')::numeric[])",
    " ORDER BY O.ID_ORDEM_PRODUCAO",
    "   FOR NO KEY UPDATE"}};

// Open quarter boxes of a carcass piece (by the slaughter record, piece and side, or by the box
// number of the label).
const db::Sql Q_RegistroQuarteio{"recording.Q_RegistroQuarteio", {
    "SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA",
    "  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S",
    " WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE",
    "   AND Q.TIPO_PECA = :TIPO_PECA",
    "   AND Q.BANDA = :BANDA",
    "   AND Q.DATA_ESTORNO IS NULL",
    "   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA",
    "   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA",
    "   AND COALESCE(S.EXPEDIDO,0) = 0",
    "   AND COALESCE(S.CANCELADO,0) = 0",
    "UNION ALL",
    "SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA",
    "  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S",
    " WHERE l.numero_caixa = :numero_caixa",
    "   AND Q.DATA_ESTORNO IS NULL",
    "   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA",
    "   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA",
    "   AND q.tipo_peca is null",
    "   AND COALESCE(S.EXPEDIDO,0) = 0",
    "   AND COALESCE(S.CANCELADO,0) = 0"}};

const db::Sql Q_VerificaQuarteioAutomatico{"recording.Q_VerificaQuarteioAutomatico", {
    "SELECT pkg_regra_quarteio_automatico.PRODUTO_QUARTEIO_AUTOMATICO(PR.SEQUENCIAL_PRODUTO) quarteio_automatico,",
    "       pr.sequencial_produto, pr.codigo_produto",
    "  FROM KORVA_VEN.PRODUTO PR, KORVA.CONFIG_KORVA C",
    " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "   AND C.GERAR_ESTOQUE_ABATE = 'X'"}};

const db::Sql Q_Tara{"recording.Q_Tara", {
    "select /*PRG#7794*/ p.tipo_classificacao, p.utiliza_gancheira, p.tara_gancheira, p.tara_carretilha,",
    "       COALESCE(P.embalagem_individual,0) embalagem_individual,",
    "       COALESCE(P.embalagem_coletiva,0) embalagem_coletiva,",
    "       korva_ven.peso_bruto_produto(P.Sequencial_Produto, 0, :p_qtd_pc, :p_qtd_cx) tara_total,",
    "       COALESCE(E.Peso,0) peso_embalagem",
    "  from korva_ven.produto P",
    "  LEFT JOIN korva_ven.embalagem E ON P.id_embalagem = E.id_embalagem",
    " where P.sequencial_produto = :sequencial_produto"}};

const db::Sql Q_ParametroRendimento{"recording.Q_ParametroRendimento", {
    "select /*PRG#7794*/ m.*",
    "  from korva_pcp.familia f, korva_pcp.familia_materia_prima m, korva_ven.produto p",
    " where f.id_familia = m.Id_Familia",
    "   and p.codigo_material = m.codigo_material",
    "   and f.referencia_rastreabilidade = CASE WHEN :tipo_peca::numeric = 9 THEN 2 ELSE :tipo_peca END",
    "   and p.codigo_produto = :codigo_produto"}};

const db::Sql Q_Familia{"recording.Q_Familia", {
    "SELECT F.CODIGO_MATERIAL",
    "  FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F, KORVA_VEN.PRODUTO P, KORVA_PCP.FAMILIA",
    " WHERE F.ID_FAMILIA = :ID_FAMILIA",
    "   AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
    "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"}};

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

// The recording block of one piece (pkg_gravacao_pesagem.grava_peca, db/routines).
const db::Sql Q_PrincipalGrava{"recording.Q_PrincipalGrava", {
    "SELECT /*PRG #5107*/ pkg_gravacao_pesagem.grava_peca(",
    "    :PRODUTO_COMPOSTO::numeric, :ID_LOTE_ENTRADA_COMPOSTO::numeric,",
    "    :ESPECIE_MOVIMENTO_COMPOSICAO::text, :PESO_COMPOSICAO::numeric, :SEQUENCIAL_PRODUTO::numeric,",
    "    :TIPO_MOVIMENTO_COMPOSICAO::numeric, :NUMERO_CAIXA_COMPOSICAO::text,",
    "    :ID_PARAMETRO_LOTE_COMPOSICAO::numeric, :QUANTIDADE_COMPOSICAO::numeric,",
    "    :ID_LINHA_PRODUCAO_COMPOSICAO::numeric, :CODIGO_ALMOXARIFADO_COMPOSICAO::numeric,",
    "    :INSERE_QUARTEIO::numeric, :ID_QUARTEIO::numeric, :CODIGO_ALMOXARIFADO::numeric,",
    "    :ID_ENDERECO_ALMOXARIFADO_ABATE::numeric, :ID_ENDERECO_ALMOXARIFADO::numeric,",
    "    :ID_CARCACA_PESAGEM::numeric, :PESO::numeric, :TARA::numeric, :ID_LINHA_PRODUCAO::numeric,",
    "    :FORMA_PESAGEM::text, :TIPO_PECA::numeric, :ID_REGISTRO_ABATE::numeric, :BANDA::numeric,",
    "    :NOME_TERMINAL::text, :ID_TABELA_PCP_TENDAL::numeric, :ID_LOTE_ENTRADA::numeric,",
    "    :NUMERO_CAIXA::text, :TIPO_MOVIMENTO::numeric, :ESPECIE_MOVIMENTO::text,",
    "    :DATA_VALIDADE::timestamp, :QUANTIDADE::numeric, :TIPO_EMBALAGEM::numeric,",
    "    :TARA_TOTAL::numeric, :TARA_EMBALAGEM::numeric, :TARA_CAIXA::numeric, :CODIGO_SIF::numeric,",
    "    :ATUALIZA_TARA_GANCHEIRA::numeric, :TARA_GANCHEIRA::numeric, :NUMERO::numeric,",
    "    :ID_PESAGEM_DESOSSA::numeric, :ID_ORDEM_PRODUCAO::numeric, :ID_QUALIDADE_CARCACA::numeric,",
    "    :ID_TIPIFICACAO_GADO::numeric, :ID_ESPECIE_GADO::numeric, :USUARIO::text,",
    "    :ID_PARAMETRO_LOTE::numeric, :DATA_MOVIMENTO::timestamp, :ID_LOCAL_PRODUCAO::numeric,",
    "    :FORMA_ENTRADA::text, :ETIQUETA_RASTREABILIDADE::text, :TARA_CARRETILHA::numeric,",
    "    :TARA_GANCHEIRA_PRODUTO::numeric, :TARA_CARRETILHA_PRODUTO::numeric,",
    "    :ID_RECIPIENTE_INDUSTRIAL::numeric, :PESO_RECIPIENTE::numeric, :QTDE_VARA::numeric,",
    "    :TARA_TOTAL_VARA::numeric, :TARA_BALANCIM::numeric, :CAIXA_JA_CONSUMIDA::numeric,",
    "    :COMPOSTA_JA_CONSUMIDA::numeric",
    ")"}};

const db::Sql Q_PesagemCapote{"recording.Q_PesagemCapote", {
    "SELECT pkg_pesagem_desossa.inserir_registro_capote(:p_id_pesagem_desossa)"}};

// The box refusals of the server (a box consumed by another station, or shipped).
const QString kCaixaRecusada = QStringLiteral("KV001");

const QString kProblemas = QStringLiteral("Problemas ao confirmar processo. Processo cancelado!");

// The parameters of one execution of the recording block: every execution assigns what it needs,
// everything else is NULL.
class Parametros {
public:
    void set(const QString& nome, const QVariant& valor) { valores_.insert(nome.toUpper(), valor); }
    void setSeNaoZero(const QString& nome, double valor)
    {
        if (valor != 0)
            set(nome, valor);
    }
    QVariant get(const QString& nome) const { return valores_.value(nome.toUpper()); }
    void aplica(db::Query& q) const
    {
        for (int i = 0; i < q.ParamCount(); ++i) {
            db::Param& p = q.Params(i);
            const QVariant v = valores_.value(p.name().toUpper());
            if (v.isNull())
                p.setNull();
            else
                p.setValue(v);
        }
    }

private:
    QHash<QString, QVariant> valores_;
};

void setParam(db::Query& q, const QString& nome, const QVariant& valor)
{
    if (valor.isNull())
        q.ParamByName(nome).setNull();
    else
        q.ParamByName(nome).setValue(valor);
}

QString letraFormaEntrada(int item)
{
    switch (item) {
    case 0: return QStringLiteral("B");
    case 1: return QStringLiteral("M");
    case 2: return QStringLiteral("L");
    case 3: return QStringLiteral("A");
    default: return {};
    }
}

bool modoLeitor(int item) { return item == 2 || item == 3; }

// The tare shown ("-1.500") as a positive number.
double taraPositiva(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(u'-'))
        t.remove(0, 1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

struct RegistroQuarteio {
    double id_lote_entrada = 0;
};

std::optional<RegistroQuarteio> registroQuarteio(db::Database& db, const QVariant& idRegistroAbate,
                                                 int tipoPeca, const QVariant& banda, const QString& numeroCaixa)
{
    db::Query q(db);
    q.setSQL(Q_RegistroQuarteio);
    setParam(q, QStringLiteral("ID_REGISTRO_ABATE"), idRegistroAbate);
    q.ParamByName(QStringLiteral("TIPO_PECA")).setInteger(tipoPeca);
    setParam(q, QStringLiteral("BANDA"), banda);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(numeroCaixa);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return RegistroQuarteio{q.FieldByName(QStringLiteral("ID_LOTE_ENTRADA")).AsFloat()};
}

Recusa paradaPainel(const QString& mensagem)
{
    Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = 20;
    r.forma = FormaMensagem::Painel;
    r.som = true;
    return r;
}

// A refusal through the weighing message form (sound, reader rule, rack flag, the log text).
Recusa recusaMensagensPesagem(const QString& mensagem, int tamanho, double idPesagem, double numero,
                              double pesoPeca)
{
    Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.forma = FormaMensagem::MensagensPesagem;
    r.som = true;
    r.regraLeitor = true;
    r.marcaGancheira = true;
    r.textoLog = (QStringLiteral(" ID_PESAGEM: ") + db::numberText(idPesagem) + QStringLiteral(" NÚMERO: ")
                  + db::numberText(numero) + QStringLiteral(" PESO: ") + db::numberText(pesoPeca)
                  + QStringLiteral(" "))
                     .left(250);
    return r;
}

// The loop over the pieces. Writes r.pecas; answers the stop that ended it, if any.
std::optional<Recusa> gravaPecas(const EntradaGravacao& e, db::Database& db, ResultadoGravacao& r)
{
    const int n = std::max(1, e.pecas);
    const std::vector<double> pesos = PesosDasPecas(e.Peso_Gravar, n);
    const double pesoPeca = PesoPorPeca(e.Peso_Gravar, n);
    const QString produto = e.codigoProduto.trimmed();
    const bool leitor = modoLeitor(e.formaEntrada);
    const bool caminhoGancheira = e.formaEntrada == 3 && e.pecasGancheira > 1 && e.etiquetasGancheira.has_value();

    // The product of the weighing.
    double sequencial_produto = 0;
    {
        db::Query q(db);
        q.setSQL(Q_ProdutoPesagem);
        q.ParamByName(QStringLiteral("codigo_produto")).setString(produto);
        q.Open();
        if (!q.IsEmpty())
            sequencial_produto = q.FieldByName(QStringLiteral("sequencial_produto")).AsFloat();
    }

    // The product against the yield family of the piece type, or against the order's family: the
    // same answer for every piece, asked once before the numbering is locked and applied where the
    // loop checks it.
    enum class Familia { NaoVerifica, Rendimento, Ordem };
    Familia familia = Familia::NaoVerifica;
    bool familiaAceita = true;
    if (e.utiliza_rendimento == 1) {
        db::Query q(db);
        if (e.formaEntrada == 3 && e.tipo_peca != 0) {
            familia = Familia::Rendimento;
            q.setSQL(Q_ParametroRendimento);
            q.ParamByName(QStringLiteral("tipo_peca")).setInteger(e.tipo_peca);
            q.ParamByName(QStringLiteral("codigo_produto")).setString(produto);
        } else if (!e.id_familia.isNull() && e.operacao != QLatin1String("R")
                   && e.vFormaMovimentacao != QLatin1String("S")
                   && !(e.caixa && !e.caixa->id_item_tabela_pcp.isNull())) {
            familia = Familia::Ordem;
            q.setSQL(Q_Familia);
            setParam(q, QStringLiteral("ID_FAMILIA"), e.id_familia);
            q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setString(produto);
        }
        if (familia != Familia::NaoVerifica) {
            q.Open();
            familiaAceita = !q.IsEmpty();
        }
    }

    QuarteioAutomatico local;
    QuarteioAutomatico& qa = e.verificaQuarteioAutomatico ? *e.verificaQuarteioAutomatico : local;

    double id_lote_entrada = e.id_lote_entrada;
    double B = 0;
    double idPesagem = e.id_pesagem_desossa;
    double numero_carcaca = 0;
    std::set<double> caixasConsumidas;

    for (int i = 1; i <= n; ++i) {
        Parametros p;
        const EtiquetaGancheira* etq = nullptr;
        if (caminhoGancheira) {
            for (const EtiquetaGancheira& g : *e.etiquetasGancheira)
                if (g.id_etiqueta == i)
                    etq = &g;
        }
        static const EtiquetaGancheira semEtiqueta;
        const EtiquetaGancheira& rotulo = etq ? *etq : semEtiqueta;

        // 2. (first: it decides whether the look-up below can change anything)
        if (!qa.aberto)
            AbreVerificaQuarteioAutomatico(qa, produto, db);
        const bool quarteioAutomatico = qa.temLinha && qa.quarteio_automatico == 1;
        const bool podeQuartear = quarteioAutomatico && e.vFormaMovimentacao != QLatin1String("S");

        // 1. An open quarter box of this carcass piece: it gives the box when none is known yet, and
        // makes an automatic quartering unnecessary; with a box known and no quartering possible its
        // answer is of no use and it is not asked.
        std::optional<RegistroQuarteio> quarteio;
        if (id_lote_entrada == 0 || podeQuartear)
            quarteio = caminhoGancheira ? registroQuarteio(db, rotulo.id_registro_abate, e.tipo_peca, rotulo.banda,
                                                           rotulo.codbar_etiqueta)
                                        : registroQuarteio(db, e.id_registro_abate, e.tipo_peca, e.banda, e.CodBarra);

        // 3.
        if (quarteio && id_lote_entrada == 0)
            id_lote_entrada = quarteio->id_lote_entrada;
        if (e.caixa && id_lote_entrada == 0)
            id_lote_entrada = e.caixa->id_lote_entrada;

        // 4. Automatic quartering.
        double idQuarteio = 0;
        QString numeroCaixaQuarteio;
        if (!quarteio && podeQuartear) {
            numeroCaixaQuarteio =
                NumeroCaixaQuarteio(session::ProximoSequencial(QStringLiteral("KORVA_PCP.SQ_NUMERO_CAIXA"), db),
                                    e.formatoNumeroCaixa, e.imprimeEmpresa, e.id_linha_producao);
            if (e.LeuProdutoCompostoBalanca) {
                p.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
                if (e.caixa) {
                    p.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), e.caixa->id_lote_entrada);
                    p.set(QStringLiteral("ESPECIE_MOVIMENTO_COMPOSICAO"), e.caixa->especie_movimento);
                    p.set(QStringLiteral("NUMERO_CAIXA_COMPOSICAO"), e.caixa->numero_caixa);
                    p.set(QStringLiteral("tipo_movimento_composicao"), e.caixa->tipo_movimento);
                    p.set(QStringLiteral("peso_composicao"), e.caixa->peso);
                    p.set(QStringLiteral("id_parametro_lote_composicao"), e.caixa->id_parametro_lote);
                    p.set(QStringLiteral("quantidade_composicao"), e.caixa->quantidade);
                    p.set(QStringLiteral("id_linha_producao_composicao"), e.caixa->id_linha_producao);
                    p.set(QStringLiteral("codigo_almoxarifado_composicao"), e.caixa->codigo_almoxarifado);
                }
            } else {
                p.set(QStringLiteral("PRODUTO_COMPOSTO"), 0);
            }
            idQuarteio = session::ProximoSequencial(QStringLiteral("Korva_Pcp.SQ_quarteio"), db);
            B = session::ProximoSequencial(QStringLiteral("korva_pcp.sq_lote_entrada"), db);
            p.set(QStringLiteral("insere_quarteio"), 1);
            p.set(QStringLiteral("id_quarteio"), idQuarteio);
            p.set(QStringLiteral("codigo_almoxarifado"), e.codigo_almoxarifado_producao);
            p.setSeNaoZero(QStringLiteral("ID_CARCACA_PESAGEM"), e.id_carcaca_pesagem);
            p.set(QStringLiteral("TARA"), taraPositiva(e.taraMostrada));
            p.set(QStringLiteral("ID_LINHA_PRODUCAO"), e.id_linha_producao);
            p.set(QStringLiteral("FORMA_PESAGEM"), QStringLiteral("Q"));
            p.set(QStringLiteral("TIPO_PECA"), e.tipo_peca);
            p.set(QStringLiteral("NUMERO_CAIXA"), numeroCaixaQuarteio);
            p.set(QStringLiteral("TIPO_MOVIMENTO"), e.tipo_mov_quarteio_entrada);
            p.set(QStringLiteral("ESPECIE_MOVIMENTO"), e.especie_relacionada_quarteio);
            const QVariant dias = session::BuscaCampo(QStringLiteral("KORVA_VEN.PRODUTO"), QStringLiteral("DIAS_VALIDADE"),
                                                      QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial_produto,
                                                      QString(), db);
            if (dias.isNull() || !e.dataProducao.isValid())
                throw std::runtime_error(
                    (QStringLiteral("O produto ") + produto
                     + QStringLiteral(" não tem dias de validade cadastrados: não é possível gerar a caixa do quarteio automático!"))
                        .toStdString());
            p.set(QStringLiteral("DATA_VALIDADE"), QDateTime(e.dataProducao.addDays(qint64(dias.toDouble())), QTime(0, 0)));
            p.set(QStringLiteral("QUANTIDADE"), 1);
            p.set(QStringLiteral("TIPO_EMBALAGEM"), 1);

            db::Query tara(db);
            tara.setSQL(Q_Tara);
            tara.ParamByName(QStringLiteral("sequencial_produto")).setFloat(sequencial_produto);
            tara.ParamByName(QStringLiteral("p_qtd_pc")).setInteger(1);
            tara.ParamByName(QStringLiteral("p_qtd_cx")).setInteger(1);
            tara.Open();
            const double individual = tara.FieldByName(QStringLiteral("embalagem_individual")).AsFloat();
            const double coletiva = tara.FieldByName(QStringLiteral("embalagem_coletiva")).AsFloat();
            p.set(QStringLiteral("TARA_EMBALAGEM"), individual * n + coletiva);
            if (tara.FieldByName(QStringLiteral("tara_total")).AsFloat() < 0)
                return paradaPainel(QStringLiteral("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!"));
            p.set(QStringLiteral("TARA_TOTAL"), tara.FieldByName(QStringLiteral("tara_total")).AsVariant());
            p.set(QStringLiteral("TARA_CAIXA"), tara.FieldByName(QStringLiteral("peso_embalagem")).AsVariant());
            p.set(QStringLiteral("CODIGO_SIF"), e.sif);
        } else {
            p.set(QStringLiteral("insere_quarteio"), 0);
        }

        // 5. - 6. The numbering of the order (and of the orders of the rack's labels) is ours from
        // the first number read to the end of the transaction; taken as late as possible, since
        // every other station recording on the order waits for it.
        if (i == 1) {
            std::vector<double> ordens{e.id_ordem_producao};
            if (caminhoGancheira)
                for (const EtiquetaGancheira& g : *e.etiquetasGancheira)
                    if (!g.id_ordem_producao.isNull())
                        ordens.push_back(g.id_ordem_producao.toDouble());
            TravaNumeracao(ordens, db);
        }
        numero_carcaca = AtualizaNumeroCarcaca(e.id_ordem_producao, db);
        p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial_produto);
        p.set(QStringLiteral("NUMERO"), numero_carcaca);
        p.set(QStringLiteral("ID_PESAGEM_DESOSSA"), idPesagem);
        p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), e.id_ordem_producao);
        p.set(QStringLiteral("USUARIO"), e.Usuario_conectado);
        p.set(QStringLiteral("FORMA_ENTRADA"), letraFormaEntrada(e.formaEntrada));
        p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), QVariant());

        // 7. Tares.
        if (e.taraGancheira < 0) {
            Recusa x = paradaPainel(QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"));
            x.foco = Foco::TaraGancheira;
            return x;
        }
        if (e.taraCarretilha < 0) {
            Recusa x = paradaPainel(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"));
            x.foco = Foco::TaraCarretilha;
            return x;
        }

        // 8. - 11.
        p.set(QStringLiteral("TARA_CARRETILHA"), e.taraCarretilha);
        p.set(QStringLiteral("TARA_BALANCIM"), e.taraBalancim);
        if (n <= 1)
            p.set(QStringLiteral("TARA_GANCHEIRA"), e.taraGancheira);
        p.set(QStringLiteral("TARA_CARRETILHA_PRODUTO"), e.tara_carretilha_produto);
        p.set(QStringLiteral("TARA_GANCHEIRA_PRODUTO"), e.tara_gancheira_produto);
        if (leitor && e.id_registro_abate != 0)
            p.set(QStringLiteral("ID_REGISTRO_ABATE"), e.id_registro_abate);
        else
            p.set(QStringLiteral("ID_REGISTRO_ABATE"), QVariant());
        const double peso = pesos[i - 1];
        p.set(QStringLiteral("PESO"), peso);
        if (e.banda == 1 || e.banda == 2)
            p.set(QStringLiteral("BANDA"), e.banda);

        // 12. The piece's own label on a hook rack.
        if (caminhoGancheira) {
            p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), rotulo.sequencial_produto);
            p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), rotulo.id_ordem_producao);
            if (e.dadosEspecieVisivel) {
                p.set(QStringLiteral("ID_QUALIDADE_CARCACA"), rotulo.id_qualidade);
                p.set(QStringLiteral("ID_TIPIFICACAO_GADO"), rotulo.id_tipificacao);
                p.set(QStringLiteral("ID_ESPECIE_GADO"), rotulo.id_especie);
            }
            p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), rotulo.codbar_etiqueta);
            p.set(QStringLiteral("ID_CARCACA_PESAGEM"), rotulo.id_carcaca_pesagem);
            p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), rotulo.id_endereco_almoxarifado);
            bool ok = false;
            const double registro = rotulo.id_registro_abate.toDouble(&ok);
            p.set(QStringLiteral("ID_REGISTRO_ABATE"), ok && registro > 0 ? QVariant(registro) : QVariant());
            p.set(QStringLiteral("BANDA"), rotulo.banda);
            p.set(QStringLiteral("ATUALIZA_TARA_GANCHEIRA"), 1);
            p.set(QStringLiteral("TARA_GANCHEIRA"), e.taraGancheira / n);
            if (auto q = registroQuarteio(db, p.get(QStringLiteral("ID_REGISTRO_ABATE")), e.tipo_peca,
                                          rotulo.banda, rotulo.codbar_etiqueta))
                id_lote_entrada = q->id_lote_entrada;
            if (e.utiliza_rendimento == 1) {
                db::Query lote(db);
                lote.setSQL(Q_Lote);
                lote.ParamByName(QStringLiteral("codigo_empresa")).setFloat(e.codigo_empresa);
                setParam(lote, QStringLiteral("id_especie_gado"), p.get(QStringLiteral("ID_ESPECIE_GADO")));
                lote.ParamByName(QStringLiteral("id_parametro_lote")).setFloat(e.id_parametro_lote);
                lote.ParamByName(QStringLiteral("usuario")).setString(session::UsuarioBanco(db));
                setParam(lote, QStringLiteral("id_familia"), e.id_familia);
                lote.Open();
                if (lote.IsEmpty()) {
                    Recusa x;
                    x.mensagem = QStringLiteral("Lote Informado não permitido para o usuário ou Espécie de Gado código ")
                                 + p.get(QStringLiteral("ID_ESPECIE_GADO")).toString()
                                 + QStringLiteral(". Checar Cadastro de permissões do Lote e Espécies de Gado!!!");
                    x.tamanhoFonte = 20;
                    x.som = true;
                    x.abortaSilencioso = true;
                    return x;
                }
            }
        } else {
            if (e.dadosEspecieVisivel) {
                p.set(QStringLiteral("ID_QUALIDADE_CARCACA"), e.id_qualidade_carcaca);
                p.set(QStringLiteral("ID_TIPIFICACAO_GADO"), e.id_tipificacao_gado);
                p.set(QStringLiteral("ID_ESPECIE_GADO"), e.id_especie_gado);
            }
            if (leitor)
                p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), e.etiqueta);
        }

        // 13. Storage address (a rack's piece keeps its own label's).
        if (caminhoGancheira && rotulo.id_endereco_almoxarifado.toDouble() != 0)
            ;
        else if (!leitor)
            p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), e.enderecoCombo);
        else if (e.id_endereco_almoxarifado != 0)
            p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), e.id_endereco_almoxarifado);
        else
            p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), e.enderecoCombo);

        // 14. - 16.
        if (e.formaEntrada == 0)
            id_lote_entrada = 0;
        // A piece quartered here weighs the box its quartering makes: the recording block inserts
        // that box under ID_LOTE_ENTRADA (the box read, e.g. a composite product's, leaves stock
        // on its own) and consumes it.
        if (idQuarteio != 0)
            p.set(QStringLiteral("ID_LOTE_ENTRADA"), B);
        else if (leitor && id_lote_entrada != 0)
            p.set(QStringLiteral("ID_LOTE_ENTRADA"), id_lote_entrada);
        else if (B != 0)
            p.set(QStringLiteral("ID_LOTE_ENTRADA"), B);
        else if (id_lote_entrada != 0)
            p.set(QStringLiteral("ID_LOTE_ENTRADA"), id_lote_entrada);
        else
            p.set(QStringLiteral("ID_LOTE_ENTRADA"), QVariant());
        if (e.usandoLocalProducao)
            p.set(QStringLiteral("ID_LOCAL_PRODUCAO"), e.localProducao);

        // 17. Yield families and the movement date.
        if (e.utiliza_rendimento == 1) {
            if (familia == Familia::Rendimento && !familiaAceita) {
                QString fim;
                switch (e.tipo_peca) {
                case 1: fim = QStringLiteral(" não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!"); break;
                case 2: fim = QStringLiteral(" não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!"); break;
                case 3: fim = QStringLiteral(" não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!"); break;
                default: break;
                }
                // other piece types leave the form's own text
                Recusa x = recusaMensagensPesagem(
                    fim.isEmpty() ? QString()
                                  : QStringLiteral("O produto ") + e.codigoProduto + QStringLiteral(" - ") + e.descricaoProduto + fim,
                    14, idPesagem, numero_carcaca, pesoPeca);
                x.habilitaEdit6 = true;
                return x;
            }
            if (familia == Familia::Ordem && !familiaAceita) {
                Recusa x = recusaMensagensPesagem(
                    QStringLiteral("Produto não permitido porque não pertence à Família ") + e.desc_familia + QStringLiteral("!"),
                    12, idPesagem, numero_carcaca, pesoPeca);
                x.pressionaSpeedButton10 = true;
                x.foco = Foco::Edit4;
                return x;
            }
            QDateTime agora = session::DataHoraServidor(db);
            if (!e.hora_inicio_dia.isEmpty() && e.hora_transacao < e.hora_inicio_dia)
                agora = agora.addDays(-1);
            p.set(QStringLiteral("DATA_MOVIMENTO"), agora);
            p.setSeNaoZero(QStringLiteral("ID_PARAMETRO_LOTE"), e.id_parametro_lote); // 0: no lot
        } else {
            p.set(QStringLiteral("DATA_MOVIMENTO"), session::DataHoraServidor(db));
        }

        // 18. - 19.
        p.set(QStringLiteral("NOME_TERMINAL"), e.nomeTerminal);
        if (e.id_registro_abate != 0) {
            db::Query q(db);
            q.setSQL(Q_Expedida);
            q.ParamByName(QStringLiteral("banda")).setFloat(e.banda);
            q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(e.id_registro_abate);
            q.ParamByName(QStringLiteral("tipo_peca")).setInteger(e.tipo_peca);
            q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(leitor && e.caixa ? e.caixa->id_lote_entrada : 0);
            q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(e.codigo_empresa);
            q.Open();
            if (!q.IsEmpty()) {
                Recusa x = paradaPainel(QStringLiteral("Esta etiqueta ja foi expedida no sistema!!"));
                x.regraLeitor = true;
                x.marcaGancheira = true;
                x.limpaLeituraCheckBox2 = true;
                return x;
            }
        }

        // 20. - 23.
        if (e.recipiente && e.recipienteVisivel) {
            p.set(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), e.recipiente->first);
            p.set(QStringLiteral("PESO_RECIPIENTE"), e.recipiente->second);
        }
        p.set(QStringLiteral("QTDE_VARA"), e.varas);
        p.set(QStringLiteral("TARA_TOTAL_VARA"), e.vTaraTotalVara);
        if (quarteioAutomatico)
            p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), e.id_endereco_almoxarifado_linha);
        p.setSeNaoZero(QStringLiteral("id_tabela_pcp_tendal"), e.id_tabela_pcp_tendal);

        // Boxes an earlier piece of this confirmation consumed are no other station's.
        const QVariant caixa = p.get(QStringLiteral("ID_LOTE_ENTRADA"));
        const QVariant composta = p.get(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"));
        p.set(QStringLiteral("CAIXA_JA_CONSUMIDA"),
              !caixa.isNull() && caixasConsumidas.count(caixa.toDouble()) ? 1 : 0);
        p.set(QStringLiteral("COMPOSTA_JA_CONSUMIDA"),
              !composta.isNull() && caixasConsumidas.count(composta.toDouble()) ? 1 : 0);

        // 24. - 25.
        {
            db::Query q(db);
            q.setSQL(Q_PrincipalGrava);
            p.aplica(q);
            q.Open();
        }
        if (!caixa.isNull())
            caixasConsumidas.insert(caixa.toDouble());
        if (p.get(QStringLiteral("PRODUTO_COMPOSTO")).toInt() == 1 && !composta.isNull())
            caixasConsumidas.insert(composta.toDouble());
        {
            db::Query q(db);
            q.setSQL(Q_PesagemCapote);
            q.ParamByName(QStringLiteral("p_id_pesagem_desossa")).setFloat(idPesagem);
            q.Open();
        }

        PecaGravada g;
        g.id_pesagem_desossa = idPesagem;
        g.numero = numero_carcaca;
        g.peso = peso;
        g.id_lote_entrada = caixa;
        g.id_quarteio = idQuarteio;
        g.numero_caixa_quarteio = numeroCaixaQuarteio;
        r.pecas.push_back(g);

        // 26. - 27.
        numero_carcaca = AtualizaNumeroCarcaca(e.id_ordem_producao, db);
        r.numero_carcaca = numero_carcaca;
        r.id_pesagem_desossa = idPesagem;
        r.id_lote_entrada = id_lote_entrada;
        if (i < n)
            idPesagem = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db);
    }
    r.id_lote_entrada = id_lote_entrada;
    return std::nullopt;
}

} // namespace

void AbreVerificaQuarteioAutomatico(QuarteioAutomatico& estado, const QString& codigoProduto, db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_VerificaQuarteioAutomatico);
    q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setString(codigoProduto.trimmed());
    q.Open();
    estado.aberto = true;
    estado.temLinha = !q.IsEmpty();
    estado.quarteio_automatico = estado.temLinha ? q.FieldByName(QStringLiteral("quarteio_automatico")).AsFloat() : 0;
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

ResultadoGravacao GravaPesagem(const EntradaGravacao& e, db::Database& db)
{
    ResultadoGravacao r;
    r.id_lote_entrada = e.id_lote_entrada;
    r.id_pesagem_desossa = e.id_pesagem_desossa;
    std::optional<Recusa> parada;
    QString erro;
    bool falhou = false;
    bool recusaCaixa = false;
    {
        // The owner of an active transaction commits it; this confirmation is bounded by a savepoint.
        std::optional<db::UnitOfWork> trabalho;
        try {
            trabalho.emplace(db);
            r.abriuTransacao = trabalho->ownsTransaction();
            parada = gravaPecas(e, db, r);
            if (!parada)
                trabalho->commit();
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
        Recusa x = paradaPainel(erro);
        x.regraLeitor = true;
        x.marcaGancheira = true;
        x.limpaLeituraCheckBox2 = true;
        parada = x;
        falhou = false;
    }
    if (!parada && !falhou) {
        r.situacao = ResultadoGravacao::Situacao::Gravado;
        return r;
    }

    r.pecas.clear();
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
